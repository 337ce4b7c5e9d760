// The --run mode: one whole transition through a TFadrix on a headless
// window, written out frame by frame or traced event by event.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fadrix::tools {

struct TRunJob {
  std::string New, Old, OutDir, Bg, FrameLog;
  bool Trace = false;
  int Style = 51;
  int Step = 4;
  int Delay = 40;
  bool Reverse = false, Inline = false, Exact = false;
  bool Center = false, Stretch = false, Proportional = false;
  bool Fit = false;  // ComposeAtDisplaySize
  int ClientW = 0, ClientH = 0;  // 0: the new picture's size
  int FrameWidth = 0;
  std::optional<std::uint32_t> FrameColor, Color;
  int BgMode = 1;  // TBackgroundMode: none, tiled, stretched, centered
};

// The arguments after --run. Raises EUsageError for a wrong command line.
TRunJob ParseRunJob(const std::vector<std::string>& args);
// Raises EFileError when a file cannot be read or written; a failing frame
// passes its error on. Returns the exit status.
int RunTransition(const TRunJob& job);

}  // namespace fadrix::tools
