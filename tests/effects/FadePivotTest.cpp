// Fade byte arithmetic and pivot frames against a per-pixel model of the
// turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "effects/Compose.h"
#include "effects/Effect.h"
#include "effects/FadePivot.h"
#include "effects/RowBands.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

std::uint32_t Byte(std::uint32_t pixel, int i) { return (pixel >> (8 * i)) & 0xFF; }

// ---------------------------------------------------------------- Fade

TEST(Fade, ByteExamples) {
  struct Case {
    int progress;
    std::uint8_t oldByte, newByte, expected;
  } cases[] = {
      {50, 0, 255, 127},  {50, 255, 0, 127}, {50, 10, 11, 10},  {50, 11, 10, 10},
      {1, 0, 255, 2},     {1, 255, 0, 252},  {99, 0, 255, 252}, {99, 255, 0, 2},
      {99, 77, 77, 77},   {1, 200, 200, 200},
  };
  for (const Case& c : cases) {
    TBitmap display(1, 1), image(1, 1);
    display.SetPixel(0, 0, 0x5A000000u | c.oldByte * 0x010101u);
    image.SetPixel(0, 0, 0xC3000000u | c.newByte * 0x010101u);
    Fade(display, image, 1, 1, 0, 0, c.progress);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Byte(display.Pixel(0, 0), i), c.expected)
          << int(c.oldByte) << " -> " << int(c.newByte) << " at " << c.progress << ", byte " << i;
    EXPECT_EQ(Byte(display.Pixel(0, 0), 3), 0x5Au) << "fourth byte of the old picture";
  }
}

TEST(Fade, BlackToWhiteAtHalfIsGrey127) {
  TBitmap display(7, 5), image(7, 5), expected(7, 5);
  test::FillSolid(display, 0x11000000);
  test::FillSolid(image, 0xEEFFFFFF);
  test::FillSolid(expected, 0x117F7F7F);
  Fade(display, image, 7, 5, 4, 3, 50);
  EXPECT_TRUE(test::BitmapsEqual(display, expected, "fade_grey"));
}

// Every byte pair at several weights, through every lane of the pixel
// loop: each byte lands on old + floor((new - old) * k / 256).
TEST(Fade, EveryBytePairFollowsTheFlooredStep) {
  const int W = 256, H = 256;
  TBitmap oldPic(W, H), newPic(W, H), display(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      oldPic.SetPixel(x, y, std::uint32_t(x) | std::uint32_t(y) << 8 | std::uint32_t(x ^ y) << 16 | 0x3Cu << 24);
      newPic.SetPixel(x, y, std::uint32_t(y) | std::uint32_t(x) << 8 | std::uint32_t(255 - x) << 16 | 0xC3u << 24);
    }
  for (int p : {1, 13, 50, 64, 87, 99}) {
    const int k = MulDiv(256, p, 100);
    display.Assign(oldPic);
    Fade(display, newPic, W, H, 0, 0, p);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        std::uint32_t q = oldPic.Pixel(x, y), n = newPic.Pixel(x, y), got = display.Pixel(x, y);
        for (int i = 0; i < 3; ++i) {
          int qb = int(Byte(q, i)), pb = int(Byte(n, i));
          int want = qb + int(std::floor(double(pb - qb) * k / 256));
          ASSERT_EQ(int(Byte(got, i)), want) << "(" << x << ", " << y << ") byte " << i << " at " << p;
        }
        ASSERT_EQ(Byte(got, 3), 0x3Cu) << "(" << x << ", " << y << ")";
      }
  }
}

// ---------------------------------------------------------------- pivot

TEST(Pivot, TurnInFixedPoint) {
  struct Case {
    double angle;
    int s, c;
  } cases[] = {
      {std::numbers::pi / 200, -1029, 65527},
      {-std::numbers::pi / 200, 1029, 65527},
      {0, 0, 65536},
      {std::numbers::pi / 4, -46340, 46340},
  };
  for (const Case& c : cases) {
    TPivotTurn t = PivotTurn(c.angle);
    EXPECT_EQ(t.S, c.s) << c.angle;
    EXPECT_EQ(t.C, c.c) << c.angle;
  }
}

TEST(Pivot, TopLeftAt99TakesTheNeighbourOfTheBottomLeftPixel) {
  const int W = 40, H = 30;
  TBitmap display(W, H), image(W, H);
  test::FillNoise(display, 7);
  test::FillPattern(image);
  PivotFromTopLeft(display, image, W, H, W * 99 / 100, 0, 99);
  // Bottom-up (0, 0) is row H - 1; it takes bottom-up (1, 0).
  EXPECT_EQ(display.Pixel(0, H - 1), image.Pixel(1, H - 1));
}

// Model of the turn: each pixel computed on its own from the two products,
// in 64 bits; pixels whose source lies outside the picture keep the old one.
void ExpectedPivot(const TBitmap& oldPic, const TBitmap& image, int CX, int CY, double angle,
                   TBitmap& out) {
  const TPivotTurn t = PivotTurn(angle);
  const int W = image.Width(), H = image.Height();
  for (int y = 0; y < H; ++y)
    for (int u = 0; u < W; ++u) {
      const long long v = H - 1 - y, d = u + 1 - CX, e = v + 1 - CY;
      const long long su = CX + ((d * t.C - e * t.S) >> 16), sv = CY + ((d * t.S + e * t.C) >> 16);
      bool inside = su >= 0 && su < W && sv >= 0 && sv < H;
      out.SetPixel(u, y, inside ? image.Pixel(int(su), int(H - 1 - sv)) : oldPic.Pixel(u, y));
    }
}

struct PivotCase {
  int style;
  // Pivot and angle of the style at a progress, for a W x H picture.
  int (*cx)(int W);
  int (*cy)(int H);
  int sign;  // angle = sign * (100 - progress) * pi / 200
};

constexpr PivotCase kPivots[] = {
    {120, [](int) { return -1; }, [](int) { return -1; }, 1},
    {121, [](int) { return -1; }, [](int H) { return H; }, -1},
    {122, [](int W) { return W; }, [](int) { return -1; }, -1},
    {123, [](int W) { return W; }, [](int H) { return H; }, 1},
};

class PivotFrames : public ::testing::TestWithParam<TPoint> {};

TEST_P(PivotFrames, EveryProgressMatchesTheModel) {
  const int W = GetParam().x, H = GetParam().y;
  TBitmap oldPic(W, H), image(W, H), display(W, H), expected(W, H);
  test::FillNoise(oldPic, 11);
  test::FillNoise(image, 12);
  for (const PivotCase& c : kPivots)
    for (int p = 1; p <= 99; ++p) {
      TPoint e = EffectExtents(W, H, p);
      display.Assign(oldPic);
      EffectTable[c.style].Proc(display, image, W, H, e.x, e.y, p);
      ExpectedPivot(oldPic, image, c.cx(W), c.cy(H), c.sign * (100 - p) * std::numbers::pi / 200, expected);
      auto same = test::BitmapsEqual(display, expected,
                                     "pivot" + std::to_string(c.style) + "_" + std::to_string(W) + "x" +
                                         std::to_string(H) + "_p" + std::to_string(p));
      EXPECT_TRUE(same);
      if (!same) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PivotFrames,
                         ::testing::Values(TPoint{1, 1}, TPoint{1, 6}, TPoint{6, 1}, TPoint{9, 7},
                                           TPoint{7, 12}, TPoint{64, 48}, TPoint{37, 91}),
                         test::SizeName);

// Early in the transition the new picture shows only as a wedge in the
// corner the style is named after; the opposite corner still shows the old
// picture. (At Progress 1 the wedge of a picture this small can still be
// empty: the turned picture stands one pixel left of and below its place.)
TEST(Pivot, EarlyFramesFillTheNamedCornerFirst) {
  const int W = 120, H = 80;
  TBitmap oldPic(W, H), image(W, H), display(W, H);
  test::FillSolid(oldPic, 0);
  test::FillSolid(image, 0xFFFFFFFF);
  struct Case {
    int style;
    bool top, left;  // the corner filled first
  } cases[] = {{120, true, true}, {121, false, true}, {122, true, false}, {123, false, false}};
  for (const Case& c : cases)
    for (int p : {5, 10, 30}) {
      display.Assign(oldPic);
      TPoint e = EffectExtents(W, H, p);
      EffectTable[c.style].Proc(display, image, W, H, e.x, e.y, p);
      int quarter[2][2] = {};  // [top][left]: new pixels per quarter
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) quarter[y < H / 2][x < W / 2] += display.Pixel(x, y) != 0;
      EXPECT_GT(quarter[c.top][c.left], 0) << c.style << " at " << p;
      EXPECT_EQ(quarter[!c.top][!c.left], 0) << c.style << " at " << p;
      EXPECT_GE(quarter[c.top][c.left], std::max(quarter[c.top][!c.left], quarter[!c.top][c.left]))
          << c.style << " at " << p;
    }
}

// Pivots anywhere, turned by any angle, including far outside the picture:
// every pixel either takes its model source or keeps the old one.
TEST(Pivot, AnyPivotAndAngleMatchesTheModel) {
  const int W = 23, H = 17;
  TBitmap oldPic(W, H), image(W, H), display(W, H), expected(W, H);
  test::FillNoise(oldPic, 21);
  test::FillNoise(image, 22);
  struct Case {
    int cx, cy;
    double angle;
  } cases[] = {{0, 0, 0.0},      {11, 8, 1.0},     {-40, 5, -0.7},   {60, -30, 2.5},
               {5, 5, 3.14159},  {-1, -1, -3.0},   {23, 17, 0.001},  {12, 40, -1.5707963},
               {100000, -100000, 0.3}};
  for (const Case& c : cases) {
    display.Assign(oldPic);
    PivotImage(display, image, c.cx, c.cy, c.angle);
    ExpectedPivot(oldPic, image, c.cx, c.cy, c.angle, expected);
    EXPECT_TRUE(test::BitmapsEqual(display, expected,
                                   "pivot_any_" + std::to_string(c.cx) + "_" + std::to_string(c.cy)));
  }
}

// Turns whose eight neighbouring pixels just reach, or just pass, one or two
// rows of the picture further, clockwise and anticlockwise, about each
// corner: the rows they read, including the top rows of the picture, are
// the model's.
TEST(Pivot, TurnsAtTheEdgesOfARowMatchTheModel) {
  const int W = 53, H = 41;
  TBitmap oldPic(W, H), image(W, H), display(W, H), expected(W, H);
  test::FillNoise(oldPic, 41);
  test::FillNoise(image, 42);
  for (int sine : {9362, 9363, 18724, 18725})
    for (int sign : {1, -1})
      for (const PivotCase& c : kPivots) {
        const double angle = sign * std::asin((sine + 0.5) / 65536.0);
        ASSERT_EQ(std::abs(PivotTurn(angle).S), sine);
        display.Assign(oldPic);
        PivotImage(display, image, c.cx(W), c.cy(H), angle);
        ExpectedPivot(oldPic, image, c.cx(W), c.cy(H), angle, expected);
        EXPECT_TRUE(test::BitmapsEqual(display, expected,
                                       "pivot_rows_" + std::to_string(c.style) + "_" + std::to_string(sign * sine)));
      }
}

// Frames wide enough to be shared with the helper thread in several groups
// of rows, the last one short, on one thread or two; the bigger one is
// written past the cache, its rows not starting on a cache line. Each is the
// turned picture over the old screen: no row left out or done twice.
TEST(Pivot, LargeFramesOnOneThreadOrTwoMatchTheTurnOverTheOldScreen) {
  const std::int64_t saved = BandPixels();
  for (const TPoint size : {TPoint{2100, 600}, TPoint{2101, 2000}}) {
    const int W = size.x, H = size.y;
    TBitmap oldPic(W, H), image(W, H), expected(W, H), display(W, H);
    test::FillNoise(oldPic, 61);
    test::FillNoise(image, 62);
    for (const PivotCase& c : kPivots)
      for (int p : {5, 50, 85, 95}) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " at " << W << "x" << H << ", progress " << p);
        const TPoint e = EffectExtents(W, H, p);
        expected.Assign(oldPic);
        EffectTable[c.style].Proc(expected, image, W, H, e.x, e.y, p);
        for (const std::int64_t band : {std::int64_t(0), std::int64_t(1)}) {
          SetBandPixels(band);
          test::FillNoise(display, std::uint32_t(p + band));
          EffectFrameProc(c.style)(display, oldPic, image, W, H, e.x, e.y, p);
          SetBandPixels(saved);
          EXPECT_TRUE(test::BitmapsEqual(display, expected, "pivot_large"));
        }
      }
  }
}

// Beyond 32768 columns the 32-bit product d * C overflows; the turn must
// still place the picture where the model puts it.
TEST(Pivot, WidePictureTurnsWithoutOverflow) {
  const int W = 40000, H = 2;
  TBitmap oldPic(W, H), image(W, H), display(W, H), expected(W, H);
  test::FillNoise(oldPic, 31);
  test::FillNoise(image, 32);
  display.Assign(oldPic);
  TPoint e = EffectExtents(W, H, 99);
  PivotFromTopLeft(display, image, W, H, e.x, e.y, 99);
  ExpectedPivot(oldPic, image, -1, -1, std::numbers::pi / 200, expected);
  EXPECT_TRUE(test::BitmapsEqual(display, expected, "pivot_wide"));
}

}  // namespace
}  // namespace fadrix
