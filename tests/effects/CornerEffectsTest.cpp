#include <gtest/gtest.h>

#include "BlockOracle.h"
#include "effects/CornerEffects.h"

namespace fadrix {
namespace {

using namespace test;

// The transfers of each style, for the model to apply.
const TStyleModel TransferStyles[] = {
    {35, [](int W, int H, int X, int Y) { return TTransfers{StretchOf(0, 0, W, H, W - X, H - Y, X, Y)}; }},
    {36, [](int W, int H, int X, int Y) { return TTransfers{StretchOf(0, 0, W, H, W - X, 0, X, Y)}; }},
    {37, [](int W, int H, int X, int Y) { return TTransfers{StretchOf(0, 0, W, H, 0, 0, X, Y)}; }},
    {38, [](int W, int H, int X, int Y) { return TTransfers{StretchOf(0, 0, W, H, 0, H - Y, X, Y)}; }},
    {39, [](int W, int H, int X, int Y) { return TTransfers{CopyOf(0, 0, W, H, W - X, H - Y)}; }},
    {40, [](int W, int H, int X, int Y) { return TTransfers{CopyOf(0, 0, W, H, W - X, Y - H)}; }},
    {41, [](int W, int H, int X, int Y) { return TTransfers{CopyOf(0, 0, W, H, X - W, Y - H)}; }},
    {42, [](int W, int H, int X, int Y) { return TTransfers{CopyOf(0, 0, W, H, X - W, H - Y)}; }},
    {43, [](int, int, int X, int Y) { return TTransfers{CopyOf(0, 0, X, Y, 0, 0)}; }},
    {44, [](int, int H, int X, int Y) { return TTransfers{CopyOf(0, H - Y, X, Y, 0, H - Y)}; }},
    {45, [](int W, int H, int X, int Y) { return TTransfers{CopyOf(W - X, H - Y, X, Y, W - X, H - Y)}; }},
    {46, [](int W, int, int X, int Y) { return TTransfers{CopyOf(W - X, 0, X, Y, W - X, 0)}; }},
    {47,
     [](int W, int H, int X, int Y) { return TTransfers{StretchOf(0, 0, X, Y, 0, 0, 2 * W - X, 2 * H - Y)}; }},
    {48,
     [](int W, int H, int X, int Y) {
       return TTransfers{StretchOf(0, H - Y, X, Y, 0, Y - H, 2 * W - X, 2 * H - Y)};
     }},
    {49,
     [](int W, int H, int X, int Y) {
       return TTransfers{StretchOf(W - X, H - Y, X, Y, X - W, Y - H, 2 * W - X, 2 * H - Y)};
     }},
    {50,
     [](int W, int H, int X, int Y) {
       return TTransfers{StretchOf(W - X, 0, X, Y, X - W, 0, 2 * W - X, 2 * H - Y)};
     }},
    {51,
     [](int W, int H, int X, int Y) {
       return TTransfers{
           StretchOf((W - X) / 2, (H - Y) / 2, X, Y, X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y)};
     }},
    {52,
     [](int W, int H, int X, int Y) {
       return TTransfers{StretchOf(0, 0, W, H, (W - X) / 2, (H - Y) / 2, X, Y)};
     }},
    {53,
     [](int W, int H, int X, int Y) {
       return TTransfers{CopyOf((W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2)};
     }},
    {55,
     [](int W, int H, int X, int Y) {
       int h = X / 2, v = Y / 2;
       return TTransfers{CopyOf(0, 0, h, v, 0, 0), CopyOf(0, H - v, h, v, 0, H - v),
                         CopyOf(W - h, H - v, h, v, W - h, H - v), CopyOf(W - h, 0, h, v, W - h, 0)};
     }},
    {56,
     [](int W, int H, int X, int Y) {
       int h = X / 2, v = Y / 2, m = W / 2, n = H / 2;
       return TTransfers{StretchOf(0, 0, m, n, 0, 0, h, v), StretchOf(0, n, m, n, 0, H - v, h, v),
                         StretchOf(m, n, m, n, W - h, H - v, h, v), StretchOf(m, 0, m, n, W - h, 0, h, v)};
     }},
    {57,
     [](int W, int H, int X, int Y) {
       int h = X / 2, v = Y / 2, m = W / 2, n = H / 2;
       return TTransfers{CopyOf(0, 0, m, n, h - m, 0), CopyOf(m, 0, m, n, m, v - n),
                         CopyOf(m, n, m, n, W - h, n), CopyOf(0, n, m, n, 0, H - v)};
     }},
};

TEST(CornerEffects, FramesMatchTheModelAtEveryProgress) {
  ExpectStylesMatch(TransferStyles, TSweep::Progress);
}

// The new picture in the band between the frame's edges and the centred
// rectangle [c, W - c) x [r, H - r); the old screen inside it.
void ExpectRevealInToCentre(const TFramePair& pair, int X, int Y, TBitmap& expected) {
  const int c = X / 2, r = Y / 2;
  expected.Assign(pair.Old);
  for (int y = 0; y < pair.H(); ++y)
    for (int x = 0; x < pair.W(); ++x)
      if (x < c || x >= pair.W() - c || y < r || y >= pair.H() - r)
        expected.SetPixel(x, y, pair.Image.Pixel(x, y));
}

TEST(CornerEffects, RevealInToCentreMatchesTheModelAndLeavesNoClip) {
  ExpectFramesMatch(54, TSweep::Progress, ExpectRevealInToCentre);
  // Both ends: nothing excluded draws the whole picture, the whole frame
  // excluded draws nothing; neither leaves a clip behind.
  TFramePair pair(64, 48);
  TBitmap display;
  pair.Draw(54, 64, 48, display);
  EXPECT_TRUE(BitmapsEqual(display, pair.Image, "style 54 at (W, H)"));
  EXPECT_EQ(display.Canvas().Handle()->ClipRegion(), nullptr);
  pair.Draw(54, 0, 0, display);
  EXPECT_TRUE(BitmapsEqual(display, pair.Old, "style 54 at (0, 0)"));
  EXPECT_EQ(display.Canvas().Handle()->ClipRegion(), nullptr);
}

// At (0, 0) nothing is visible; at (W, H) of even sizes every style shows
// the whole picture in place.
TEST(CornerEffects, EndsShowTheOldScreenOrTheWholePicture) {
  TFramePair pair(64, 48);
  struct Case {
    int X, Y;
    const TBitmap& expected;
  } cases[] = {{0, 0, pair.Old}, {64, 48, pair.Image}};
  TBitmap display;
  for (const Case& c : cases)
    for (int style = 35; style <= 57; ++style) {
      pair.Draw(style, c.X, c.Y, display);
      EXPECT_TRUE(BitmapsEqual(display, c.expected, FrameName(style, 64, 48, c.X, c.Y)));
    }
}

TEST(CornerEffects, AppearAndContractToMiddleAtHalfExtent) {
  // The central quarter (16, 12, 32, 24) onto 128 x 96 from (-32, -24): four
  // times each way, so the frame shows columns 24 ... 39 and rows 18 ... 29.
  TFramePair pair(64, 48);
  TBitmap display;
  pair.Draw(51, 32, 24, display);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(display.Pixel(x, y), pair.Image.Pixel(24 + x / 4, 18 + y / 4)) << x << ", " << y;
}

TEST(CornerEffects, QuartersLeaveAnOldCrossOnOddSizes) {
  // 7 x 5 at full extent: h = 3, v = 2, so column 3 and row 2 keep the old
  // screen; style 56 never shows column 6 or row 4 of the picture.
  TFramePair pair(7, 5);
  TBitmap display;
  for (int style : {55, 56}) {
    pair.Draw(style, 7, 5, display);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        if (x == 3 || y == 2) {
          EXPECT_EQ(display.Pixel(x, y), pair.Old.Pixel(x, y)) << style << ": " << x << ", " << y;
        } else {
          int sx = style == 56 && x > 3 ? x - 1 : x, sy = style == 56 && y > 2 ? y - 1 : y;
          EXPECT_EQ(display.Pixel(x, y), pair.Image.Pixel(sx, sy)) << style << ": " << x << ", " << y;
        }
      }
  }
}

}  // namespace
}  // namespace fadrix
