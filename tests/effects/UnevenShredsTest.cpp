/*
 * Checks shreds of uneven length by drawing them from a known seed and replaying the same draws in
 * a small model. Replay yields one length per strip, horizontal strips first, and StripsCover
 * turns the lengths into covered pixels, while other tests compare the raw rectangles in order.
 * The generator is shared, so a test reads the seed the effect left before Replay resets it; equal
 * seeds at the end show that both made the same number of draws.
 */
#include "effects/UnevenShreds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/RevealFrame.h"

namespace fadrix {
namespace {

using test::RectsOf;
using test::TRevealFrame;

// The added 1 keeps strips at least one pixel thick, so the loops that step by it end: 640 x 480
// gives 3, and sides below 200 give 1.
int Thickness(int W, int H) { return std::min(W, H) / 200 + 1; }

// The strip lengths a frame draws, replayed from the seed it started with:
// one per horizontal strip top to bottom, then one per vertical strip left
// to right.
struct TLengths {
  std::vector<int> horz, vert;
};

TLengths Replay(std::uint32_t seed, int HorzLen, int VertLen, int W, int H, int HorzMode,
                int VertMode) {
  TLengths l;
  SetRandSeed(seed);
  int e = Thickness(W, H);
  if (HorzMode) {
    // Lengths run from HorzLen - s to HorzLen + s - 1; for W = 640 and a reach of 100 that is 36
    // to 163. At a small reach they can be negative. At full reach s is 0, so no strip falls
    // short, yet Random(0) still has to be called to keep the seeds in step.
    int s = HorzLen < W ? W / 10 : 0;
    for (int y = 0; y < H; y += e) l.horz.push_back(HorzLen - s + Random(2 * s));
  }
  // Continues the sequence the horizontal strips left, so this block must stay second.
  if (VertMode) {
    int s = VertLen < H ? H / 10 : 0;
    for (int x = 0; x < W; x += e) l.vert.push_back(VertLen - s + Random(2 * s));
  }
  return l;
}

// Whether a strip of length r in the given mode covers position `along` of
// a side Extent long ("far" is the right or bottom edge).
bool LengthCovers(int along, int r, int Extent, int Mode) {
  // Two-way strips give each side half of r in whole numbers, so a length of 5 covers 4 positions.
  // A negative r covers nothing in any mode.
  int mid = Extent / 2, h = r / 2;
  switch (Mode) {
    case 1: return along >= Extent - r;
    case 2: return along < r;
    case 3: return along >= mid - h && along < mid + h;
    // Every mode other than 1 to 3 grows from both edges, as the case with mode 9 below expects.
    default: return along >= Extent - h || along < h;
  }
}

// Strips start every e and are e + (Extent mod e) thick, so a position may
// lie in two of them.
bool StripsCover(int along, int across, const std::vector<int>& lengths, int Extent, int AcrossExtent,
                 int e, int Mode) {
  if (!Mode) return false;
  // The remainder is added to every strip, not just the last: a side of 640 with e = 3 gives
  // strips 4 thick that start every 3.
  int thick = e + AcrossExtent % e;
  // Starts at the earliest strip that could reach `across`. For 10 with e = 3 and thickness 4 that
  // is strip 2, covering 6 to 9, which misses; strip 3, covering 9 to 12, holds it.
  for (int k = std::max(0, (across - thick) / e); k * e <= across && k < int(lengths.size()); ++k)
    if (across < k * e + thick && LengthCovers(along, lengths[k], Extent, Mode)) return true;
  return false;
}

struct TShredStyle {
  int style;
  bool horz, vert;  // reach X (Y) or 0
  int horzMode, vertMode;
};

constexpr TShredStyle ShredStyles[] = {
    {65, true, false, 1, 0},  {66, true, false, 2, 0},  {67, true, false, 3, 0},
    {68, true, false, 4, 0},  {76, false, true, 0, 1},  {77, false, true, 0, 2},
    {78, false, true, 0, 3},  {79, false, true, 0, 4},  {100, true, true, 1, 1},
    {101, true, true, 1, 2},  {102, true, true, 2, 1},  {103, true, true, 2, 2},
    {104, true, true, 1, 3},  {105, true, true, 2, 3},  {106, true, true, 3, 1},
    {107, true, true, 3, 2},  {108, true, true, 3, 3},  {109, true, true, 4, 4},
};

TEST(UnevenShreds, EveryStyleShowsItsShreds) {
  struct Case {
    int W, H;
  } cases[] = {{640, 480}, {480, 640}, {401, 203}, {250, 250}, {1, 1}, {1, 9}, {9, 1}, {7, 4}};
  const std::uint32_t seed = 0x1234567u;
  for (const Case& c : cases) {
    TRevealFrame f(c.W, c.H);
    const int e = Thickness(c.W, c.H);
    for (const TShredStyle& s : ShredStyles)
      for (int p : {1, 30, 50, 90, 99}) {
        TPoint ext = EffectExtents(c.W, c.H, p);
        // A style that grows along one axis gets a reach of 0 for the other, whose mode is 0 and
        // so draws nothing.
        int hl = s.horz ? ext.x : 0, vl = s.vert ? ext.y : 0;
        SetRandSeed(seed);
        f.Draw(s.style, p);
        std::uint32_t after = RandSeed();
        TLengths l = Replay(seed, hl, vl, c.W, c.H, s.horzMode, s.vertMode);
        std::string name = test::CaseName(s.style, c.W, c.H, p);
        ASSERT_EQ(after, RandSeed()) << name << ": one draw per strip";
        ASSERT_TRUE(f.Shows(f.MaskOf([&](int x, int y) {
          // A pixel is new if strips of either direction cover it; the second call swaps x with y
          // and W with H.
          return StripsCover(x, y, l.horz, c.W, c.H, e, s.horzMode) ||
                 StripsCover(y, x, l.vert, c.H, c.W, e, s.vertMode);
        }), name));
      }
  }
}

// The rectangles come in the order of the draws, two per strip where a strip
// grows two ways.
TEST(UnevenShreds, RectanglesFollowTheDraws) {
  struct Case {
    int hl, vl, w, h, hm, vm;
  } cases[] = {{30, 0, 100, 50, 1, 0}, {30, 0, 100, 50, 2, 0}, {30, 0, 100, 50, 3, 0},
               {30, 0, 100, 50, 4, 0}, {0, 7, 100, 50, 0, 1}, {0, 7, 100, 50, 0, 2},
               {0, 7, 100, 50, 0, 3}, {0, 7, 100, 50, 0, 9}, {3, 4, 9, 7, 3, 4}};
  for (const Case& c : cases) {
    const std::uint32_t seed = 777;
    SetRandSeed(seed);
    TComplexRegion acc;
    AddUnevenShredRects(acc, c.hl, c.vl, c.w, c.h, c.hm, c.vm);
    TLengths l = Replay(seed, c.hl, c.vl, c.w, c.h, c.hm, c.vm);
    std::vector<TRect> want;
    const int e = Thickness(c.w, c.h), mw = c.w / 2, mh = c.h / 2;
    for (std::size_t k = 0; k < l.horz.size(); ++k) {
      // The same thickness rule as in StripsCover: a height of 50 with e = 1 leaves no remainder.
      // In the last case, 9 x 7, the spread is 0 too, as 9 / 10 is 0 in whole numbers.
      int t = int(k) * e, b = t + e + c.h % e, r = l.horz[k], h = r / 2;
      if (c.hm == 1) want.push_back({c.w - r, t, c.w, b});
      else if (c.hm == 2) want.push_back({0, t, r, b});
      else if (c.hm == 3) want.insert(want.end(), {{mw - h, t, mw, b}, {mw, t, mw + h, b}});
      else want.insert(want.end(), {{c.w - h, t, c.w, b}, {0, t, h, b}});
    }
    for (std::size_t k = 0; k < l.vert.size(); ++k) {
      int lft = int(k) * e, rgt = lft + e + c.w % e, r = l.vert[k], h = r / 2;
      if (c.vm == 1) want.push_back({lft, c.h - r, rgt, c.h});
      else if (c.vm == 2) want.push_back({lft, 0, rgt, r});
      else if (c.vm == 3) want.insert(want.end(), {{lft, mh - h, rgt, mh}, {lft, mh, rgt, mh + h}});
      else want.insert(want.end(), {{lft, c.h - h, rgt, c.h}, {lft, 0, rgt, h}});
    }
    EXPECT_EQ(RectsOf(acc), want) << c.hm << "/" << c.vm;
  }
}

TEST(UnevenShreds, StripsAt640x480) {
  SetRandSeed(99);
  TComplexRegion acc;
  AddUnevenShredRects(acc, 100, 200, 640, 480, 1, 2);
  std::vector<TRect> rects = RectsOf(acc);
  ASSERT_EQ(rects.size(), 160u + 214u);  // e = 3: 480 / 3 rows, ceil(640 / 3) columns
  for (int k = 0; k < 160; ++k) {
    const TRect& r = rects[k];
    EXPECT_EQ(r.Top, 3 * k);
    EXPECT_EQ(r.Bottom, 3 * k + 3);  // 480 mod 3 = 0: no overlap
    EXPECT_EQ(r.Right, 640);
    // The smallest draw, 0, gives 100 - 64 = 36 and the largest, 127, gives 163.
    EXPECT_GE(640 - r.Left, 100 - 64);  // spread W / 10
    EXPECT_LE(640 - r.Left, 100 + 63);
  }
  for (int k = 0; k < 214; ++k) {
    // Vertical strips follow all 160 horizontal ones in the list.
    const TRect& r = rects[160 + k];
    EXPECT_EQ(r.Left, 3 * k);
    EXPECT_EQ(r.Right, 3 * k + 4);  // 640 mod 3 = 1: one column of overlap
    EXPECT_EQ(r.Top, 0);
    EXPECT_GE(r.Bottom, 200 - 48);  // spread H / 10
    EXPECT_LE(r.Bottom, 200 + 47);
  }
}

TEST(UnevenShreds, FromRightAtZeroReachFraysInsideTheEdge) {
  SetRandSeed(4242);
  TComplexRegion acc;
  AddUnevenShredRects(acc, 0, 0, 640, 480, 1, 0);
  int empty = 0, shown = 0;
  for (const TRect& r : RectsOf(acc)) {
    // A negative length puts Left beyond Right, and such rectangles must come through in the list
    // unchanged for these bounds to hold.
    int len = r.Right - r.Left;
    EXPECT_GE(len, -64);
    EXPECT_LE(len, 63);
    (len <= 0 ? empty : shown)++;
  }
  EXPECT_GT(empty, 0);
  EXPECT_GT(shown, 0);
}

TEST(UnevenShreds, FullReachHasNoSpread) {
  // Halving 101 loses a column. Mode 3 spreads 50 each way from 50 and covers 0 to 99, so column
  // 100 stays old; mode 4 covers 0 to 49 and 51 to 100, so column 50 does.
  struct Case {
    int mode;
    int missingColumn;  // -1: the whole picture
  } cases[] = {{1, -1}, {2, -1}, {3, 100}, {4, 50}};
  const int w = 101, h = 50;  // e = 1, W odd
  for (const Case& c : cases) {
    SetRandSeed(5);
    HRGN rgn = UnevenShredRegion(w, 0, w, h, c.mode, 0);
    std::uint32_t after = RandSeed();
    SetRandSeed(5);
    for (int k = 0; k < h; ++k) Random(0);
    EXPECT_EQ(after, RandSeed()) << "Random(0) is still drawn once per strip";
    TRegion want(TRect{0, 0, w, h});
    if (c.missingColumn >= 0) want.SubtractRect({c.missingColumn, 0, c.missingColumn + 1, h});
    TRegion inside(*rgn);
    inside.IntersectRect({0, 0, w, h});
    EXPECT_EQ(inside, want) << "mode " << c.mode;
  }
}

TEST(UnevenShreds, FramesOfOneProgressDiffer) {
  TRevealFrame f(320, 240);
  f.Draw(108, 40);
  test::TMask first = f.NewPixels();
  // The seed is not set between the two frames, so the second draws on from where the first
  // stopped.
  f.Draw(108, 40);
  EXPECT_NE(first, f.NewPixels());
}

}  // namespace
}  // namespace fadrix
