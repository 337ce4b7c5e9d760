#include "platform/Random.h"

#include <atomic>

namespace fadrix {

namespace {
std::atomic<std::uint32_t> GSeed{0};
}

int Random(int n) {
  std::uint32_t s = GSeed.load(std::memory_order_relaxed);
  std::uint32_t next;
  do {
    next = NextRandSeed(s);
  } while (!GSeed.compare_exchange_weak(s, next, std::memory_order_relaxed));
  return n > 0 ? RandomOfSeed(next, n) : 0;
}

std::uint32_t RandSeed() { return GSeed.load(std::memory_order_relaxed); }

void SetRandSeed(std::uint32_t seed) { GSeed.store(seed, std::memory_order_relaxed); }

}  // namespace fadrix
