#include "effects/Bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/RevealFrame.h"

namespace fadrix {
namespace {

using test::RectsOf;
using test::TRevealFrame;

std::vector<TRect> BarsRects(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode) {
  TComplexRegion acc;
  AddBarsRects(acc, HorzLen, VertLen, W, H, HorzMode, VertMode);
  return RectsOf(acc);
}

// Whether one direction's strips cover a pixel, seen from the pixel: `along`
// is its position along the strip (x for rows), `across` picks the strip, Len
// is the reach and Extent the picture's size along the strips. "Far" is the
// right edge for rows and the bottom edge for columns.
bool StripCovers(int along, int across, int Len, int Extent, int e, int Mode) {
  bool even = (across / e) % 2 == 0;
  if (Len > Extent) {
    if (even) return true;
    int excess = Len - Extent;
    if (Mode == 1 || Mode == 4) return along >= Extent - excess;
    if (Mode == 2 || Mode == 5) return along < excess;
    return false;
  }
  switch (Mode) {
    case 1:
    case 5:
      return even && along >= Extent - Len;
    case 2:
    case 4:
      return even && along < Len;
    case 3:
      // Even strips from the far edge, odd ones from the near edge.
      return even ? along >= Extent - Len : along < Len;
  }
  return false;
}

bool BarsCover(int x, int y, int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode) {
  int e = std::min(W, H) / 50 + 1;
  return StripCovers(x, y, HorzLen, W, e, HorzMode) ||
         StripCovers(y, x, VertLen, H, e, VertMode);
}

struct TBarsStyle {
  int style;
  int horzScale, vertScale;  // reach = scale * X (Y)
  int horzMode, vertMode;
};

constexpr TBarsStyle BarsStyles[] = {
    {60, 2, 0, 1, 0}, {61, 2, 0, 2, 0}, {62, 2, 0, 4, 0}, {63, 2, 0, 5, 0}, {64, 1, 0, 3, 0},
    {71, 0, 2, 0, 1}, {72, 0, 2, 0, 2}, {73, 0, 2, 0, 4}, {74, 0, 2, 0, 5}, {75, 0, 1, 0, 3},
    {86, 2, 2, 1, 1}, {87, 2, 2, 1, 2}, {88, 2, 2, 2, 1}, {89, 2, 2, 2, 2}, {90, 2, 2, 4, 4},
    {91, 2, 2, 4, 5}, {92, 2, 2, 5, 4}, {93, 2, 2, 5, 5}, {94, 1, 1, 1, 3}, {95, 1, 1, 2, 3},
    {96, 1, 1, 3, 1}, {97, 1, 1, 3, 2}, {98, 1, 1, 3, 3},
};

TEST(Bars, EveryStyleShowsItsStrips) {
  struct Case {
    int W, H;
  } cases[] = {{640, 480}, {480, 640}, {101, 57}, {49, 120}, {1, 1}, {1, 9}, {9, 1}, {3, 2}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    for (const TBarsStyle& s : BarsStyles)
      for (int p : {1, 20, 49, 50, 51, 77, 99}) {
        TPoint e = EffectExtents(c.W, c.H, p);
        int hl = s.horzScale * e.x, vl = s.vertScale * e.y;
        f.Draw(s.style, p);
        ASSERT_TRUE(f.Shows(f.MaskOf([&](int x, int y) {
          return BarsCover(x, y, hl, vl, c.W, c.H, s.horzMode, s.vertMode);
        }), test::CaseName(s.style, c.W, c.H, p)));
      }
  }
}

// Style 99 keeps only where both criss-cross patterns meet.
TEST(Bars, BottomLeftTopRightIsTheIntersection) {
  for (auto [w, h] : {std::pair{640, 480}, {77, 130}, {1, 1}, {5, 2}}) {
    TRevealFrame f(w, h);
    for (int p : {1, 10, 30, 50, 51, 70, 99}) {
      TPoint e = EffectExtents(w, h, p);
      f.Draw(99, p);
      ASSERT_TRUE(f.Shows(f.MaskOf([&](int x, int y) {
        return BarsCover(x, y, 2 * e.x, 2 * e.y, w, h, 1, 1) &&
               BarsCover(x, y, 2 * e.x, 2 * e.y, w, h, 2, 2);
      }), test::CaseName(99, w, h, p)));
    }
  }
}

TEST(Bars, StripsAt640x480) {
  // e = 10: 48 horizontal strips, 64 vertical; with the reach past the picture
  // every odd strip and the even one before it make two rectangles.
  std::vector<TRect> rows = BarsRects(2 * 640, 0, 640, 480, 2, 0);
  ASSERT_EQ(rows.size(), 48u);
  EXPECT_EQ(rows[0], (TRect{0, 10, 640, 20}));
  EXPECT_EQ(rows[1], (TRect{0, 0, 640, 10}));
  EXPECT_EQ(rows[47], (TRect{0, 460, 640, 470}));
  std::vector<TRect> cols = BarsRects(0, 2 * 480, 640, 480, 0, 1);
  ASSERT_EQ(cols.size(), 64u);
  EXPECT_EQ(cols[0], (TRect{10, 0, 20, 480}));
  EXPECT_EQ(cols[63], (TRect{620, 0, 630, 480}));
  HRGN all = BarsRegion(2 * 640, 2 * 480, 640, 480, 2, 1);
  EXPECT_EQ(*all, TRegion(TRect{0, 0, 640, 480}));
}

TEST(Bars, InFromRightAtTheTurn) {
  // 2X = W: still the first phase, every even strip complete, odd ones empty.
  std::vector<TRect> first = BarsRects(640, 0, 640, 480, 1, 0);
  ASSERT_EQ(first.size(), 25u);  // even strips 0, 20, ..., 480 (the last one past the picture)
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(first[k], (TRect{0, 20 * int(k), 640, 20 * int(k) + 10})) << k;
  // 2X = W + 1: each odd strip shows one column at the right edge, after it
  // the complete even strip above.
  std::vector<TRect> second = BarsRects(641, 0, 640, 480, 1, 0);
  ASSERT_EQ(second.size(), 48u);
  for (int k = 0; k < 24; ++k) {
    EXPECT_EQ(second[2 * k], (TRect{639, 20 * k + 10, 640, 20 * k + 20})) << k;
    EXPECT_EQ(second[2 * k + 1], (TRect{0, 20 * k, 640, 20 * k + 10})) << k;
  }
}

TEST(Bars, RectangleOrder) {
  struct Case {
    const char* name;
    int hl, vl, w, h, hm, vm;
    std::vector<TRect> rects;
  } cases[] = {
      // e = 1. Both sides at once: the odd row from the left, then the even one from the right.
      {"both sides", 2, 0, 4, 3, 3, 0,
       {{0, 1, 2, 2}, {2, 0, 4, 1}, {0, 3, 2, 4}, {2, 2, 4, 3}}},
      {"top and bottom", 0, 1, 3, 2, 0, 3,
       {{0, 1, 1, 2}, {1, 0, 2, 1}, {2, 1, 3, 2}, {3, 0, 4, 1}}},
      {"rows then columns", 1, 1, 2, 2, 2, 2,
       {{0, 0, 1, 1}, {0, 2, 1, 3}, {0, 0, 1, 1}, {2, 0, 3, 1}}},
      {"second phase from the left", 5, 0, 3, 2, 5, 0, {{0, 1, 2, 2}, {0, 0, 3, 1}}},
      {"second phase from the bottom", 0, 3, 2, 2, 0, 4, {{1, 1, 2, 2}, {0, 0, 1, 2}}},
      {"nothing at zero reach", 0, 0, 3, 2, 1, 0, {{3, 0, 3, 1}, {3, 2, 3, 3}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BarsRects(c.hl, c.vl, c.w, c.h, c.hm, c.vm), c.rects) << c.name;
}

TEST(Bars, NothingNewAtZeroReach) {
  TRevealFrame f(640, 480);
  for (const TBarsStyle& s : BarsStyles) {
    f.DrawAt(EffectTable[s.style].Proc, 0, 0, 1);
    EXPECT_TRUE(f.ShowsOldOnly(test::CaseName(s.style, 640, 480, 0)));
  }
  f.DrawAt(CrissCrossRevealFromBottomLeftTopRight, 0, 0, 1);
  EXPECT_TRUE(f.ShowsOldOnly("style99 at zero reach"));
}

TEST(Bars, BothSidesCoverAllAtFullReach) {
  for (auto [w, h] : {std::pair{640, 480}, {33, 7}, {1, 1}}) {
    HRGN rgn = BarsRegion(w, 0, w, h, 3, 0);
    TRegion inside(*rgn);
    inside.IntersectRect({0, 0, w, h});
    EXPECT_EQ(inside, TRegion(TRect{0, 0, w, h})) << w << "x" << h;
  }
}

}  // namespace
}  // namespace fadrix
