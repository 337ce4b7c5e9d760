// Frame timing, for hosts that log how their frames reach the screen.
//
// TFrameLog writes one line per frame that was shown:
//
//   scheduled_ms shown_ms compose_ms present_ms
//
// scheduled: when the frame was due (the timer's tick; for a frame outside
// the timer, when it began), shown: when the host had handed it to the
// screen, both in milliseconds since the log was opened; compose: the
// control's own cost of the frame (effect and events); present: the host's
// cost from the composed frame to the screen (the stretch into the window and
// the host's copies). A frame drawn over by the next before it was shown is
// not shown and gets no line; the closing comment line counts them.
//
// Threads: Drawn on the painting thread, Taken and Shown on the thread that
// presents; the frames between them are guarded by a mutex.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace fadrix {

using TFrameClock = std::chrono::steady_clock;

struct TFrameTimes {
  TFrameClock::time_point Scheduled, Begun, Composed;
};

class TFrameLog {
 public:
  // Raises EFadrixError naming the file when it cannot be written.
  explicit TFrameLog(const std::string& path);
  ~TFrameLog();
  TFrameLog(const TFrameLog&) = delete;
  TFrameLog& operator=(const TFrameLog&) = delete;

  // The frame's pixels are in the host's surface (at `drawn`).
  void Drawn(const TFrameTimes& frame, TFrameClock::time_point drawn);
  // The presenting thread copies the surface now (under the surface lock):
  // the last frame drawn is the one on its way to the screen.
  void Taken();
  // What was taken has reached the screen; hostCost: the presenting thread's
  // own work for it. Writes its line, if a frame was taken.
  void Shown(TFrameClock::time_point shown, TFrameClock::duration hostCost);

 private:
  struct TPending {
    TFrameTimes Frame;
    TFrameClock::duration PaintCost;
  };
  double Ms(TFrameClock::time_point t) const;

  std::FILE* FFile;
  const TFrameClock::time_point FOpened;
  std::mutex FMutex;
  std::optional<TPending> FPending, FTaken;  // guarded by FMutex
  long FShown = 0, FDrawnOver = 0;   // guarded by FMutex
};

}  // namespace fadrix
