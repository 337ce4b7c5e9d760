#include "effects/PolygonReveals.h"

#include <gtest/gtest.h>

#include "RevealOracle.h"

namespace fadrix {
namespace {

using test::TRevealFrame;

constexpr int Styles[] = {154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167};

// Masks made polygon by polygon and combined byte by byte: XOR members show
// the frame minus their shapes, and what lies outside the picture counts for
// nothing.
TEST(PolygonReveals, FrameIsNewPictureInsideTheCombinedPolygons) {
  test::ForEachFrame({{1, 1}, {1, 11}, {11, 1}, {2, 3}, {7, 7}, {31, 20}, {20, 31}, {64, 48}, {89, 30}},
                     [](TRevealFrame& f, int x, int y, int p) {
                       for (int style : Styles) {
                         f.Draw(style, p);
                         ASSERT_TRUE(f.Shows(test::ClipMask(PolygonRevealClip(style, f.W(), f.H(), x, y, p), f.W(), f.H()),
                                             test::CaseName(style, f.W(), f.H(), p)));
                       }
                     });
}

TEST(PolygonReveals, CombiningModes) {
  struct Case {
    int Style;
    bool StartWithFrame;
    int Mode;
    std::size_t Count;
  } cases[] = {{154, false, RGN_OR, 1}, {158, false, RGN_OR, 2}, {160, false, RGN_OR, 4}, {161, true, RGN_XOR, 4},
               {162, false, RGN_OR, 1}, {166, true, RGN_XOR, 1}, {167, false, RGN_XOR, 2}};
  for (const Case& c : cases) {
    TPolygonClip clip = PolygonRevealClip(c.Style, 64, 48, 20, 15, 31);
    EXPECT_EQ(clip.StartWithFrame, c.StartWithFrame) << c.Style;
    EXPECT_EQ(clip.Mode, c.Mode) << c.Style;
    EXPECT_EQ(clip.Polygons.size(), c.Count) << c.Style;
  }
}

TEST(PolygonReveals, RevealVCoversThePictureAtFullExtent) {
  for (int style : {154, 155, 156, 157}) {
    TRevealFrame f(64, 48);
    f.DrawAt(EffectTable[style].Proc, 64, 48, 99);
    EXPECT_TRUE(f.Shows(test::TMask(64 * 48, 1), test::CaseName(style, 64, 48, 99)));
  }
}

// The first frames: the new picture only along the diagonals (161), in the
// corners (166) or along the diamond through the edge middles (167).
TEST(PolygonReveals, FirstFramesShowThinShapes) {
  struct Case {
    int Style, Progress;
    std::vector<TPoint> New, Old;
  } cases[] = {
      {161, 1, {{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}, {16, 12}}, {{0, 24}, {63, 24}, {32, 0}, {32, 47}, {16, 24}}},
      {166, 5, {{0, 0}, {63, 0}, {0, 47}, {63, 47}}, {{32, 24}, {0, 24}, {32, 0}, {63, 24}, {32, 47}, {8, 8}}},
      {167, 10, {{0, 24}, {32, 0}, {63, 24}, {32, 47}, {16, 12}}, {{32, 24}, {0, 0}, {63, 47}, {12, 24}}},
  };
  for (const Case& c : cases) {
    TRevealFrame f(64, 48);
    f.Draw(c.Style, c.Progress);
    for (TPoint p : c.New) EXPECT_TRUE(f.IsNew(p.x, p.y)) << c.Style << " at " << p.x << "," << p.y;
    for (TPoint p : c.Old) EXPECT_FALSE(f.IsNew(p.x, p.y)) << c.Style << " at " << p.x << "," << p.y;
  }
}

TEST(PolygonReveals, ZigzagBand) {
  // 64 x 48 at Progress 50: d = 6, a = 4, e = 2 + 12.
  std::vector<int> band = PolygonRevealClip(162, 64, 48, 32, 24, 50).Polygons.at(0);
  ASSERT_EQ(band.size(), 48u);
  EXPECT_EQ(std::vector<int>(band.begin(), band.begin() + 6), (std::vector<int>{0, 14, 6, 6, 12, 14}));
  EXPECT_EQ(std::vector<int>(band.begin() + 22, band.begin() + 28), (std::vector<int>{66, 6, 66, 34, 60, 42}));
  EXPECT_EQ(std::vector<int>(band.end() - 2, band.end()), (std::vector<int>{0, 42}));
  std::vector<int> vertical = PolygonRevealClip(163, 48, 64, 24, 32, 50).Polygons.at(0);
  EXPECT_EQ(std::vector<int>(vertical.begin(), vertical.begin() + 4), (std::vector<int>{14, 0, 6, 6}));
}

// The band ends at 11 * (W div 10): 88 for W = 89, which leaves the last
// column out; from 90 on it reaches past the edge.
TEST(PolygonReveals, ZigzagMissesTheLastColumnOnlyBelowNinety) {
  struct Case {
    int Style, W, H;
    bool LastCovered;
  } cases[] = {{162, 89, 40, false}, {162, 90, 40, true}, {163, 40, 89, false}, {163, 40, 90, true}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    bool seen = false;
    for (int p = 1; p <= 99; ++p) {
      f.Draw(c.Style, p);
      if (c.Style == 162) {
        for (int y = 0; y < c.H; ++y) seen |= f.IsNew(c.W - 1, y);
      } else {
        for (int x = 0; x < c.W; ++x) seen |= f.IsNew(x, c.H - 1);
      }
    }
    EXPECT_EQ(seen, c.LastCovered) << c.Style << " " << c.W << "x" << c.H;
  }
}

TEST(PolygonReveals, BowTieTipsMeet) {
  // Horizontal: tips at X and W - X meet at X = W / 2; vertical: at 2Y = H / 2.
  TPolygonClip h = PolygonRevealClip(158, 64, 48, 32, 24, 50);
  EXPECT_EQ(h.Polygons[0][2], h.Polygons[1][2]);
  TPolygonClip v = PolygonRevealClip(159, 64, 48, 16, 12, 25);
  EXPECT_EQ(v.Polygons[0][3], v.Polygons[1][3]);
}

// The frame XOR a diamond reaching outside on every side, against the
// platform's own result: X = 12, Y = 14 on 64 x 48 give the diamond
// (-20, 24), (32, -10), (84, 24), (32, 58).
TEST(PolygonReveals, DiamondInToCentreMatchesReference) {
  TRevealFrame f(64, 48);
  f.DrawAt(RevealDiamondInToCentre, 12, 14, 19);
  EXPECT_TRUE(test::MatchesReference(f, test::ReferenceMask("combine_xor_diamond_outside"), 64, 48));
}

}  // namespace
}  // namespace fadrix
