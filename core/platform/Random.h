// Integer helpers every part shares: MulDiv and the process-wide generator.
//
// Random(n) is the linear congruential generator the effects' patterns rest
// on: s = s * 134775813 + 1 (mod 2^32), result = upper 32 bits of s * n. The
// seed is shared by the user-interface and the timer thread, so it lives in
// an atomic; a draw is one compare-and-swap, which keeps the sequence intact.
// A thread that composes frames apart from the show (a preview) gives itself
// a private seed with TThreadRandom, so that neither disturbs the other.
#pragma once

#include <cstdint>

namespace fadrix {

// a * b / c with a 64-bit intermediate, rounded half away from zero;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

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
