/*
 * Tests the clock-like sweeps (styles 144 and 145) and the turning shapes (150 to 152) at two
 * levels. Point lists are held against coordinates worked out by hand, and drawn frames against
 * the mask of the polygon those points span. The frame tests take their points from the same
 * functions the effects offer, so they show only that drawing agrees with the points; the literal
 * coordinates are what pin the points down.
 */
#include "effects/Sweeps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RevealOracle.h"

namespace fadrix {
namespace {

using test::TRevealFrame;

test::TMask PointsMask(const std::vector<TPoint>& points, int w, int h) {
  return test::RegionMask(*CreatePolygonRgn(points.data(), int(points.size()), WINDING), w, h);
}

// Half the diagonal, rounded up, from whole-number halves: 200 x 200 gives 141.42 and so 142,
// while 3 x 1 has halves 1 and 0 and gives 1.
TEST(Sweeps, RadiusReachesTheCorners) {
  EXPECT_EQ(SweepRadius(200, 200), 142);
  EXPECT_EQ(SweepRadius(64, 48), 40);  // exactly 40: not rounded up further
  EXPECT_EQ(SweepRadius(1, 1), 0);
  EXPECT_EQ(SweepRadius(3, 1), 1);
}

TEST(Sweeps, SectorStopsOneStepShortOfItsEnd) {
  const long double pi = 3.1415926535897932385L;
  // Angles start at -pi / 2, which is straight up, and grow clockwise because y runs downwards on
  // screen. The 50 steps share the half turn, and the tip comes first, hence 51 points.
  std::vector<TPoint> p = SectorPoints(100, 100, 142, -pi / 2, 50 * pi / 50 - pi / 2, 50);
  ASSERT_EQ(p.size(), 51u);
  EXPECT_EQ(p[0], (TPoint{100, 100}));
  EXPECT_EQ(p[1], (TPoint{100, -42}));   // twelve o'clock
  EXPECT_EQ(p[26], (TPoint{242, 100}));  // three o'clock after 25 steps of 3.6 degrees
  EXPECT_EQ(p[50], (TPoint{109, 242}));  // 86.4 degrees: six o'clock itself is never reached
  // Progress 1: the tip and one point above it, enclosing nothing.
  EXPECT_EQ(SectorPoints(10, 20, 30, -pi / 2, pi / 50 - pi / 2, 1),
            (std::vector<TPoint>{{10, 20}, {10, -10}}));
}

TEST(Sweeps, FirstFrameShowsOnlyTheOldPicture) {
  for (int style : {144, 145}) {
    TRevealFrame f(64, 48);
    f.Draw(style, 1);
    EXPECT_TRUE(f.ShowsOldOnly(test::CaseName(style, 64, 48, 1)));
  }
}

// At Progress 99 a wedge of 7.2 degrees just before twelve o'clock is old:
// left of it for the clockwise sweep, right of it for the anticlockwise one.
TEST(Sweeps, LastFrameLeavesASliverBeforeTwelve) {
  struct Case {
    int Style, Side;  // Side: -1 = the old sliver lies left of twelve
  } cases[] = {{144, -1}, {145, 1}};
  for (const Case& c : cases) {
    TRevealFrame f(200, 200);
    f.Draw(c.Style, 99);
    // Samples a pixel 80 from the centre, with angles counted clockwise from twelve; the cosine is
    // subtracted because y grows downwards.
    auto at = [&](double degreesFromTwelve) {
      double a = degreesFromTwelve * 3.14159265358979 / 180;
      return f.IsNew(100 + int(std::lround(80 * std::sin(a))), 100 - int(std::lround(80 * std::cos(a))));
    };
    // At 99 the last point stands at 98 x 3.6 = 352.8 degrees. 3.6 is the middle of the wedge left
    // over, the same angle on the other side is already swept, and 12 lies just beyond the wedge.
    EXPECT_FALSE(at(c.Side * 3.6)) << c.Style;
    EXPECT_TRUE(at(-c.Side * 3.6)) << c.Style;
    EXPECT_TRUE(at(c.Side * 12)) << c.Style;
    EXPECT_TRUE(at(180)) << c.Style;
  }
}

TEST(Sweeps, RotatePointsTurnsAboutThePivot) {
  const long double pi = 3.1415926535897932385L;
  std::vector<TPoint> p = {{13, 10}, {10, 12}, {10, 10}};
  // A quarter turn sends an offset (x, y) to (-y, x): (13, 10) is (3, 0) from the pivot and lands
  // at (0, 3), so (10, 13). The pivot itself must not move.
  RotatePoints(p, 10, 10, pi / 2);  // clockwise on screen
  EXPECT_EQ(p, (std::vector<TPoint>{{10, 13}, {8, 10}, {10, 10}}));
  RotatePoints(p, 10, 10, -pi / 2);
  EXPECT_EQ(p, (std::vector<TPoint>{{13, 10}, {10, 12}, {10, 10}}));
  std::vector<TPoint> q = {{4, 0}};
  RotatePoints(q, 0, 0, pi / 4);  // 2.83 both ways
  EXPECT_EQ(q[0], (TPoint{3, 3}));
}

TEST(Sweeps, RotatingShapes) {
  // 64 x 48 at Progress 25: X = 16, Y = 12, a quarter turn.
  struct Case {
    const char* Name;
    int Style;
    std::uint32_t Handle;
    std::vector<TPoint> Points;
  } cases[] = {
      {"rectangle, even handle turns clockwise", 150, 2, {{38, 16}, {38, 32}, {26, 32}, {26, 16}}},
      {"rectangle, odd handle turns anticlockwise", 150, 3, {{26, 32}, {26, 16}, {38, 16}, {38, 32}}},
      {"star", 151, 2, {{32, -8}, {38, 16}, {56, 24}, {38, 32}, {32, 56}, {26, 32}, {8, 24}, {26, 16}}},
      {"spiral turns about (X, Y)", 152, 2, {{10, 20}, {10, 36}, {-2, 36}, {-2, 20}}},
  };
  // Points are compared in order, so the starting corner counts. The rectangle begins as X by Y
  // about (32, 24): its corner (24, 18) is (-8, -6) from the centre and turns clockwise to (6,
  // -8), giving (38, 16). The spiral turns the same corner about (16, 12) instead: (8, 6) becomes
  // (-6, 8), giving (10, 20).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RotatingShape(c.Style, 64, 48, 16, 12, 25, c.Handle), c.Points);
  }
}

// Size and progress stay the same, so only the parity of the handle can make the two masks differ.
TEST(Sweeps, DirectionFollowsTheImageHandle) {
  TRevealFrame f(64, 48);
  f.Image.SetHandle(6);
  f.Draw(150, 10);
  test::TMask even = f.NewPixels();
  f.Image.SetHandle(7);
  f.Draw(150, 10);
  test::TMask odd = f.NewPixels();
  EXPECT_NE(even, odd);
  TPoint e = EffectExtents(64, 48, 10);
  EXPECT_TRUE(f.Shows(PointsMask(RotatingShape(150, 64, 48, e.x, e.y, 10, 7), 64, 48), "odd"));
}

TEST(Sweeps, NoAreaWithoutHalfExtents) {
  for (int style : {150, 151, 152}) {
    TRevealFrame f(64, 48);
    // A reach of 1 halves to 0 in whole numbers, so the shapes have no area and the old picture
    // must stay.
    f.DrawAt(EffectTable[style].Proc, 1, 1, 2);
    EXPECT_TRUE(f.ShowsOldOnly(test::CaseName(style, 64, 48, 2)));
  }
}

TEST(Sweeps, FrameIsNewPictureInsideThePolygon) {
  const long double pi = 3.1415926535897932385L;
  test::ForEachFrame({{1, 1}, {1, 9}, {9, 1}, {5, 7}, {33, 20}, {20, 33}, {64, 48}},
                     [&](TRevealFrame& f, int x, int y, int p) {
                       const int w = f.W(), h = f.H();
                       for (int dir : {1, -1}) {
                         int style = dir > 0 ? 144 : 145;
                         f.Draw(style, p);
                         // Each unit of progress adds one step of pi / 50, or 3.6 degrees, so p
                         // serves as both the step count and the factor of the end angle; dir only
                         // changes its sign. At p = 25 the end angle is a quarter turn from
                         // twelve.
                         std::vector<TPoint> sector =
                             SectorPoints(w / 2, h / 2, SweepRadius(w, h), -pi / 2, dir * p * (pi / 50) - pi / 2, p);
                         ASSERT_TRUE(f.Shows(PointsMask(sector, w, h), test::CaseName(style, w, h, p)));
                       }
                       for (int style : {150, 151, 152}) {
                         f.Draw(style, p);
                         ASSERT_TRUE(f.Shows(PointsMask(RotatingShape(style, w, h, x, y, p, f.Image.Handle()), w, h),
                                             test::CaseName(style, w, h, p)));
                       }
                     });
}

}  // namespace
}  // namespace fadrix
