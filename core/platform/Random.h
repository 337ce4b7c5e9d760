// The process-wide random generator the effects' patterns rest on.
//
// Random(n) is a linear congruential generator: s = s * kRandMultiplier + 1
// (mod 2^32), result = upper 32 bits of s * n. The seed is shared by the
// user-interface and the timer thread, so it lives in an atomic; a draw is one
// compare-and-swap, which keeps the sequence intact. Code that runs the same
// sequence on a seed of its own steps it with NextRandSeed and RandomOfSeed.
// A thread that composes frames apart from the show (a preview) gives itself
// a private seed with TThreadRandom, so that neither disturbs the other.
#pragma once

#include <cstdint>

namespace fadrix {

constexpr std::uint32_t kRandMultiplier = 134775813u;

// The seed after one draw from s.
constexpr std::uint32_t NextRandSeed(std::uint32_t s) { return s * kRandMultiplier + 1u; }

// The draw of Random(n) that left the seed s, for n > 0.
constexpr int RandomOfSeed(std::uint32_t s, int n) {
  return static_cast<int>((static_cast<std::uint64_t>(s) * static_cast<std::uint32_t>(n)) >> 32);
}

// 0 .. n - 1 for n > 0; 0 when n <= 0 (the seed still advances).
int Random(int n);
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t seed);

// Sets the seed for a scope and puts the previous one back on exit.
class TRandSeedSaver {
 public:
  TRandSeedSaver() : FSaved(RandSeed()) {}
  ~TRandSeedSaver() { SetRandSeed(FSaved); }
  TRandSeedSaver(const TRandSeedSaver&) = delete;
  TRandSeedSaver& operator=(const TRandSeedSaver&) = delete;

 private:
  std::uint32_t FSaved;
};

// While it lives, Random, RandSeed and SetRandSeed on the constructing thread
// work on a seed of their own, starting at `seed`; the shared seed is neither
// read nor changed. Scopes nest; each must end on the thread that began it.
class TThreadRandom {
 public:
  explicit TThreadRandom(std::uint32_t seed);
  ~TThreadRandom();
  TThreadRandom(const TThreadRandom&) = delete;
  TThreadRandom& operator=(const TThreadRandom&) = delete;

 private:
  std::uint32_t FSeed;
  std::uint32_t* FOuter;
};

}  // namespace fadrix
