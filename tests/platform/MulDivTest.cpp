/*
 * Replays recorded MulDiv calls from a data file, then checks a quotient too large for an int.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/MulDiv.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

TEST(MulDiv, MatchesPlatformValues) {
  std::ifstream in(test::DataPath("gdi/muldiv.txt"));
  ASSERT_TRUE(in);
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    long long a, b, c, expected;
    // Lines in another form are skipped; the count below keeps a file without a single match from
    // passing.
    if (std::sscanf(line.c_str(), "MulDiv(%lld,%lld,%lld)=%lld", &a, &b, &c, &expected) != 4) continue;
    EXPECT_EQ(MulDiv(int(a), int(b), int(c)), expected) << line;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

TEST(MulDiv, OverflowingQuotientIsMinusOne) { EXPECT_EQ(MulDiv(2147483647, 2, 1), -1); }

}  // namespace
}  // namespace fadrix
