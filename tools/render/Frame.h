// The single-frame mode: one frame of one style at one progress.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fadrix::tools {

struct TFrameJob {
  int Style = -1;
  int Progress = -1;
  std::string Old, New, Out;
  std::uint32_t Seed = 0;
  std::optional<std::uint32_t> Handle;
  std::uint32_t Color = 0;
};

// Raises EUsageError for a wrong command line.
TFrameJob ParseFrameJob(const std::vector<std::string>& args);
// Raises EFileError when a file cannot be read or written.
void RenderFrame(const TFrameJob& job);

// --batch: every line of the file is one job. Returns the exit status.
int RunBatch(const std::string& jobsFile);

}  // namespace fadrix::tools
