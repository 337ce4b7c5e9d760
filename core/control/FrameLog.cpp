/*
 * Carries each frame's times through two slots until its line can be written. Drawn fills
 * FPending, Taken moves it to FTaken, and Shown empties that and prints, so a frame drawn during
 * presentation cannot disturb the one being presented. A frame replaced in either slot is only
 * counted.
 */
#include "control/FrameLog.h"

#include <cerrno>
#include <cstring>

#include <utility>

#include "platform/Bitmap.h"

namespace fadrix {

namespace {

double ToMs(TFrameClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

TFrameLog::TFrameLog(const std::string& path) : FFile(std::fopen(path.c_str(), "w")), FOpened(TFrameClock::now()) {
  if (!FFile) throw EFadrixError("cannot write the frame log '" + path + "': " + std::strerror(errno));
  // A line at a time: the log stays whole up to the last frame when the
  // program is ended from outside.
  std::setvbuf(FFile, nullptr, _IOLBF, 0);
  std::fputs("# scheduled_ms shown_ms compose_ms present_ms\n", FFile);
}

// Takes no lock, so calls from other threads must have ended; frames still in a slot enter neither
// count.
TFrameLog::~TFrameLog() {
  std::fprintf(FFile, "# %ld frames shown, %ld drawn over before they were shown\n", FShown, FDrawnOver);
  std::fclose(FFile);
}

double TFrameLog::Ms(TFrameClock::time_point t) const { return ToMs(t - FOpened); }

void TFrameLog::Drawn(const TFrameTimes& frame, TFrameClock::time_point drawn) {
  std::lock_guard lock(FMutex);
  if (FPending) ++FDrawnOver;
  FPending = TPending{frame, drawn - frame.Composed};
}

void TFrameLog::Taken() {
  std::lock_guard lock(FMutex);
  if (!FPending) return;
  if (FTaken) ++FDrawnOver;
  FTaken = std::exchange(FPending, std::nullopt);
}

void TFrameLog::Shown(TFrameClock::time_point shown, TFrameClock::duration hostCost) {
  std::lock_guard lock(FMutex);
  if (!FTaken) return;
  // Emptying the slot keeps a repeated Shown from logging the frame twice.
  const TPending p = *std::exchange(FTaken, std::nullopt);
  ++FShown;
  // Waiting between Drawn and Taken is left out: 2 ms painting plus 3 ms hostCost gives 5.000.
  std::fprintf(FFile, "%.3f %.3f %.3f %.3f\n", Ms(p.Frame.Scheduled), Ms(shown), ToMs(p.Frame.Composed - p.Frame.Begun),
               ToMs(p.PaintCost + hostCost));
}

}  // namespace fadrix
