// Push, squeeze and slide-out frames against a per-pixel model of where each
// pixel comes from. The old frame moves inside Display with overlapping
// blocks, so a transfer that reads pixels it has already overwritten shows up
// as a difference here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/PushSqueeze.h"
#include "platform/RowKernels.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

enum TKind { kPush, kSqueeze, kSlideOut };

struct Case {
  int style;
  TKind kind;
  char axis;     // 'x': moves by X along columns, 'y': by Y along rows
  bool forward;  // old picture leaves toward the right or bottom
};

constexpr Case kCases[] = {
    {129, kPush, 'x', true},      {130, kPush, 'x', false},     {131, kSqueeze, 'x', true},
    {132, kSqueeze, 'x', false},  {133, kPush, 'y', true},      {134, kPush, 'y', false},
    {135, kSqueeze, 'y', true},   {136, kSqueeze, 'y', false},  {173, kSlideOut, 'x', true},
    {174, kSlideOut, 'x', false}, {175, kSlideOut, 'y', true},  {176, kSlideOut, 'y', false},
};

// Where the pixel at position t (0 .. L-1) along the moving axis comes from,
// with E the extent reached: from the new picture or the old one, and at
// which position along the same axis.
struct TSource {
  bool fromNew;
  int t;
};

TSource SourceOf(const Case& c, int t, int L, int E, const std::vector<int>& squeeze) {
  if (c.forward) {
    // New strip on [0, E), old picture on [E, L).
    if (t < E) return {true, c.kind == kSlideOut ? t : t + L - E};
    return {false, c.kind == kSqueeze ? squeeze[t - E] : t - E};
  }
  // Old picture on [0, L - E), new strip on [L - E, L).
  if (t >= L - E) return {true, c.kind == kSlideOut ? t : t - (L - E)};
  return {false, c.kind == kSqueeze ? squeeze[t] : t + E};
}

void ExpectedFrame(const Case& c, const TBitmap& oldPic, const TBitmap& newPic, int X, int Y,
                   TBitmap& out) {
  int W = oldPic.Width(), H = oldPic.Height();
  int L = c.axis == 'x' ? W : H, E = c.axis == 'x' ? X : Y;
  std::vector<int> squeeze(std::size_t(L - E));
  if (c.kind == kSqueeze && L > E) StretchAxisMap(test::AxisOf(c.axis), L, L - E, 0, squeeze);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TSource s = SourceOf(c, c.axis == 'x' ? x : y, L, E, squeeze);
      int sx = c.axis == 'x' ? s.t : x, sy = c.axis == 'x' ? y : s.t;
      out.SetPixel(x, y, (s.fromNew ? newPic : oldPic).Pixel(sx, sy));
    }
}

class PushSqueezeFrames : public ::testing::TestWithParam<TPoint> {};

TEST_P(PushSqueezeFrames, EveryProgressMatchesTheModel) {
  int W = GetParam().x, H = GetParam().y;
  TBitmap oldPic(W, H), newPic(W, H), display(W, H), expected(W, H);
  test::FillNoise(oldPic, 1);
  test::FillNoise(newPic, 2);
  for (const Case& c : kCases) {
    for (int p = 1; p <= 99; ++p) {
      TPoint e = EffectExtents(W, H, p);
      display.Assign(oldPic);
      SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
      EffectTable[c.style].Proc(display, newPic, W, H, e.x, e.y, p);
      ExpectedFrame(c, oldPic, newPic, e.x, e.y, expected);
      std::string name = "push" + std::to_string(c.style) + "_" + std::to_string(W) + "x" +
                         std::to_string(H) + "_p" + std::to_string(p);
      auto same = test::BitmapsEqual(display, expected, name);
      EXPECT_TRUE(same);
      if (!same) break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PushSqueezeFrames,
                         ::testing::Values(TPoint{1, 1}, TPoint{1, 9}, TPoint{9, 1}, TPoint{7, 5},
                                           TPoint{5, 8}, TPoint{41, 23}, TPoint{24, 61},
                                           TPoint{160, 120}),
                         test::SizeName);

// The ends of the range the caller can hand over: nothing moves at extent 0,
// the new picture fills the frame at the full extent.
TEST(PushSqueeze, ExtentEndsGiveOneWholePicture) {
  const int W = 12, H = 7;
  TBitmap oldPic(W, H), newPic(W, H), display(W, H);
  test::FillNoise(oldPic, 3);
  test::FillNoise(newPic, 4);
  struct End {
    int x, y;
    const TBitmap& expected;
  } ends[] = {{0, 0, oldPic}, {W, H, newPic}};
  for (const End& end : ends)
    for (const Case& c : kCases) {
      display.Assign(oldPic);
      SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
      EffectTable[c.style].Proc(display, newPic, W, H, end.x, end.y, 50);
      EXPECT_TRUE(test::BitmapsEqual(display, end.expected,
                                     "push_end" + std::to_string(end.x) + "_" + std::to_string(c.style)));
    }
}

}  // namespace
}  // namespace fadrix
