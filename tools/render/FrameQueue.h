// Frames handed from the painting thread to the writer.
//
// At most Capacity frames wait at once: Push blocks while the queue is full,
// so memory stays flat whatever the number and size of the frames. Close says
// that no more frames come: Pop hands out those still queued, then nothing.
// Cancel cuts the hand-off: a blocked Push returns, later ones drop their
// frame, queued frames are dropped and Pop returns nothing.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/Bitmap.h"

namespace fadrix::tools {

class TFrameQueue {
 public:
  explicit TFrameQueue(std::size_t capacity);

  // Copies `surface` once there is room. False when the hand-off is closed or
  // cut, and the frame dropped.
  bool Push(const TBitmap& surface);
  // The oldest frame, waiting for one; nothing once closed and empty, or cut.
  std::optional<QImage> Pop();
  void Close();
  void Cancel();

  std::size_t Capacity() const { return FCapacity; }
  std::size_t Queued() const;

 private:
  const std::size_t FCapacity;
  mutable std::mutex FMutex;
  std::condition_variable FRoom, FReady;
  std::deque<QImage> FFrames;
  std::size_t FCopying = 0;  // frames being copied, room taken for them
  bool FClosed = false, FCancelled = false;
};

}  // namespace fadrix::tools
