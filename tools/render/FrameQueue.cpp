/*
 * Passes copied frames between threads, with one mutex over the changing state and a condition for
 * each side. Push reserves a place, copies unlocked and then appends, so Pop can go on taking
 * frames meanwhile. Closing still lets a copy under way through; cancelling drops it.
 */
#include "FrameQueue.h"

#include "ImageIO.h"

namespace fadrix::tools {

TFrameQueue::TFrameQueue(std::size_t capacity) : FCapacity(capacity > 0 ? capacity : 1) {}

bool TFrameQueue::Push(const TBitmap& surface) {
  std::unique_lock lock(FMutex);
  // Copies under way count as taken places: with a capacity of 3, two queued frames and one being
  // copied leave no room.
  FRoom.wait(lock, [&] { return FClosed || FCancelled || FFrames.size() + FCopying < FCapacity; });
  if (FClosed || FCancelled) return false;
  ++FCopying;
  lock.unlock();
  QImage frame = FrameImage(surface);  // the copy, outside the lock
  lock.lock();
  --FCopying;
  if (FCancelled) return false;
  FFrames.push_back(std::move(frame));
  FReady.notify_one();
  return true;
}

std::optional<QImage> TFrameQueue::Pop() {
  std::unique_lock lock(FMutex);
  FReady.wait(lock, [&] { return FCancelled || !FFrames.empty() || (FClosed && FCopying == 0); });
  if (FCancelled || FFrames.empty()) return std::nullopt;
  QImage frame = std::move(FFrames.front());
  FFrames.pop_front();
  FRoom.notify_one();
  return frame;
}

void TFrameQueue::Close() {
  std::lock_guard lock(FMutex);
  FClosed = true;
  FRoom.notify_all();
  FReady.notify_all();
}

void TFrameQueue::Cancel() {
  std::lock_guard lock(FMutex);
  FCancelled = true;
  FFrames.clear();
  FRoom.notify_all();
  FReady.notify_all();
}

std::size_t TFrameQueue::Queued() const {
  std::lock_guard lock(FMutex);
  return FFrames.size();
}

}  // namespace fadrix::tools
