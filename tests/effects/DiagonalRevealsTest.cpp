#include "effects/DiagonalReveals.h"

#include <gtest/gtest.h>

#include "RevealOracle.h"

namespace fadrix {
namespace {

using test::TRevealFrame;

// Every frame is the new picture exactly inside the triangles (united shape
// by shape here) and the old screen elsewhere, at sizes down to one pixel.
TEST(DiagonalReveals, FrameIsNewPictureInsideTheTriangles) {
  test::ForEachFrame({{1, 1}, {1, 9}, {9, 1}, {7, 7}, {17, 11}, {11, 17}, {64, 48}, {40, 90}},
                     [](TRevealFrame& f, int x, int y, int p) {
                       for (int style = 110; style <= 118; ++style) {
                         f.Draw(style, p);
                         test::TMask mask = test::ClipMask(DiagonalRevealClip(style, f.W(), f.H(), x, y, p), f.W(), f.H());
                         ASSERT_TRUE(f.Shows(mask, test::CaseName(style, f.W(), f.H(), p)));
                       }
                     });
}

TEST(DiagonalReveals, NothingAtZeroExtents) {
  TRevealFrame f(64, 48);
  for (int style = 110; style <= 117; ++style) {
    f.DrawAt(EffectTable[style].Proc, 0, 0, 1);
    EXPECT_TRUE(f.Shows(test::TMask(64 * 48, 0), test::CaseName(style, 64, 48, 1)));
  }
}

TEST(DiagonalReveals, TopLeftAtHalfShowsTheHalfAboveTheAntiDiagonal) {
  const int W = 64, H = 48;
  TRevealFrame f(W, H);
  f.DrawAt(RevealDiagonalFromTopLeft, W / 2, H / 2, 50);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Distance from the line x / W + y / H = 1, in pixels along x.
      double d = (double(x) + 0.5) + (double(y) + 0.5) * W / H - W;
      if (d < -2) {
        EXPECT_EQ(f.IsNew(x, y), true) << x << "," << y;
      } else if (d > 2) {
        EXPECT_EQ(f.IsNew(x, y), false) << x << "," << y;
      }
    }
}

TEST(DiagonalReveals, FullExtentsCoverThePicture) {
  struct Case {
    int Style, W, H;
  } cases[] = {{110, 64, 48}, {113, 33, 21}, {114, 64, 48}, {115, 21, 33}, {116, 64, 48}, {116, 31, 17}, {117, 31, 17}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    f.DrawAt(EffectTable[c.Style].Proc, c.W, c.H, 99);
    EXPECT_TRUE(f.Shows(test::TMask(std::size_t(c.W) * c.H, 1), test::CaseName(c.Style, c.W, c.H, 99)));
  }
}

TEST(DiagonalReveals, StarburstWedgesStartOnTheCornerRays) {
  TPolygonClip cw = DiagonalRevealClip(116, 64, 48, 40, 30, 62);
  ASSERT_EQ(cw.Polygons.size(), 4u);
  EXPECT_EQ(cw.Polygons[0], (std::vector<int>{32, 24, 0, 0, 40, 0}));
  EXPECT_EQ(cw.Polygons[1], (std::vector<int>{32, 24, 0, 48, 0, 18}));
  EXPECT_EQ(cw.Polygons[2], (std::vector<int>{32, 24, 64, 48, 24, 48}));
  EXPECT_EQ(cw.Polygons[3], (std::vector<int>{32, 24, 64, 0, 64, 30}));
  TPolygonClip acw = DiagonalRevealClip(117, 64, 48, 40, 30, 62);
  ASSERT_EQ(acw.Polygons.size(), 4u);
  EXPECT_EQ(acw.Polygons[0], (std::vector<int>{32, 24, 0, 0, 0, 30}));
  EXPECT_EQ(acw.Polygons[3], (std::vector<int>{32, 24, 64, 0, 24, 0}));
}

// The first wedge of the clockwise starburst against the platform's own
// coverage, where no other wedge reaches.
TEST(DiagonalReveals, StarburstWedgeMatchesReference) {
  TRevealFrame f(64, 48);
  ASSERT_EQ(EffectExtents(64, 48, 62).x, 40);
  f.Draw(116, 62);
  EXPECT_TRUE(test::MatchesReference(f, test::ReferenceMask("poly_wedge116"), 40, 18));
}

TEST(DiagonalReveals, TriangularShredGrid) {
  TPolygonClip clip = DiagonalRevealClip(118, 640, 480, 0, 0, 1);
  ASSERT_EQ(clip.Polygons.size(), 30u);  // 5 columns of 6
  EXPECT_EQ(clip.Polygons[0], (std::vector<int>{64, 48, 65, 50, 66, 48}));
  EXPECT_EQ(clip.Polygons[5], (std::vector<int>{64, 538, 65, 540, 66, 538}));
  EXPECT_EQ(clip.Polygons[29], (std::vector<int>{584, 538, 585, 540, 586, 538}));
  EXPECT_EQ(DiagonalRevealClip(118, 1, 1, 0, 0, 50).Polygons,
            (std::vector<std::vector<int>>{{0, 0, 1, 2, 2, 0}}));
}

// The grid is built from one triangle repeated; on large pictures it still
// matches the triangles made and united one by one.
TEST(DiagonalReveals, LargeTriangularShredMatchesTriangleByTriangle) {
  for (test::TFrameSize c : {test::TFrameSize{640, 480}, test::TFrameSize{613, 997}})
    for (int p : {37, 73, 99}) {
      TRevealFrame f(c.W, c.H);
      f.Draw(118, p);
      EXPECT_TRUE(f.Shows(test::ClipMask(DiagonalRevealClip(118, c.W, c.H, 0, 0, p), c.W, c.H),
                          test::CaseName(118, c.W, c.H, p)));
    }
}

// At 190 x 190 and Progress 25 the first triangle is (10, 10), (20, 30),
// (30, 10) and its neighbours start at x = 50 and y = 50.
TEST(DiagonalReveals, TriangularShredMatchesReference) {
  TRevealFrame f(190, 190);
  f.Draw(118, 25);
  EXPECT_TRUE(test::MatchesReference(f, test::ReferenceMask("poly_tri_down"), 40, 48));
}

}  // namespace
}  // namespace fadrix
