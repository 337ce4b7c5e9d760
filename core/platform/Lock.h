// A recursive critical section that knows its owner.
//
// One thread may enter it any number of times and must leave it as often.
// Knowing the owner lets callers assert "not held here" before they wait for
// another thread that may need the lock.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace fadrix {

class TCriticalSection {
 public:
  TCriticalSection() = default;
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter() {
    FMutex.lock();
    if (FDepth++ == 0) FOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  bool TryEnter() {
    if (!FMutex.try_lock()) return false;
    if (FDepth++ == 0) FOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    return true;
  }
  void Leave() {
    if (--FDepth == 0) FOwner.store(std::thread::id(), std::memory_order_relaxed);
    FMutex.unlock();
  }
  // True when the calling thread has entered and not yet left.
  bool HeldByCurrentThread() const {
    return FOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

  // BasicLockable, for std::lock_guard and friends.
  void lock() { Enter(); }
  bool try_lock() { return TryEnter(); }
  void unlock() { Leave(); }

 private:
  std::recursive_mutex FMutex;
  int FDepth = 0;  // guarded by FMutex
  std::atomic<std::thread::id> FOwner{};
};

}  // namespace fadrix
