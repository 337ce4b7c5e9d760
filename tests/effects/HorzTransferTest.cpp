/*
 * Checks the column-wise transitions, styles 1 to 17, against models of what each frame should
 * show. A TransferStyles entry turns the picture size and the extent X into copies and stretches
 * of the new picture, source rectangle first and destination second; a destination may reach past
 * the screen. Styles 14 and 15 also shade a roll, so they go through UnrollModel instead. The
 * other tests pin the roll width and the shading ramp to literal numbers, then look at frames near
 * the ends of the range and on very narrow pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BlockOracle.h"
#include "effects/BlockTransfer.h"
#include "effects/HorzTransfer.h"

namespace fadrix {
namespace {

using namespace test;

// The transfers of each style, for the model to apply.
const TStyleModel TransferStyles[] = {
    {1, [](int W, int H, int X, int) { return TTransfers{StretchOf(0, 0, W, H, W - X, 0, X, H)}; }},
    {2, [](int W, int H, int X, int) { return TTransfers{StretchOf(0, 0, W, H, 0, 0, X, H)}; }},
    {3, [](int W, int H, int X, int) { return TTransfers{CopyOf(0, 0, W, H, W - X, 0)}; }},
    {4, [](int W, int H, int X, int) { return TTransfers{CopyOf(0, 0, W, H, X - W, 0)}; }},
    {5, [](int, int H, int X, int) { return TTransfers{CopyOf(0, 0, X, H, 0, 0)}; }},
    {6, [](int W, int H, int X, int) { return TTransfers{CopyOf(W - X, 0, X, H, W - X, 0)}; }},
    {7, [](int W, int H, int X, int) { return TTransfers{StretchOf(0, 0, X, H, 0, 0, 2 * W - X, H)}; }},
    {8,
     [](int W, int H, int X, int) { return TTransfers{StretchOf(W - X, 0, X, H, X - W, 0, 2 * W - X, H)}; }},
    {9, [](int W, int H, int X,
           int) { return TTransfers{StretchOf((W - X) / 2, 0, X, H, X - W, 0, 3 * W - 2 * X, H)}; }},
    {10, [](int W, int H, int X, int) { return TTransfers{StretchOf(0, 0, W, H, (W - X) / 2, 0, X, H)}; }},
    {11, [](int W, int H, int X, int) { return TTransfers{CopyOf((W - X) / 2, 0, X, H, (W - X) / 2, 0)}; }},
    {12,
     [](int W, int H, int X, int) {
       // Rounded down, so an odd X draws one column fewer: at W = X = 9 each side gets 4 columns
       // and column 4 keeps the old screen.
       int h = X / 2;
       return TTransfers{CopyOf(0, 0, h, H, 0, 0), CopyOf(W - h, 0, h, H, W - h, 0)};
     }},
    {13,
     [](int W, int H, int X, int) {
       // Both source halves are m wide, so an odd W leaves its last column unread: W = 9 uses
       // columns 0 to 3 and 4 to 7.
       int h = X / 2, m = W / 2;
       return TTransfers{StretchOf(0, 0, m, H, 0, 0, h, H), StretchOf(m, 0, m, H, W - h, 0, h, H)};
     }},
    {16,
     [](int W, int H, int X, int) {
       // The strip after the edge is at most a tenth of the width. At W = 100, X = 40, columns 40
       // to 49 are spread over 40 to 99; at X = 95 only 5 columns are left to spread.
       return TTransfers{CopyOf(0, 0, X, H, 0, 0),
                         StretchOf(X, 0, std::min(W - X, W / 10), H, X, 0, W - X, H)};
     }},
    {17,
     [](int W, int H, int X, int) {
       // The strip ends at the edge W - X. W = 100, X = 40 gives s = 50, ten columns spread over 0
       // to 59; X = 95 would give -5, and the clamp keeps the source inside the picture.
       int s = std::max(W - X - W / 10, 0);
       return TTransfers{CopyOf(W - X, 0, X, H, W - X, 0), StretchOf(s, 0, W - X - s, H, 0, 0, W - X, H)};
     }},
};

// Every X from 0 to W covers every progress of every size and the ends.
TEST(HorzTransfer, FramesMatchTheModelAtEveryExtent) {
  ExpectStylesMatch(TransferStyles, TSweep::Columns);
}

TEST(HorzTransfer, UnrollsMatchTheModelAtEveryExtent) {
  ExpectFramesMatch(14, TSweep::Columns,
                          UnrollModel(TAxis::Columns, true, ShadeColumns));
  ExpectFramesMatch(15, TSweep::Columns,
                          UnrollModel(TAxis::Columns, false, ShadeColumns));
}

// The expected widths are the smallest of X, W / 10 and (W - X) / 2, rounded down: 1000 at 801
// gives 199 / 2 = 99.
TEST(HorzTransfer, RollWidthGrowsKeepsAndShrinks) {
  struct Case {
    int W, X, R;
  } cases[] = {{1000, 0, 0},     {1000, 1, 1},     {1000, 50, 50},   {1000, 99, 99},
               {1000, 100, 100}, {1000, 500, 100}, {1000, 800, 100}, {1000, 801, 99},
               {1000, 900, 50},  {1000, 998, 1},   {1000, 1000, 0},  {9, 4, 0},
               {10, 0, 0},       {10, 1, 1},       {10, 8, 1},       {10, 9, 0}};
  for (const Case& c : cases) EXPECT_EQ(blocks::RollWidth(c.W, c.X), c.R) << c.W << " at " << c.X;
}

TEST(ShadeColumns, Ramps) {
  std::vector<int> ramp200;
  // With 100 columns to a side the offset still moves by one per column, so it passes zero, peaks
  // at 35 and ends at -65, one below its start.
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
    EXPECT_EQ(ShadeOffsets(TAxis::Columns, ShadeColumns, c.depth, c.count), c.offsets)
        << "depth " << c.depth << " count " << c.count;
}

TEST(ShadeColumns, ClampsEachChannelAndKeepsTheFourthByte) {
  TBitmap bmp(200, 2);
  FillSolid(bmp, 0xC3F0A010);  // fourth C3, red F0, green A0, blue 10
  ShadeColumns(bmp, 64, 0, 200);
  // Column 0 takes -64, column 99 +35.
  EXPECT_EQ(bmp.Pixel(0, 1), 0xC3B06000u);
  // F0 + 35 stops at FF, while A0 and 10 become C3 and 33. In column 0, 10 - 64 stops at 00 rather
  // than borrowing from the next channel.
  EXPECT_EQ(bmp.Pixel(99, 1), 0xC3FFC333u);
}

TEST(ShadeColumns, BandReachingPastTheBitmapShadesOnlyItsColumns) {
  TBitmap bmp(5, 2);
  FillSolid(bmp, 0x00808080);
  // The ramp counts from the start of the band, not from the bitmap's edge, so columns 3 and 4
  // take the first two of ten offsets.
  ShadeColumns(bmp, 64, 3, 10);
  EXPECT_EQ(bmp.Pixel(2, 0), 0x00808080u);
  EXPECT_EQ(bmp.Pixel(3, 0), 0x00404040u);  // -64
  EXPECT_EQ(bmp.Pixel(4, 0), 0x004C4C4Cu);  // -52
  ShadeColumns(bmp, 64, -9, 10);            // only its last column, -52, lands
  EXPECT_EQ(bmp.Pixel(0, 1), 0x004C4C4Cu);
  EXPECT_EQ(bmp.Pixel(1, 1), 0x00808080u);
}

TEST(HorzEdges, NothingDrawnAtZeroExtentButTheBuildUps) { ExpectZeroExtent(TAxis::Columns, 1); }

TEST(HorzEdges, ExpandInToMiddleAtFullAndHalfExtent) {
  TFramePair pair(64, 6);
  TBitmap display;
  pair.Draw(9, 64, 6, display);
  EXPECT_TRUE(BitmapsEqual(display, pair.Image, "style 9 at X = W"));
  // Central half 16 ... 47 onto 128 columns from -32: four columns each,
  // so the frame shows 24 ... 39.
  pair.Draw(9, 32, 3, display);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(display.Pixel(x, y), pair.Image.Pixel(24 + x / 4, y)) << x << ", " << y;
}

TEST(HorzEdges, UnrollFromRightNearTheEnd) {
  // Count 50 ramps by 2 from -64 up to -14 at its 26th column, then down.
  ExpectRollNearTheEnd(TAxis::Columns, 15, [](int c) {
    // j counts from the roll's first column, 50. The step is 64 / 25 rounded down to 2, so the
    // last column, j = 49, is back at -62 and not -64.
    int j = c - 50;
    return j <= 25 ? -64 + 2 * j : -14 - 2 * (j - 25);
  });
}

TEST(HorzEdges, NarrowRollsFirstColumnDarkenedSecondKept) {
  ExpectNarrowRolls(TAxis::Columns, 14, -64, 0);
}

// With fewer than ten columns W / 10 is 0, which leaves the strips of styles 16 and 17 empty and
// makes RollWidth 0.
TEST(HorzEdges, BelowTenColumnsTheOldScreenStaysBesideTheEdge) {
  ExpectShortAxisKeepsOldBesideTheEdge(TAxis::Columns, {14, 15, 16, 17});
}

}  // namespace
}  // namespace fadrix
