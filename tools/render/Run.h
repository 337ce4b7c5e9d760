// The --run mode: one whole transition through a TFadrix on a headless
// window, written out frame by frame or traced event by event.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Writes one frame file; raises on failure. Runs on a thread of its own.
using TFrameWriter = std::function<void(const QImage& frame, const std::filesystem::path& path)>;
void WriteFrameFile(const QImage& frame, const std::filesystem::path& path);

// Raises EFileError or EPictureError when a file cannot be read or written;
// a failing frame stops the transition and passes its error on. The frames
// of --out-dir go to a hidden folder beside it that takes its name once
// every frame is written (into an existing folder with files, the frames
// move in one by one), so a failed run leaves no frames. Returns the exit
// status.
int RunTransition(const TRunJob& job, const TFrameWriter& write = WriteFrameFile);

}  // namespace fadrix::tools
