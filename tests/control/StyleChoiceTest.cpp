// The slideshow's rule for the next effect, shared by the window and the export.
#include <gtest/gtest.h>

#include "control/StyleChoice.h"
#include "platform/Random.h"

namespace fadrix {
namespace {

TEST(StyleChoice, InOrderAndFixed) {
  struct Case {
    TStyleChoice Choice;
    TShowStyle Current, Next;
  };
  const Case cases[] = {
      {scInOrder, 0, 1},   {scInOrder, 1, 2},    {scInOrder, 175, 176},
      {scInOrder, 176, 1}, {scFixed, 0, 0},      {scFixed, 60, 60},
  };
  for (const Case& c : cases) {
    const std::uint32_t seed = RandSeed();
    EXPECT_EQ(NextStyle(c.Choice, c.Current), c.Next) << int(c.Choice) << " after " << int(c.Current);
    EXPECT_EQ(RandSeed(), seed) << "only the random choice draws";
  }
}

TEST(StyleChoice, AtRandomIsOneDrawOverAllStyles) {
  TRandSeedSaver saver;
  SetRandSeed(42);
  const int expected = Random(EffectCount) + 1;
  const std::uint32_t after = RandSeed();
  SetRandSeed(42);
  EXPECT_EQ(NextStyle(scRandom, 5), expected);
  EXPECT_EQ(RandSeed(), after);
  // Every style comes up, and the current one may come again.
  bool seen[EffectCount + 1] = {};
  for (int i = 0; i < 20000; ++i) seen[NextStyle(scRandom, 7)] = true;
  EXPECT_FALSE(seen[0]);
  for (int s = 1; s <= EffectCount; ++s) EXPECT_TRUE(seen[s]) << s;
}

}  // namespace
}  // namespace fadrix
