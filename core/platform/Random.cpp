#include "platform/Random.h"

#include <atomic>

namespace fadrix {

namespace {
std::atomic<std::uint32_t> GSeed{0};
thread_local std::uint32_t* GThreadSeed = nullptr;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long n = static_cast<long long>(a) * b;
  long long q = n / c;
  long long r = n % c;
  // Round half away from zero: compare twice the remainder with the divisor.
  unsigned long long ar = r < 0 ? -static_cast<unsigned long long>(r) : r;
  unsigned long long ac = c < 0 ? -static_cast<long long>(c) : c;
  if (2 * ar >= ac) q += ((n < 0) != (c < 0)) ? -1 : 1;
  // The platform reports a quotient that does not fit as -1.
  if (q > 2147483647LL || q < -2147483648LL) return -1;
  return static_cast<int>(q);
}

int Random(int n) {
  std::uint32_t next;
  if (std::uint32_t* own = GThreadSeed) {
    next = *own = *own * 134775813u + 1u;
  } else {
    std::uint32_t s = GSeed.load(std::memory_order_relaxed);
    do {
      next = s * 134775813u + 1u;
    } while (!GSeed.compare_exchange_weak(s, next, std::memory_order_relaxed));
  }
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<std::uint64_t>(next) * static_cast<std::uint32_t>(n)) >> 32);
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
