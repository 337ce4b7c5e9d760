#include "effects/CurvedReveals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "effects/RevealFrame.h"

namespace fadrix {
namespace {

using test::TMask;
using test::TRevealFrame;

// Each style's region, written out from its geometry.
HRGN ExpectedRegion(int Style, int W, int H, int X, int Y) {
  switch (Style) {
    case 58: return CreateRoundRectRgn(-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W);
    case 59: return CreateRoundRectRgn(W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W);
    case 69: return CreateRoundRectRgn(0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H);
    case 70: return CreateRoundRectRgn(0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H);
    case 80: return CreateRoundRectRgn(-W, -H, 3 * X / 2, 3 * Y / 2, 2 * W, 2 * H);
    case 81: return CreateRoundRectRgn(W - 3 * X / 2, -H, 2 * W, 3 * Y / 2, 2 * W, 2 * H);
    case 82: return CreateRoundRectRgn(-W, H - 3 * Y / 2, 3 * X / 2, 2 * H, 2 * W, 2 * H);
    case 83: return CreateRoundRectRgn(W - 3 * X / 2, H - 3 * Y / 2, 2 * W, 2 * H, 2 * W, 2 * H);
    case 84:
      return CreateRoundRectRgn(W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y, 9 * X / 5, 9 * Y / 5);
    case 85: {
      HRGN hole = CreateRoundRectRgn(X - W / 2, Y - H / 2, 3 * (W / 2) - X, 3 * (H / 2) - Y,
                                     9 * (W - X) / 5, 9 * (H - Y) / 5);
      HRGN full = CreateRectRgn(0, 0, W, H);
      full->Combine(*hole, RGN_DIFF);
      return full;
    }
  }
  return nullptr;
}

constexpr int CurvedStyles[] = {58, 59, 69, 70, 80, 81, 82, 83, 84, 85};

TEST(CurvedReveals, EachStyleShowsItsRoundedRegion) {
  struct Case {
    int W, H;
  } cases[] = {{64, 48}, {400, 300}, {37, 91}, {1, 1}, {1, 17}, {23, 1}, {7, 5}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    for (int style : CurvedStyles)
      for (int p : {1, 13, 37, 50, 64, 99}) {
        std::string name = test::CaseName(style, c.W, c.H, p);
        TPoint e = EffectExtents(c.W, c.H, p);
        f.Draw(style, p);
        HRGN rgn = ExpectedRegion(style, c.W, c.H, e.x, e.y);
        ASSERT_TRUE(f.Shows(test::RegionMask(*rgn, c.W, c.H), name));
      }
  }
}

// Nothing is revealed before the reach has left the starting edge. (Style 85
// on a picture of a few pixels is the exception: there its hole, one column
// and row short and shifted by the odd half, leaves a corner pixel or, one
// pixel wide, is empty from the start.)
TEST(CurvedReveals, NothingNewAtZeroReach) {
  struct Case {
    int W, H;
  } cases[] = {{640, 480}, {480, 640}, {31, 17}, {16, 9}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    for (int style : CurvedStyles) {
      f.DrawAt(EffectTable[style].Proc, 0, 0, 1);
      EXPECT_TRUE(f.ShowsOldOnly(test::CaseName(style, c.W, c.H, 0)));
    }
  }
}

TEST(CurvedReveals, LeftFrontIsHalfAnEllipseTwiceAsFastAsX) {
  TRevealFrame f(400, 300);
  f.DrawAt(CurvedRevealFromLeft, 100, 75, 25);
  // Tip at 2X = 200 on the middle row, nothing yet on the top and bottom rows.
  EXPECT_TRUE(f.IsNew(0, 150));
  EXPECT_TRUE(f.IsNew(197, 150));
  EXPECT_FALSE(f.IsNew(200, 150));
  for (int x = 0; x < 400; ++x) {
    EXPECT_FALSE(f.IsNew(x, 0)) << x;
    EXPECT_FALSE(f.IsNew(x, 299)) << x;
  }
  // The front is convex: each row reaches no further than the middle one.
  TMask m = f.NewPixels();
  auto reach = [&](int y) {
    int n = 0;
    while (n < 400 && m[std::size_t(y) * 400 + n]) ++n;
    return n;
  };
  for (int y = 1; y < 150; ++y) EXPECT_LE(reach(y), reach(y + 1)) << y;
  for (int y = 150; y < 298; ++y) EXPECT_GE(reach(y), reach(y + 1)) << y;
}

TEST(CurvedReveals, OutFromCentreCoversAllAtFullReach) {
  for (auto [w, h] : {std::pair{640, 480}, {480, 640}, {64, 48}, {101, 37}}) {
    TRevealFrame f(w, h);
    f.DrawAt(EllipticRevealOutFromCentre, w, h, 99);
    EXPECT_TRUE(f.Shows(TMask(std::size_t(w) * h, 1), "style84_full_" + std::to_string(w)));
  }
}

TEST(CurvedReveals, InToCentreOpensAtTheCorners) {
  const int w = 640, h = 480;
  TRevealFrame f(w, h);
  int first = 0;
  for (int p = 1; p < 100 && !first; ++p) {
    TPoint e = EffectExtents(w, h, p);
    f.DrawAt(EllipticRevealInToCentre, e.x, e.y, p);
    TMask m = f.NewPixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (m[std::size_t(y) * w + x]) {
          first = p;
          int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
          ASSERT_TRUE(dx < w / 8 && dy < h / 8) << "p " << p << " opens at " << x << "," << y;
        }
  }
  EXPECT_GT(first, 1);
  TPoint e = EffectExtents(w, h, 40);
  f.DrawAt(EllipticRevealInToCentre, e.x, e.y, 40);
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_TRUE(f.IsNew(x, y));
  EXPECT_FALSE(f.IsNew(w / 2, h / 2));
}

// The platform's own pixels for some of these shapes at 64 x 48.
TEST(CurvedReveals, MatchesReferenceShapes) {
  struct Case {
    const char* file;
    TEffectProc proc;
    int X, Y;
  } cases[] = {
      {"rrect_style58", CurvedRevealFromLeft, 20, 15},
      {"rrect_style69", CurvedRevealFromTop, 20, 15},
      {"rrect_style80", CurvedRevealFromTopLeft, 32, 24},
      {"rrect_style84", EllipticRevealOutFromCentre, 20, 15},
      {"rrect_style84_full", EllipticRevealOutFromCentre, 64, 48},
  };
  for (const Case& c : cases) {
    TMask ref = test::ReadFileBytes(test::DataPath(std::string("gdi/") + c.file + ".mask"));
    ASSERT_EQ(ref.size(), 64u * 48u) << c.file;
    TRevealFrame f(64, 48);
    f.DrawAt(c.proc, c.X, c.Y, 50);
    EXPECT_TRUE(f.Shows(ref, c.file));
  }
}

}  // namespace
}  // namespace fadrix
