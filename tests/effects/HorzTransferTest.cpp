#include "effects/HorzTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BlockOracle.h"
#include "effects/BlockTransfer.h"

namespace fadrix {
namespace {

using test::CopyOf;
using test::StretchOf;
using test::TFramePair;
using test::TTransfer;
using TTransfers = std::vector<TTransfer>;

// The transfers of each style, from the effect table, for the model to apply.
struct StyleCase {
  int style;
  std::function<TTransfers(int W, int H, int X)> transfers;
};

const StyleCase TransferStyles[] = {
    {1, [](int W, int H, int X) { return TTransfers{StretchOf(0, 0, W, H, W - X, 0, X, H)}; }},
    {2, [](int W, int H, int X) { return TTransfers{StretchOf(0, 0, W, H, 0, 0, X, H)}; }},
    {3, [](int W, int H, int X) { return TTransfers{CopyOf(0, 0, W, H, W - X, 0)}; }},
    {4, [](int W, int H, int X) { return TTransfers{CopyOf(0, 0, W, H, X - W, 0)}; }},
    {5, [](int, int H, int X) { return TTransfers{CopyOf(0, 0, X, H, 0, 0)}; }},
    {6, [](int W, int H, int X) { return TTransfers{CopyOf(W - X, 0, X, H, W - X, 0)}; }},
    {7, [](int W, int H, int X) { return TTransfers{StretchOf(0, 0, X, H, 0, 0, 2 * W - X, H)}; }},
    {8, [](int W, int H, int X) { return TTransfers{StretchOf(W - X, 0, X, H, X - W, 0, 2 * W - X, H)}; }},
    {9,
     [](int W, int H, int X) {
       return TTransfers{StretchOf((W - X) / 2, 0, X, H, X - W, 0, 3 * W - 2 * X, H)};
     }},
    {10, [](int W, int H, int X) { return TTransfers{StretchOf(0, 0, W, H, (W - X) / 2, 0, X, H)}; }},
    {11, [](int W, int H, int X) { return TTransfers{CopyOf((W - X) / 2, 0, X, H, (W - X) / 2, 0)}; }},
    {12,
     [](int W, int H, int X) {
       int h = X / 2;
       return TTransfers{CopyOf(0, 0, h, H, 0, 0), CopyOf(W - h, 0, h, H, W - h, 0)};
     }},
    {13,
     [](int W, int H, int X) {
       int h = X / 2, m = W / 2;
       return TTransfers{StretchOf(0, 0, m, H, 0, 0, h, H), StretchOf(m, 0, m, H, W - h, 0, h, H)};
     }},
    {16,
     [](int W, int H, int X) {
       return TTransfers{CopyOf(0, 0, X, H, 0, 0),
                         StretchOf(X, 0, std::min(W - X, W / 10), H, X, 0, W - X, H)};
     }},
    {17,
     [](int W, int H, int X) {
       int s = std::max(W - X - W / 10, 0);
       return TTransfers{CopyOf(W - X, 0, X, H, W - X, 0), StretchOf(s, 0, W - X - s, H, 0, 0, W - X, H)};
     }},
};

// Every X from 0 to W covers every progress of every size and the ends.
TEST(HorzTransfer, FramesMatchTheModelAtEveryExtent) {
  for (const StyleCase& c : TransferStyles) {
    bool failed = false;
    for (test::TSize s : test::FrameSizes) {
      TFramePair pair(s.w, s.h);
      TBitmap display, expected;
      for (int X = 0; X <= s.w && !failed; ++X) {
        int Y = MulDiv(X, s.h, s.w);
        pair.Draw(c.style, X, Y, display);
        pair.Expect(c.transfers(s.w, s.h, X), expected);
        failed = !test::BitmapsEqual(display, expected, test::FrameName(c.style, s.w, s.h, X, Y));
        EXPECT_FALSE(failed);
      }
    }
  }
}

// The roll as its own description puts it: column X + k shows column
// X + 2R - 1 - k (style 14) or column W - X - 1 - k shows W - X - 2R + k
// (style 15), then shaded.
void ExpectUnroll(const TFramePair& pair, int style, int X, TBitmap& expected) {
  const int W = pair.W(), H = pair.H(), R = blocks::RollWidth(W, X);
  TTransfers t;
  for (int k = 0; k < R; ++k) {
    if (style == 14)
      t.push_back(CopyOf(X + 2 * R - 1 - k, 0, 1, H, X + k, 0));
    else
      t.push_back(CopyOf(W - X - 2 * R + k, 0, 1, H, W - X - 1 - k, 0));
  }
  t.push_back(style == 14 ? CopyOf(0, 0, X, H, 0, 0) : CopyOf(W - X, 0, X, H, W - X, 0));
  pair.Expect(t, expected);
  ShadeColumns(expected, 64, style == 14 ? X : W - X - R, R);
}

TEST(HorzTransfer, UnrollsMatchTheModelAtEveryExtent) {
  for (int style : {14, 15}) {
    bool failed = false;
    for (test::TSize s : test::FrameSizes) {
      TFramePair pair(s.w, s.h);
      TBitmap display, expected;
      for (int X = 0; X <= s.w && !failed; ++X) {
        pair.Draw(style, X, 0, display);
        ExpectUnroll(pair, style, X, expected);
        failed = !test::BitmapsEqual(display, expected, test::FrameName(style, s.w, s.h, X, 0));
        EXPECT_FALSE(failed);
      }
    }
  }
}

TEST(HorzTransfer, RollWidthGrowsKeepsAndShrinks) {
  struct Case {
    int W, X, R;
  } cases[] = {{1000, 0, 0},    {1000, 1, 1},     {1000, 50, 50},  {1000, 99, 99},
               {1000, 100, 100}, {1000, 500, 100}, {1000, 800, 100}, {1000, 801, 99},
               {1000, 900, 50},  {1000, 998, 1},   {1000, 1000, 0},  {9, 4, 0},
               {10, 0, 0},       {10, 1, 1},       {10, 8, 1},       {10, 9, 0}};
  for (const Case& c : cases) EXPECT_EQ(blocks::RollWidth(c.W, c.X), c.R) << c.W << " at " << c.X;
}

// Column offsets read back from a band shaded on mid grey.
std::vector<int> ShadeOffsets(int depth, int count) {
  TBitmap bmp(count + 4, 3);
  test::FillSolid(bmp, 0x5A808080);
  ShadeColumns(bmp, std::uint8_t(depth), 2, count);
  std::vector<int> o;
  for (int x = 0; x < bmp.Width(); ++x) {
    for (int y = 0; y < bmp.Height(); ++y) {
      std::uint32_t p = bmp.Pixel(x, y);
      int b = int(p & 0xFF) - 128, g = int((p >> 8) & 0xFF) - 128, r = int((p >> 16) & 0xFF) - 128;
      EXPECT_TRUE(b == g && g == r && (p >> 24) == 0x5A) << "column " << x << " row " << y;
    }
    if (x >= 2 && x < 2 + count) o.push_back(int(bmp.Pixel(x, 0) & 0xFF) - 128);
    else EXPECT_EQ(bmp.Pixel(x, 0), 0x5A808080u) << "column " << x << " outside the band";
  }
  return o;
}

TEST(ShadeColumns, Ramps) {
  std::vector<int> ramp200;
  for (int j = 0; j < 200; ++j) ramp200.push_back(j <= 99 ? -64 + j : 35 - (j - 99));
  struct Case {
    int depth, count;
    std::vector<int> offsets;
  } cases[] = {
      {64, 10, {-64, -52, -40, -28, -16, -4, -16, -28, -40, -52}},
      {64, 2, {-64, 0}},
      {64, 3, {-64, 0, -64}},
      {64, 200, ramp200},
      {3, 14, {-3, -3, -2, -2, -1, -1, 0, 0, -1, -1, -2, -2, -3, -3}},
      {64, 1, {0}},
      {0, 10, std::vector<int>(10, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShadeOffsets(c.depth, c.count), c.offsets) << "depth " << c.depth << " count " << c.count;
}

TEST(ShadeColumns, ClampsEachChannelAndKeepsTheFourthByte) {
  TBitmap bmp(200, 2);
  test::FillSolid(bmp, 0xC3F0A010);  // fourth C3, red F0, green A0, blue 10
  ShadeColumns(bmp, 64, 0, 200);
  // Column 0 takes -64, column 99 +35.
  EXPECT_EQ(bmp.Pixel(0, 1), 0xC3B06000u);
  EXPECT_EQ(bmp.Pixel(99, 1), 0xC3FFC333u);
}

TEST(ShadeColumns, BandReachingPastTheBitmapShadesOnlyItsColumns) {
  TBitmap bmp(5, 2);
  test::FillSolid(bmp, 0x00808080);
  ShadeColumns(bmp, 64, 3, 10);
  EXPECT_EQ(bmp.Pixel(2, 0), 0x00808080u);
  EXPECT_EQ(bmp.Pixel(3, 0), 0x00404040u);  // -64
  EXPECT_EQ(bmp.Pixel(4, 0), 0x004C4C4Cu);  // -52
  ShadeColumns(bmp, 64, -9, 10);            // only its last column, -52, lands
  EXPECT_EQ(bmp.Pixel(0, 1), 0x004C4C4Cu);
  EXPECT_EQ(bmp.Pixel(1, 1), 0x00808080u);
}

// A frame at one extent, against pixels named directly.
class HorzEdges : public ::testing::Test {
 protected:
  TBitmap Display;
  void Draw(const TFramePair& pair, int style, int X) { pair.Draw(style, X, 0, Display); }
  std::uint32_t Old(const TFramePair& pair, int x, int y) const { return pair.Old.Pixel(x, y); }
};

TEST_F(HorzEdges, NothingDrawnAtZeroExtentButTheBuildUps) {
  TFramePair pair(40, 5);
  for (int style = 1; style <= 15; ++style) {
    Draw(pair, style, 0);
    EXPECT_TRUE(test::BitmapsEqual(Display, pair.Old, test::FrameName(style, 40, 5, 0, 0)));
  }
  // The build-ups cover the frame with the edge strip of W div 10 columns.
  for (int style : {16, 17}) {
    Draw(pair, style, 0);
    for (int x = 0; x < 40; ++x) {
      bool fromStrip = false;
      for (int sx = (style == 16 ? 0 : 36); sx < (style == 16 ? 4 : 40); ++sx)
        fromStrip |= Display.Pixel(x, 2) == pair.Image.Pixel(sx, 2);
      EXPECT_TRUE(fromStrip) << "style " << style << " column " << x;
    }
  }
}

TEST_F(HorzEdges, ExpandInToMiddleAtFullAndHalfExtent) {
  TFramePair pair(64, 6);
  Draw(pair, 9, 64);
  EXPECT_TRUE(test::BitmapsEqual(Display, pair.Image, "style 9 at X = W"));
  // Central half 16 ... 47 onto 128 columns from -32: four columns each,
  // so the frame shows 24 ... 39.
  Draw(pair, 9, 32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(Display.Pixel(x, y), pair.Image.Pixel(24 + x / 4, y)) << x << ", " << y;
}

TEST_F(HorzEdges, UnrollFromRightNearTheEnd) {
  TFramePair pair(1000, 3);
  Draw(pair, 15, 900);
  // R = 50; Count 50 ramps by 2 up to -14 at the 26th column, then down.
  for (int c = 50; c < 100; ++c) {
    int j = c - 50, o = j <= 25 ? -64 + 2 * j : -14 - 2 * (j - 25);
    for (int y = 0; y < 3; ++y) {
      std::uint32_t src = pair.Image.Pixel(99 - c, y), want = src & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        want |= std::uint32_t(std::clamp(int((src >> shift) & 0xFF) + o, 0, 255)) << shift;
      ASSERT_EQ(Display.Pixel(c, y), want) << "column " << c;
    }
  }
  for (int c = 100; c < 1000; ++c) ASSERT_EQ(Display.Pixel(c, 1), pair.Image.Pixel(c, 1)) << c;
  for (int c = 0; c < 50; ++c) ASSERT_EQ(Display.Pixel(c, 1), Old(pair, c, 1)) << c;
}

TEST_F(HorzEdges, NarrowRolls) {
  TFramePair pair(20, 4);
  // R = 1: column 1 shows column 2 as it is.
  Draw(pair, 14, 1);
  EXPECT_EQ(Display.Pixel(1, 3), pair.Image.Pixel(2, 3));
  EXPECT_EQ(Display.Pixel(2, 3), Old(pair, 2, 3));
  // R = 2: columns 2 and 3 show 5 and 4; the first darkened by 64.
  TBitmap grey(20, 4), old(20, 4);
  test::FillSolid(grey, 0x00909090);
  test::FillSolid(old, 0);
  Display.Assign(old);
  UnrollFromLeft(Display, grey, 20, 4, 2, 0, 10);
  EXPECT_EQ(Display.Pixel(2, 0), 0x00505050u);
  EXPECT_EQ(Display.Pixel(3, 0), 0x00909090u);
  EXPECT_EQ(Display.Pixel(4, 0), 0u);
}

TEST_F(HorzEdges, BelowTenColumnsTheOldScreenStaysBesideTheEdge) {
  TFramePair pair(9, 4);
  for (int style : {14, 15, 16, 17}) {
    Draw(pair, style, 4);
    bool fromLeft = style == 14 || style == 16;
    for (int x = 0; x < 9; ++x) {
      bool revealed = fromLeft ? x < 4 : x >= 5;
      EXPECT_EQ(Display.Pixel(x, 2), revealed ? pair.Image.Pixel(x, 2) : Old(pair, x, 2))
          << "style " << style << " column " << x;
    }
  }
}

}  // namespace
}  // namespace fadrix
