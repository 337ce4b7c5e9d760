/*
 * Each draw steps one seed: the calling thread's private one if GThreadSeed is set, otherwise the
 * shared atomic.
 */
#include "platform/Random.h"

#include <atomic>

namespace fadrix {

namespace {
std::atomic<std::uint32_t> GSeed{0};
thread_local std::uint32_t* GThreadSeed = nullptr;
}

int Random(int n) {
  std::uint32_t next;
  if (std::uint32_t* own = GThreadSeed) {
    next = *own = NextRandSeed(*own);
  } else {
    std::uint32_t s = GSeed.load(std::memory_order_relaxed);
    // A failed exchange reloads s, so the step is recomputed from the newer seed and no draw is
    // lost.
    do {
      next = NextRandSeed(s);
    } while (!GSeed.compare_exchange_weak(s, next, std::memory_order_relaxed));
  }
  // For example, a seed of 0x80000000 with n = 10 gives 5.
  return n > 0 ? RandomOfSeed(next, n) : 0;
}

std::uint32_t RandSeed() {
  if (const std::uint32_t* own = GThreadSeed) return *own;
  return GSeed.load(std::memory_order_relaxed);
}

void SetRandSeed(std::uint32_t seed) {
  if (std::uint32_t* own = GThreadSeed)
    *own = seed;
  else
    GSeed.store(seed, std::memory_order_relaxed);
}

TThreadRandom::TThreadRandom(std::uint32_t seed) : FSeed(seed), FOuter(GThreadSeed) { GThreadSeed = &FSeed; }

TThreadRandom::~TThreadRandom() { GThreadSeed = FOuter; }

}  // namespace fadrix
