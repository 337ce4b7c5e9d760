/*
 * Replays the random draws behind the speckled edges and the random squares, and compares the
 * result with what the effects made. A test seeds the shared generator, lets the effect draw, then
 * sets the same seed again and builds the expected rectangles from its own arithmetic. Both sides
 * use one global generator, so the model must call Random in the same order and with the same
 * bounds, and the effect's final seed must be read before the replay overwrites it. The squares
 * differ in that their draws hang on the picture's handle, which makes a cell's place in the order
 * fixed for that picture.
 */
#include "effects/Speckle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/RevealFrame.h"

namespace fadrix {
namespace {

using test::PaintRects;
using test::RectsOf;
using test::TMask;
using test::TRevealFrame;

struct TFringeNumbers {
  int D, s, t, n, m;
};

// The floor of 2 on s keeps t at 1 or more, so the band loop that steps by t always advances. An
// Extent of 200 with a shorter Len gives D = 20, s = 2, t = 1, n = 10 and m = 60 / 8 = 7. Once Len
// reaches Extent, D and n are 0 and no specks follow.
TFringeNumbers Fringe(int Extent, int Len) {
  TFringeNumbers f;
  f.D = Len < Extent ? Extent / 10 : 0;
  f.s = std::max(f.D / 20, 2);
  f.t = f.s / 2;
  f.n = f.D / f.s;
  f.m = 3 * f.D / (4 * f.s);
  return f;
}

// One direction of speckling, worked out along `Extent` (the side the solid
// area grows along) for bands across `Across`; `place` turns (from, to along,
// band start, band end) into a rectangle of the picture.
template <typename Place>
void SpeckleSide(std::vector<TRect>& out, int Len, int Extent, int Across, bool fromFar,
                 Place place) {
  TFringeNumbers f = Fringe(Extent, Len);
  // Bands start every t but are s thick, so neighbours overlap: with s = 3 and t = 1 a row can lie
  // in three bands. The last ones may run past Across.
  for (int band = 0; band < Across; band += f.t) {
    // Positions measured from the growing edge: the solid part is [0, Len),
    // speck i is [Len + (i - 1) s, Len + i s).
    auto add = [&](int from, int to) {
      // Growth from the far edge mirrors the range: [0, 100) along 640 becomes [540, 640).
      if (fromFar) out.push_back(place(Extent - to, Extent - from, band, band + f.s));
      else out.push_back(place(from, to, band, band + f.s));
    };
    // The solid part takes no draw and is added even at Len 0, as an empty rectangle.
    add(0, Len);
    // Outermost speck first. The bound passed to Random is the speck's own number, so reversing
    // the loop would give other specks from the same seed.
    for (int i = f.n; i >= 1; --i) {
      // Drawn for hidden specks too, which keeps the count at n per band. A speck up to m shows
      // with chance 2 in i, one beyond it with 1 in i, so the fringe thins outwards.
      int r = Random(i);
      if (i <= f.m ? r <= 1 : r == 0) add(Len + (i - 1) * f.s, Len + i * f.s);
    }
  }
}

// The rectangles a frame makes, replayed from the seed it started with.
std::vector<TRect> ReplaySpeckle(std::uint32_t seed, int HorzLen, int VertLen, int W, int H,
                                 int HorzMode, int VertMode) {
  SetRandSeed(seed);
  std::vector<TRect> out;
  // Mode 1 alone means the far edge; any other nonzero mode grows from the near one, which the
  // case with mode 7 below relies on.
  if (HorzMode)
    SpeckleSide(out, HorzLen, W, H, HorzMode == 1,
                [](int a, int b, int t, int u) { return TRect{a, t, b, u}; });
  // Runs second and carries on from the seed the horizontal side left, so swapping the two sides
  // would change both.
  if (VertMode)
    SpeckleSide(out, VertLen, H, W, VertMode == 1,
                [](int a, int b, int t, int u) { return TRect{t, a, u, b}; });
  return out;
}

struct TSpeckleStyle {
  int style, horzMode, vertMode;
};
constexpr TSpeckleStyle SpeckleStyles[] = {{124, 1, 0}, {125, 2, 0}, {126, 0, 1}, {127, 0, 2}};

TEST(Speckle, EveryStyleShowsItsFringe) {
  struct Case {
    int W, H;
  } cases[] = {{640, 480}, {480, 640}, {333, 95}, {1, 1}, {1, 9}, {9, 1}, {45, 45}};
  const std::uint32_t seed = 0xC0FFEEu;
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    for (const TSpeckleStyle& s : SpeckleStyles)
      for (int p : {1, 10, 50, 90, 99}) {
        TPoint e = EffectExtents(c.W, c.H, p);
        std::string name = test::CaseName(s.style, c.W, c.H, p);
        SetRandSeed(seed);
        f.Draw(s.style, p);
        // Has to be read here, since the replay on the next line sets the seed afresh.
        std::uint32_t after = RandSeed();
        std::vector<TRect> want = ReplaySpeckle(seed, e.x, e.y, c.W, c.H, s.horzMode, s.vertMode);
        ASSERT_EQ(after, RandSeed()) << name << ": n draws per band";
        ASSERT_TRUE(f.Shows(PaintRects(want, c.W, c.H), name));
      }
  }
}

// Compares the rectangles themselves and their order, which a pixel mask would hide because bands
// overlap.
TEST(Speckle, RectanglesFollowTheDraws) {
  struct Case {
    int hl, vl, w, h, hm, vm;
  } cases[] = {{100, 0, 640, 480, 1, 0}, {37, 0, 200, 50, 7, 0}, {0, 20, 90, 300, 0, 1},
               {0, 20, 90, 300, 0, 2},   {5, 6, 60, 70, 1, 2},   {0, 0, 640, 480, 1, 0}};
  for (const Case& c : cases) {
    SetRandSeed(31337);
    TComplexRegion acc;
    AddSpeckleRects(acc, c.hl, c.vl, c.w, c.h, c.hm, c.vm);
    EXPECT_EQ(RectsOf(acc), ReplaySpeckle(31337, c.hl, c.vl, c.w, c.h, c.hm, c.vm))
        << c.hl << "," << c.vl << " " << c.w << "x" << c.h << " modes " << c.hm << "/" << c.vm;
  }
}

TEST(Speckle, FromRightAt640x480) {
  // D = 64, s = 3, t = 1, n = 21, m = 16.
  EXPECT_EQ(Fringe(640, 100).n, 21);
  EXPECT_EQ(Fringe(640, 100).m, 16);
  SetRandSeed(2024);
  TComplexRegion acc;
  AddSpeckleRects(acc, 100, 0, 640, 480, 1, 0);
  std::uint32_t after = RandSeed();
  SetRandSeed(2024);
  // The bound does not affect how far the generator moves, so Random(1) can stand for each draw;
  // 480 x 21 is 10080 of them.
  for (int k = 0; k < 480 * 21; ++k) Random(1);
  EXPECT_EQ(after, RandSeed()) << "21 draws in each of 480 bands";

  std::vector<TRect> rects = RectsOf(acc);
  // Starts at -1 so that the check made on meeting the first solid rectangle has no band to look
  // at and returns.
  int band = -1;
  std::vector<TRect> specks;
  auto checkBand = [&] {
    if (band < 0) return;
    // Specks 2 and 1 always stay and come last.
    ASSERT_GE(specks.size(), 2u) << band;
    EXPECT_EQ(specks[specks.size() - 2], (TRect{534, band, 537, band + 3}));
    EXPECT_EQ(specks.back(), (TRect{537, band, 540, band + 3}));
    for (const TRect& r : specks) {
      EXPECT_EQ((540 - r.Left) % 3, 0);
      EXPECT_GE(r.Left, 540 - 3 * 21);
    }
  };
  for (const TRect& r : rects) {
    // Only a solid part touches column 640, as specks end at 540 or before; it therefore marks the
    // start of a band.
    if (r.Right == 640) {
      checkBand();
      ++band;
      specks.clear();
      EXPECT_EQ(r, (TRect{540, band, 640, band + 3}));
    } else {
      specks.push_back(r);
    }
  }
  // No solid rectangle follows the last band, so it needs its own check.
  checkBand();
  EXPECT_EQ(band, 479);
}

// With a reach of 0 the fringe is still D = 64 wide: 21 specks of 3 columns, so nothing may show
// left of column 577.
TEST(Speckle, ZeroReachStillScattersSpecks) {
  TRevealFrame f(640, 480);
  f.DrawAt(SpeckleAppearFromRight, 0, 0, 1);
  TMask m = f.NewPixels();
  int shown = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (!m[std::size_t(y) * 640 + x]) continue;
      ++shown;
      EXPECT_GE(x, 640 - 63);
    }
  EXPECT_GT(shown, 0);
}

TEST(Speckle, FullReachIsSolidWithoutDraws) {
  for (const TSpeckleStyle& s : SpeckleStyles) {
    const int w = 30, h = 20;
    SetRandSeed(8);
    HRGN rgn = SpeckleRegion(w, h, w, h, s.horzMode, s.vertMode);
    EXPECT_EQ(RandSeed(), 8u) << s.style;
    TRegion inside(*rgn);
    // Bands are 2 thick and start on every row or column, so the last one overruns the picture and
    // is cut off before comparing.
    inside.IntersectRect({0, 0, w, h});
    EXPECT_EQ(inside, TRegion(TRect{0, 0, w, h})) << s.style;
  }
}

// Random squares: cells of side 2c, c = min(W, H) / 50 + 1, drawn column by
// column from a seed taken from the picture.
std::vector<int> CellDraws(std::uint32_t handle, int W, int H) {
  // One draw per cell whatever the progress, so the list depends only on handle and size. For 640
  // x 480 the side is 2 * (480 / 50 + 1) = 20.
  SetRandSeed(handle);
  int side = 2 * (std::min(W, H) / 50 + 1);
  std::vector<int> r;
  for (int x = 0; x < W; x += side)
    for (int y = 0; y < H; y += side) r.push_back(Random(100));
  return r;
}

TMask SquaresMask(std::uint32_t handle, int W, int H, int Progress) {
  std::vector<int> r = CellDraws(handle, W, H);
  int side = 2 * (std::min(W, H) / 50 + 1);
  std::vector<TRect> cells;
  std::size_t k = 0;
  // The index k must advance for hidden cells too, in the same column order as CellDraws. A cell
  // that drew 30 shows from progress 31 on, which is why cells never switch off.
  for (int x = 0; x < W; x += side)
    for (int y = 0; y < H; y += side)
      if (r[k++] < Progress) cells.push_back({x, y, x + side, y + side});
  return PaintRects(cells, W, H);
}

TEST(RandomSquares, CellsSwitchOnAndStayOn) {
  struct Case {
    int W, H;
    std::uint32_t handle;
  } cases[] = {{640, 480, 0x0A050001u}, {480, 640, 77u}, {97, 13, 0xFFFFFFFFu}, {1, 1, 3u},
               {1, 9, 12u},             {9, 1, 5u}};
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    f.Image.SetHandle(c.handle);
    TMask before(std::size_t(c.W) * c.H, 0);
    for (int p = 1; p < 100; p += 7) {
      SetRandSeed(0x5EED);
      f.Draw(128, p);
      std::string name = test::CaseName(128, c.W, c.H, p);
      ASSERT_EQ(RandSeed(), 0x5EEDu) << name << ": the seed is put back";
      TMask now = f.NewPixels();
      ASSERT_TRUE(f.Shows(SquaresMask(c.handle, c.W, c.H, p), name));
      for (std::size_t i = 0; i < now.size(); ++i) ASSERT_GE(now[i], before[i]) << name;
      before = now;
    }
  }
}

TEST(RandomSquares, At640x480) {
  EXPECT_EQ(CellDraws(1, 640, 480).size(), 32u * 24u);  // c = 10, cells 20 x 20
  TRevealFrame f(640, 480);
  f.Image.SetHandle(0xBEEF);
  f.Draw(128, 50);
  TMask m = f.NewPixels();
  long shown = std::count(m.begin(), m.end(), 1);
  // With 768 cells the share on has a standard deviation near 0.018, so 0.06 is a little over
  // three of them; the fixed handle makes the outcome repeatable.
  EXPECT_NEAR(double(shown) / m.size(), 0.5, 0.06);
  // Another picture, another order.
  f.Image.SetHandle(0xBEF0);
  f.Draw(128, 50);
  EXPECT_NE(f.NewPixels(), m);
}

TEST(RandomSquares, NoCellOnDrawsNothing) {
  // A 4 x 4 picture has four 2 x 2 cells; find a picture whose draws are all
  // at least 1, so nothing shows at progress 1.
  std::uint32_t handle = 1;
  // Four draws all miss 0 about 96 times in 100, so the search ends after a few handles.
  for (;; ++handle) {
    std::vector<int> r = CellDraws(handle, 4, 4);
    if (std::all_of(r.begin(), r.end(), [](int v) { return v >= 1; })) break;
  }
  TRevealFrame f(4, 4);
  f.Image.SetHandle(handle);
  f.Draw(128, 1);
  EXPECT_TRUE(f.ShowsOldOnly("style128_no_cell"));
  EXPECT_EQ(f.Display.Canvas().Handle()->ClipRegion(), nullptr);
}

}  // namespace
}  // namespace fadrix
