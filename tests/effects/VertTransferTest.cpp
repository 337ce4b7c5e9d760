/*
 * Holds the vertical block-transfer effects against a model that lists, for each style, the copies
 * and stretches a frame should consist of. The table's functions take the picture size and the
 * reach Y and return the transfers in drawing order, source before destination. Unrolls add
 * shading, and their model is handed ShadeRows itself, so the ramps and pixel values tested
 * further down are what check the shading on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BlockOracle.h"
#include "effects/BlockTransfer.h"
#include "effects/VertTransfer.h"

namespace fadrix {
namespace {

using namespace test;

// The transfers of each style, for the model to apply.
const TStyleModel TransferStyles[] = {
    {18, [](int W, int H, int, int Y) { return TTransfers{StretchOf(0, 0, W, H, 0, H - Y, W, Y)}; }},
    {19, [](int W, int H, int, int Y) { return TTransfers{StretchOf(0, 0, W, H, 0, 0, W, Y)}; }},
    {20, [](int W, int H, int, int Y) { return TTransfers{CopyOf(0, 0, W, H, 0, H - Y)}; }},
    {21, [](int W, int H, int, int Y) { return TTransfers{CopyOf(0, 0, W, H, 0, Y - H)}; }},
    {22, [](int W, int, int, int Y) { return TTransfers{CopyOf(0, 0, W, Y, 0, 0)}; }},
    {23, [](int W, int H, int, int Y) { return TTransfers{CopyOf(0, H - Y, W, Y, 0, H - Y)}; }},
    {24, [](int W, int H, int, int Y) { return TTransfers{StretchOf(0, 0, W, Y, 0, 0, W, 2 * H - Y)}; }},
    {25,
     [](int W, int H, int, int Y) { return TTransfers{StretchOf(0, H - Y, W, Y, 0, Y - H, W, 2 * H - Y)}; }},
    {26, [](int W, int H, int,
            int Y) { return TTransfers{StretchOf(0, (H - Y) / 2, W, Y, 0, Y - H, W, 3 * H - 2 * Y)}; }},
    {27, [](int W, int H, int, int Y) { return TTransfers{StretchOf(0, 0, W, H, 0, (H - Y) / 2, W, Y)}; }},
    {28, [](int W, int H, int, int Y) { return TTransfers{CopyOf(0, (H - Y) / 2, W, Y, 0, (H - Y) / 2)}; }},
    {29,
     [](int W, int H, int, int Y) {
       // An odd Y loses a row: 7 gives 3 rows at the top and 3 at the bottom.
       int h = Y / 2;
       return TTransfers{CopyOf(0, 0, W, h, 0, 0), CopyOf(0, H - h, W, h, 0, H - h)};
     }},
    {30,
     [](int W, int H, int, int Y) {
       // Source halves are whole numbers as well, so with H = 5 the stretches read rows 0 to 1 and
       // 2 to 3, and row 4 is not used.
       int h = Y / 2, m = H / 2;
       return TTransfers{StretchOf(0, 0, W, m, 0, 0, W, h), StretchOf(0, m, W, m, 0, H - h, W, h)};
     }},
    {33,
     [](int W, int H, int, int Y) {
       // The strip just past the edge is stretched over everything still old. With H = 100 and Y =
       // 30, rows 30 to 39 fill rows 30 to 99; near the end min() keeps the strip inside the
       // picture.
       return TTransfers{CopyOf(0, 0, W, Y, 0, 0),
                         StretchOf(0, Y, W, std::min(H - Y, H / 10), 0, Y, W, H - Y)};
     }},
    {34,
     [](int W, int H, int, int Y) {
       // The mirrored case: H = 100 and Y = 30 give s = 60, so rows 60 to 69 fill rows 0 to 69. At
       // Y = 95 the difference is -5, and max() holds the start at row 0.
       int s = std::max(H - Y - H / 10, 0);
       return TTransfers{CopyOf(0, H - Y, W, Y, 0, H - Y), StretchOf(0, s, W, H - Y - s, 0, 0, W, H - Y)};
     }},
};

// Every Y from 0 to H covers every progress of every size and the ends.
TEST(VertTransfer, FramesMatchTheModelAtEveryExtent) {
  ExpectStylesMatch(TransferStyles, TSweep::Rows);
}

TEST(VertTransfer, UnrollsMatchTheModelAtEveryExtent) {
  ExpectFramesMatch(31, TSweep::Rows, UnrollModel(TAxis::Rows, true, ShadeRows));
  ExpectFramesMatch(32, TSweep::Rows, UnrollModel(TAxis::Rows, false, ShadeRows));
}

TEST(ShadeRows, Ramps) {
  std::vector<int> ramp200;
  // Rises by 1 from -64 to 35 at index 99, then falls to -65 at index 199. Index 0 is the band's
  // bottom row, since ShadeRows works upwards.
  for (int i = 0; i < 200; ++i) ramp200.push_back(i <= 99 ? -64 + i : 35 - (i - 99));
  struct Case {
    int depth, count;
    std::vector<int> offsets;  // clamped at -128 by the grey
  } cases[] = {
      {64, 10, {-64, -52, -40, -28, -16, -28, -40, -52, -64, -76}},
      {64, 2, {-64, -128}},
      {64, 3, {-64, -128, -128}},  // -192 clamps to black
      {64, 200, ramp200},
      {3, 14, {-3, -3, -2, -2, -1, -1, 0, 0, -1, -1, -2, -2, -3, -3}},
      {64, 1, {0}},
      {0, 10, std::vector<int>(10, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShadeOffsets(TAxis::Rows, ShadeRows, c.depth, c.count), c.offsets)
        << "depth " << c.depth << " count " << c.count;
}

TEST(ShadeRows, ThirdRowOfThreeTakesMinus192) {
  TBitmap bmp(2, 3);
  // Channels of 0xC8 and above leave room to tell -192 from -128, which mid grey would clamp to
  // the same black. The top byte 0x77 must come through unchanged.
  FillSolid(bmp, 0x77FFD0C8);
  ShadeRows(bmp, 64, 0, 3);
  EXPECT_EQ(bmp.Pixel(1, 2), 0x77BF9088u);  // -64
  EXPECT_EQ(bmp.Pixel(1, 1), 0x777F5048u);  // -128
  EXPECT_EQ(bmp.Pixel(1, 0), 0x773F1008u);  // -192
}

TEST(ShadeRows, BandReachingPastTheBitmapShadesOnlyItsRows) {
  TBitmap bmp(2, 5);
  FillSolid(bmp, 0x00808080);
  ShadeRows(bmp, 64, -6, 10);  // rows -6 ... 3: v(0) = -64 on row 3
  EXPECT_EQ(bmp.Pixel(0, 3), 0x00404040u);
  EXPECT_EQ(bmp.Pixel(0, 2), 0x004C4C4Cu);
  EXPECT_EQ(bmp.Pixel(0, 4), 0x00808080u);
  // The band covers rows 4 to 13 and is counted from row 13 up, so row 4 has index 9: 0x80 - 76 =
  // 0x34.
  ShadeRows(bmp, 64, 4, 10);  // only its first row, v(9) = -76, lands
  EXPECT_EQ(bmp.Pixel(1, 4), 0x00343434u);
}

TEST(VertEdges, NothingDrawnAtZeroExtentButTheBuildUps) { ExpectZeroExtent(TAxis::Rows, 18); }

TEST(VertEdges, UnrollFromBottomNearTheEnd) {
  // Worked from row 99 up: -64 rising by 2 to -16 at the 25th row treated,
  // then falling by 2.
  ExpectRollNearTheEnd(TAxis::Rows, 32, [](int r) {
    // Row 75 has index 24 and the peak of -16; row 50, index 49, is back down to -66.
    int i = 99 - r;
    return i <= 24 ? -64 + 2 * i : -16 - 2 * (i - 24);
  });
}

TEST(VertEdges, LowRollsLowerRowDarkenedBy64UpperBy128) {
  // A roll of two rows takes the ramp's first two values, -64 and -128, from the bottom up.
  ExpectNarrowRolls(TAxis::Rows, 31, -128, -64);
}

TEST(VertEdges, BelowTenRowsTheOldScreenStaysBesideTheEdge) {
  // For 33 and 34 the strip is H / 10 rows, which is 0 for a height of 9, so the stretch has no
  // source and the old rows must remain.
  ExpectShortAxisKeepsOldBesideTheEdge(TAxis::Rows, {31, 32, 33, 34});
}

}  // namespace
}  // namespace fadrix
