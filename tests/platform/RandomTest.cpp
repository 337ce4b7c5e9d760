#include <gtest/gtest.h>

#include <thread>

#include "platform/Random.h"

namespace fadrix {
namespace {

TEST(Random, FollowsTheLinearCongruentialSequence) {
  SetRandSeed(0);
  // s1 = 1: upper 32 bits of 1 * 100 is 0; s2 = 134775814.
  EXPECT_EQ(Random(100), 0);
  EXPECT_EQ(RandSeed(), 1u);
  EXPECT_EQ(Random(100), int((134775814ull * 100) >> 32));
  EXPECT_EQ(RandSeed(), 134775814u);
  std::uint32_t s = RandSeed();
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandSeed(), s * 134775813u + 1u) << "Random(0) still advances the seed";
}

TEST(Random, SeedSaverRestores) {
  SetRandSeed(42);
  {
    TRandSeedSaver saver;
    SetRandSeed(7);
    Random(10);
  }
  EXPECT_EQ(RandSeed(), 42u);
}

TEST(Random, ConcurrentDrawsLoseNoStep) {
  SetRandSeed(1);
  constexpr int kDraws = 20000;
  auto draw = [] {
    for (int i = 0; i < kDraws; ++i) Random(1000);
  };
  std::thread a(draw), b(draw);
  a.join();
  b.join();
  std::uint32_t expected = 1;
  for (int i = 0; i < 2 * kDraws; ++i) expected = expected * 134775813u + 1u;
  EXPECT_EQ(RandSeed(), expected);
}

// A thread with its own seed draws the shared sequence's numbers from its own
// start, while the shared seed takes only the other threads' draws; the
// saver inside a private scope restores the private seed.
TEST(Random, ThreadScopeKeepsTheSharedSequenceApart) {
  SetRandSeed(5);
  constexpr int kDraws = 20000;
  std::uint32_t privateEnd = 0;
  std::thread preview([&] {
    TThreadRandom own(5);
    for (int i = 0; i < kDraws; ++i) Random(1000);
    {
      TRandSeedSaver saver;
      SetRandSeed(99);
      Random(7);
    }
    privateEnd = RandSeed();
  });
  std::thread show([] {
    for (int i = 0; i < kDraws; ++i) Random(1000);
  });
  preview.join();
  show.join();
  std::uint32_t expected = 5;
  for (int i = 0; i < kDraws; ++i) expected = expected * 134775813u + 1u;
  EXPECT_EQ(RandSeed(), expected) << "the shared seed saw a private draw";
  EXPECT_EQ(privateEnd, expected) << "the private sequence is the generator's own, its saver restored";
  {
    TThreadRandom outer(1);
    {
      TThreadRandom inner(2);
      Random(3);
    }
    EXPECT_EQ(RandSeed(), 1u) << "the outer scope is back";
  }
  EXPECT_EQ(RandSeed(), expected);
}

}  // namespace
}  // namespace fadrix
