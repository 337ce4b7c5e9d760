// Rows of pieces draw what the block transfers they stand for draw: each
// stretch and copy against StretchBlt and BitBlt of the same full-height
// block, with blocks reaching off the frame and off the source.
#include <gtest/gtest.h>

#include "effects/RowBands.h"
#include "effects/RowPieces.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

struct PieceCase {
  const char* Name;
  bool Stretch;
  int Sx, Sw, X, Dw;  // a copy uses Sw as its width and ignores Dw
};

constexpr int kW = 37, kH = 5;

const PieceCase kPieces[] = {
    {"copy_inside", false, 3, 20, 10, 0},
    {"copy_off_the_left", false, 0, 20, -7, 0},
    {"copy_off_the_right", false, 5, 30, 20, 0},
    {"copy_source_off_the_right", false, 30, 20, 0, 0},
    {"copy_source_off_the_left", false, -4, 10, 2, 0},
    {"copy_empty", false, 0, 0, 3, 0},
    {"shrink", true, 0, 37, 5, 11},
    {"shrink_hard", true, 0, 37, 0, 2},
    {"shrink_to_one", true, 4, 30, 9, 1},
    {"enlarge_off_both_sides", true, 10, 7, -40, 120},
    {"enlarge_off_the_right", true, 0, 20, 20, 60},
    {"same_size", true, 3, 17, 8, 17},
    {"source_off_the_right", true, 30, 20, 0, 37},
    {"source_off_the_left", true, -10, 20, 0, 37},
    {"zero_source", true, 3, 0, 0, 10},
    {"zero_destination", true, 3, 10, 0, 0},
    {"all_off_the_frame", true, 0, 10, 40, 10},
};

TEST(RowPieces, EachPieceDrawsAsItsBlockTransfer) {
  TBitmap image(kW, kH);
  test::FillPattern(image);
  for (bool shared : {false, true}) {
    const std::int64_t saved = BandPixels();
    SetBandPixels(shared ? 1 : 0);
    for (const PieceCase& c : kPieces) {
      SCOPED_TRACE(testing::Message() << c.Name << (shared ? ", shared" : ""));
      TBitmap expected(kW, kH), actual(kW, kH);
      test::FillNoise(expected, 9);
      test::FillNoise(actual, 9);
      SetStretchBltMode(expected.Canvas().Handle(), COLORONCOLOR);
      TRowPieces rows(kW);
      if (c.Stretch) {
        StretchBlt(expected.Canvas().Handle(), c.X, 0, c.Dw, kH, image.Canvas().Handle(), c.Sx, 0, c.Sw, kH, SRCCOPY);
        rows.Stretch(image, c.Sx, c.Sw, c.X, c.Dw);
      } else {
        BitBlt(expected.Canvas().Handle(), c.X, 0, c.Sw, kH, image.Canvas().Handle(), c.Sx, 0, SRCCOPY);
        rows.Copy(image, c.Sx, c.Sw, c.X);
      }
      rows.Draw(actual);
      EXPECT_TRUE(test::BitmapsEqual(actual, expected, "piece"));
    }
    SetBandPixels(saved);
  }
}

// Later pieces win where they overlap, as later transfers do.
TEST(RowPieces, LaterPiecesDrawOverEarlierOnes) {
  TBitmap old(kW, kH), image(kW, kH), expected(kW, kH), actual(kW, kH);
  test::FillNoise(old, 2);
  test::FillPattern(image);
  BitBlt(expected.Canvas().Handle(), 0, 0, kW, kH, old.Canvas().Handle(), 0, 0, SRCCOPY);
  SetStretchBltMode(expected.Canvas().Handle(), COLORONCOLOR);
  StretchBlt(expected.Canvas().Handle(), 4, 0, 20, kH, image.Canvas().Handle(), 0, 0, kW, kH, SRCCOPY);
  TRowPieces rows(kW);
  rows.Copy(old, 0, kW, 0);
  rows.Stretch(image, 0, kW, 4, 20);
  rows.Draw(actual);
  EXPECT_TRUE(test::BitmapsEqual(actual, expected, "overlap"));
}

}  // namespace
}  // namespace fadrix
