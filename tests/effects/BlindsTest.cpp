/*
 * Checks the blind and shred reveals on two levels. The lists from BlindRects, ShredCircles and
 * DiamondShredClip are compared with fixed coordinates, and frames drawn through TRevealFrame are
 * compared with masks holding 1 where the new picture shows and 0 where the old one stays. Most of
 * those masks are built from the same lists, so the frame tests check the drawing and lean on the
 * list tests for the geometry. Styles 153 and 164 are made of circles and diamonds, get masks of
 * their own and are also held against reference masks.
 */
#include "effects/Blinds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "RevealOracle.h"

namespace fadrix {
namespace {

using test::TRevealFrame;

// The styles whose shapes BlindRects lists. A style added here is run at every frame size below,
// but its coordinates need a case in RectangleListsInOrder.
constexpr int RectStyles[] = {137, 138, 139, 140, 141, 142, 143, 146, 147, 148, 149};

// The rectangles as stored in the accumulator, in the order added.
std::vector<TRect> StoredRects(const TComplexRegion& acc) {
  std::vector<TRect> rects(std::size_t(acc.Count()));
  // Skips the 32-byte region data header and copies 16 bytes for each rectangle. Reading the raw
  // data keeps order, overlaps and parts outside the picture, which a finished region would lose.
  if (acc.Count()) std::memcpy(rects.data(), acc.RgnData() + 32, 16 * rects.size());
  return rects;
}

// Starts from an empty accumulator on each call. Pass shows to get BlindRects' own answer as well
// as the list.
std::vector<TRect> Rects(int style, int w, int h, int x, int y, int progress, bool* shows = nullptr) {
  TComplexRegion acc;
  bool any = BlindRects(acc, style, w, h, x, y, progress);
  if (shows) *shows = any;
  return StoredRects(acc);
}

TEST(Blinds, RectangleListsInOrder) {
  struct Case {
    const char* Name;
    int Style, W, H, X, Y, Progress;
    std::size_t Count;
    std::vector<TRect> Head;  // the first rectangles
    // Rectangles are listed unclipped. In the first case 17 slats step by 6 from 1, so the last
    // starts at 1 + 16 * 6 = 97 and ends at 101, past the width of 100.
    TRect Last;
  } cases[] = {
      {"vertical blind, last slat past W", 137, 100, 30, 100, 30, 50, 17, {{1, 0, 5, 30}, {7, 0, 11, 30}}, {97, 0, 101, 30}},
      {"horizontal blind", 138, 30, 100, 30, 100, 50, 17, {{0, 1, 30, 5}}, {0, 97, 30, 101}},
      {"uneven from left", 139, 100, 40, 30, 12, 50, 4, {{0, 0, 15, 40}, {30, 0, 45, 40}}, {90, 0, 105, 40}},
      {"uneven from right, last slat starts left of 0", 140, 100, 40, 30, 12, 50, 4,
       {{85, 0, 100, 40}, {55, 0, 70, 40}, {25, 0, 40, 40}}, {-5, 0, 10, 40}},
      {"uneven from top", 141, 40, 100, 12, 30, 50, 4, {{0, 0, 40, 15}}, {0, 90, 40, 105}},
      {"uneven from bottom", 142, 40, 100, 12, 30, 50, 4, {{0, 85, 40, 100}}, {0, -5, 40, 10}},
      {"rectangular shred, column by column", 143, 64, 48, 64, 48, 40, 35, {{3, 3, 7, 7}, {3, 13, 7, 17}}, {63, 43, 67, 47}},
      {"bars then slats from left", 146, 100, 60, 30, 18, 50, 11,
       {{0, -5, 100, -1}, {0, 4, 100, 8}, {0, 13, 100, 17}, {0, 22, 100, 26}, {0, 31, 100, 35},
        {0, 40, 100, 44}, {0, 49, 100, 53}, {0, 0, 15, 60}},
       {90, 0, 105, 60}},
      {"bars then slats from right", 147, 100, 60, 30, 18, 50, 11, {{0, -5, 100, -1}}, {-5, 0, 10, 60}},
      {"bars then slats from up", 148, 60, 100, 18, 30, 50, 11,
       {{-5, 0, -1, 100}, {4, 0, 8, 100}, {13, 0, 17, 100}, {22, 0, 26, 100}, {31, 0, 35, 100},
        {40, 0, 44, 100}, {49, 0, 53, 100}, {0, 0, 60, 15}},
       {0, 90, 60, 105}},
      {"bars then slats from bottom", 149, 60, 100, 18, 30, 50, 11, {{-5, 0, -1, 100}}, {0, -5, 60, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TRect> rects = Rects(c.Style, c.W, c.H, c.X, c.Y, c.Progress);
    // Must stop the test on a wrong count, since the lines below index the list and call back() on
    // it.
    ASSERT_EQ(rects.size(), c.Count);
    for (std::size_t i = 0; i < c.Head.size(); ++i) EXPECT_EQ(rects[i], c.Head[i]) << "rectangle " << i;
    EXPECT_EQ(rects.back(), c.Last);
  }
}

TEST(Blinds, ZeroPeriodShowsNothingAtAll) {
  struct Case {
    const char* Name;
    int Style, W, H, X, Y;
  } cases[] = {
      {"139 X = 0", 139, 40, 30, 0, 0},   {"140 X = 0", 140, 40, 30, 0, 0},
      {"141 Y = 0", 141, 30, 40, 0, 0},   {"142 Y = 0", 142, 30, 40, 0, 0},
      {"146 lower than 20", 146, 64, 19, 64, 19}, {"147 lower than 20", 147, 64, 19, 64, 19},
      {"146 X = 0", 146, 64, 48, 0, 0},   {"148 narrower than 20", 148, 19, 64, 19, 64},
      {"149 narrower than 20", 149, 19, 64, 19, 64}, {"148 Y = 0", 148, 64, 48, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts as true so that the false expected below can only come from the call.
    bool shows = true;
    EXPECT_TRUE(Rects(c.Style, c.W, c.H, c.X, c.Y, 99, &shows).empty());
    EXPECT_FALSE(shows);
    TRevealFrame f(c.W, c.H);
    // DrawAt is handed X and Y directly, which lets an extent of 0 meet progress 99. The frame
    // must then stay old although the effect is nearly over.
    f.DrawAt(EffectTable[c.Style].Proc, c.X, c.Y, 99);
    EXPECT_TRUE(f.Shows(test::TMask(std::size_t(c.W) * c.H, 0), c.Name));
  }
}

// One step of progress takes this small frame from all old to all new, with no partly open frame
// between.
TEST(Blinds, NarrowBlindOpensInOneStepAtHalfway) {
  TRevealFrame f(30, 20);
  f.Draw(137, 49);
  EXPECT_TRUE(f.Shows(test::TMask(30 * 20, 0), "p49"));
  f.Draw(137, 50);
  EXPECT_TRUE(f.Shows(test::TMask(30 * 20, 1), "p50"));
}

// Progress above 0 need not show anything yet: at these values the shapes still cover no pixel of
// the frame.
TEST(Blinds, SmallProgressShowsOnlyTheOldPicture) {
  struct Case {
    int Style, W, H, Progress;
  } cases[] = {{137, 64, 48, 24}, {138, 64, 48, 1}, {143, 64, 48, 9}, {146, 64, 48, 1}, {148, 64, 48, 1},
               {153, 64, 48, 3}, {164, 64, 48, 4}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    f.Draw(c.Style, c.Progress);
    EXPECT_TRUE(f.Shows(test::TMask(std::size_t(c.W) * c.H, 0), test::CaseName(c.Style, c.W, c.H, c.Progress)));
  }
}

// Frames against masks filled rectangle by rectangle, or shape by shape.
TEST(Blinds, FrameIsNewPictureInsideTheShapes) {
  test::ForEachFrame({{1, 1}, {1, 13}, {13, 1}, {7, 5}, {23, 41}, {41, 23}, {64, 48}, {100, 60}},
                     [](TRevealFrame& f, int x, int y, int p) {
                       const int w = f.W(), h = f.H();
                       for (int style : RectStyles) {
                         f.Draw(style, p);
                         // The mask is filled from BlindRects itself, so a wrong rectangle would
                         // pass here. A failed ASSERT leaves only the lambda, that is, this one
                         // frame.
                         ASSERT_TRUE(f.Shows(test::RectsMask(Rects(style, w, h, x, y, p), w, h),
                                             test::CaseName(style, w, h, p)));
                       }
                       // Circles can overlap near the end, so each is rasterised alone and joined
                       // with OR; a pixel counts as new if any circle holds it.
                       test::TMask circles(std::size_t(w) * h, 0);
                       for (const TRect& b : ShredCircles(w, h, p))
                         test::CombineMask(
                             circles, test::RegionMask(*CreateEllipticRgn(b.Left, b.Top, b.Right, b.Bottom), w, h), RGN_OR);
                       f.Draw(153, p);
                       ASSERT_TRUE(f.Shows(circles, test::CaseName(153, w, h, p)));
                       f.Draw(164, p);
                       ASSERT_TRUE(f.Shows(test::ClipMask(DiamondShredClip(w, h, p), w, h), test::CaseName(164, w, h, p)));
                     });
}

// The grids are built from one shape repeated; on large pictures with many
// cells they still match the shapes made and united one by one.
TEST(Blinds, LargeShredGridsMatchShapeByShape) {
  for (test::TFrameSize c : {test::TFrameSize{640, 480}, test::TFrameSize{997, 613}})
    for (int p : {37, 73, 99}) {
      TRevealFrame f(c.W, c.H);
      test::TMask circles(std::size_t(c.W) * c.H, 0);
      // The slow way on purpose of comparison: one elliptic region per cell, united pixel by
      // pixel, independent of how the effect repeats its shape.
      for (const TRect& b : ShredCircles(c.W, c.H, p))
        test::CombineMask(circles, test::RegionMask(*CreateEllipticRgn(b.Left, b.Top, b.Right, b.Bottom), c.W, c.H),
                          RGN_OR);
      f.Draw(153, p);
      EXPECT_TRUE(f.Shows(circles, test::CaseName(153, c.W, c.H, p)));
      f.Draw(164, p);
      EXPECT_TRUE(f.Shows(test::ClipMask(DiamondShredClip(c.W, c.H, p), c.W, c.H), test::CaseName(164, c.W, c.H, p)));
    }
}

TEST(Blinds, ShredShapeSizes) {
  // s = 48 div 10 + 1 = 5: radius 3s/2 and half-diagonal 2s near the end.
  std::vector<TRect> circles = ShredCircles(64, 48, 99);
  // Cells are 2s = 10 wide, giving 7 columns and 5 rows. The first centre is (5, 5) and the radius
  // 7, hence -2 to 12; the next circle is 10 lower, so the list runs down each column first.
  ASSERT_EQ(circles.size(), 35u);
  EXPECT_EQ(circles[0], (TRect{-2, -2, 12, 12}));
  EXPECT_EQ(circles[1], (TRect{-2, 8, 12, 22}));
  TPolygonClip diamonds = DiamondShredClip(64, 48, 50);
  ASSERT_EQ(diamonds.Polygons.size(), 35u);
  // At progress 50 the half-diagonal is half of 2s, 5, so the corners lie 5 from the centre (5,
  // 5): left, top, right, bottom.
  EXPECT_EQ(diamonds.Polygons[0], (std::vector<int>{0, 5, 5, 0, 10, 5, 5, 10}));
  EXPECT_EQ(diamonds.Mode, RGN_OR);
  // The diamonds are added to an empty clip. Starting from the whole frame, OR would show
  // everything at once.
  EXPECT_FALSE(diamonds.StartWithFrame);
}

// Against the platform's coverage where only the first shape reaches.
TEST(Blinds, ShredShapesMatchReference) {
  TRevealFrame diamonds(90, 90);  // s = 10, d = 1 at Progress 5
  diamonds.Draw(164, 5);
  EXPECT_TRUE(test::MatchesReference(diamonds, test::ReferenceMask("poly_diamond_small"), 20, 20));
  TRevealFrame circles(64, 64);  // s = 7, r = 10 at Progress 95
  circles.Draw(153, 95);
  // The first circle is centred on 7 and the next on 21 with radius 10, so the second begins at
  // 11; below that only the first one reaches.
  EXPECT_TRUE(test::MatchesReference(circles, test::ReferenceMask("ellipse_style153"), 11, 11));
}

}  // namespace
}  // namespace fadrix
