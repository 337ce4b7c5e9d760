// Rows of pieces draw what the block transfers they stand for draw: each
// stretch, mirrored stretch and copy against StretchBlt and BitBlt of the same
// full-height block, with blocks reaching off the frame and off the source;
// shades against the unrolls' column shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/RowBands.h"
#include "effects/RowPieces.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

enum class TKind { Copy, Stretch, Mirror };

struct PieceCase {
  const char* Name;
  TKind Kind;
  int Sx, Sw, X, Dw;  // a copy uses Sw as its width and ignores Dw
};

constexpr int kW = 37, kH = 5;

const PieceCase kPieces[] = {
    {"copy_inside", TKind::Copy, 3, 20, 10, 0},
    {"copy_off_the_left", TKind::Copy, 0, 20, -7, 0},
    {"copy_off_the_right", TKind::Copy, 5, 30, 20, 0},
    {"copy_source_off_the_right", TKind::Copy, 30, 20, 0, 0},
    {"copy_source_off_the_left", TKind::Copy, -4, 10, 2, 0},
    {"copy_empty", TKind::Copy, 0, 0, 3, 0},
    {"shrink", TKind::Stretch, 0, 37, 5, 11},
    {"shrink_hard", TKind::Stretch, 0, 37, 0, 2},
    {"shrink_to_one", TKind::Stretch, 4, 30, 9, 1},
    {"enlarge_off_both_sides", TKind::Stretch, 10, 7, -40, 120},
    {"enlarge_off_the_right", TKind::Stretch, 0, 20, 20, 60},
    {"same_size", TKind::Stretch, 3, 17, 8, 17},
    {"source_off_the_right", TKind::Stretch, 30, 20, 0, 37},
    {"source_off_the_left", TKind::Stretch, -10, 20, 0, 37},
    {"zero_source", TKind::Stretch, 3, 0, 0, 10},
    {"zero_destination", TKind::Stretch, 3, 10, 0, 0},
    {"all_off_the_frame", TKind::Stretch, 0, 10, 40, 10},
    {"mirror_same_size", TKind::Mirror, 3, 17, 8, 17},
    {"mirror_off_the_left", TKind::Mirror, 0, 12, -5, 12},
    {"mirror_enlarge_off_both_sides", TKind::Mirror, 10, 7, -40, 120},
    {"mirror_shrink", TKind::Mirror, 0, 37, 5, 11},
    {"mirror_shrink_hard", TKind::Mirror, 0, 37, 0, 2},
    {"mirror_shrink_to_one", TKind::Mirror, 4, 30, 9, 1},
    {"mirror_source_off_the_right", TKind::Mirror, 30, 20, 0, 37},
    {"mirror_source_off_the_left", TKind::Mirror, -10, 20, 0, 37},
    {"mirror_zero_destination", TKind::Mirror, 3, 10, 4, 0},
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
      if (c.Kind == TKind::Stretch) {
        StretchBlt(expected.Canvas().Handle(), c.X, 0, c.Dw, kH, image.Canvas().Handle(), c.Sx, 0, c.Sw, kH, SRCCOPY);
        rows.Stretch(image, c.Sx, c.Sw, c.X, c.Dw);
      } else if (c.Kind == TKind::Mirror) {
        StretchBlt(expected.Canvas().Handle(), c.X + c.Dw - 1, 0, -c.Dw, kH, image.Canvas().Handle(), c.Sx, 0, c.Sw,
                   kH, SRCCOPY);
        rows.Mirror(image, c.Sx, c.Sw, c.X, c.Dw);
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

// Shades brighten or darken what every piece drew, each channel clamped and
// the fourth byte kept; they mark their columns as changed, and a frame with
// one is no longer an exact reveal.
TEST(RowPieces, ShadesApplyAfterThePiecesAndCountAsChanged) {
  struct Case {
    const char* Name;
    int X, Count;
    int Right;  // of the change: the new picture's 15 columns, or the shade's
  } cases[] = {{"inside", 6, 20, 26}, {"off_the_left", -4, 12, 15}, {"off_the_right", 30, 20, kW},
               {"off_the_frame", 40, 5, 15}};
  TBitmap old(kW, kH), image(kW, kH);
  test::FillNoise(old, 4);
  test::FillPattern(image);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Offsets past either end of a channel's range.
    std::vector<int> offsets;
    for (int j = 0; j < c.Count; ++j) offsets.push_back(j % 2 ? 300 - 40 * j : -300 + 30 * j);
    TBitmap expected(kW, kH), actual(kW, kH);
    test::FillNoise(actual, 8);
    BitBlt(expected.Canvas().Handle(), 0, 0, 15, kH, image.Canvas().Handle(), 0, 0, SRCCOPY);
    BitBlt(expected.Canvas().Handle(), 15, 0, kW - 15, kH, old.Canvas().Handle(), 15, 0, SRCCOPY);
    for (int y = 0; y < kH; ++y)
      for (int x = std::max(c.X, 0); x < std::min(c.X + c.Count, kW); ++x) {
        std::uint32_t p = expected.Pixel(x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const int v = std::clamp(int((p >> (8 * ch)) & 0xFF) + offsets[std::size_t(x - c.X)], 0, 255);
          p = (p & ~(0xFFu << (8 * ch))) | std::uint32_t(v) << (8 * ch);
        }
        expected.SetPixel(x, y, p);
      }
    TRowPieces rows(kW);
    rows.Copy(image, 0, 15, 0);
    rows.Shade(c.X, offsets);  // applies after every piece, whatever the order
    rows.Copy(old, 15, kW - 15, 15);
    rows.Draw(actual);
    EXPECT_TRUE(test::BitmapsEqual(actual, expected, "shaded"));
    const TFrameChange change = rows.ChangeFrom(old, image, kH);
    EXPECT_EQ(change.Box.Left, 0);
    EXPECT_EQ(change.Box.Right, c.Right);
    EXPECT_EQ(change.Shape.has_value(), c.X >= kW);
  }
}

}  // namespace
}  // namespace fadrix
