// Block transfers against a per-pixel oracle over many seeded random calls:
// clipped by complex regions, mirrored, reaching outside both surfaces,
// within one surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/RowKernels.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

struct TCall {
  bool Stretch, SameSurface;
  int X, Y, W, H, Sx, Sy, Sw, Sh;
  TPoint DstOrg, SrcOrg;
  std::vector<TRect> Clip;  // device coordinates; empty = no clip
};

std::string Describe(const TCall& c) {
  std::ostringstream s;
  s << (c.Stretch ? "StretchBlt" : "BitBlt") << (c.SameSurface ? " (one surface)" : "") << "(" << c.X << ", "
    << c.Y << ", " << c.W << ", " << c.H << ", src " << c.Sx << ", " << c.Sy;
  if (c.Stretch) s << ", " << c.Sw << ", " << c.Sh;
  s << ") origins (" << c.DstOrg.x << ", " << c.DstOrg.y << ") (" << c.SrcOrg.x << ", " << c.SrcOrg.y
    << ") clip {";
  for (const TRect& r : c.Clip) s << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
  s << "}";
  return s.str();
}

// Source pixel of destination index i (device) along one axis, -1 for none:
// the block's own walk, then the source surface's limits.
int SourceIndex(TAxis axis, int dstOrigin, int len, int srcOrigin, int srcLen, int srcSize, int i) {
  int left = len < 0 ? dstOrigin + len + 1 : dstOrigin;
  int k = i - left;
  if (k < 0 || k >= std::abs(len)) return -1;
  int v;
  StretchAxisMap(axis, srcLen, len, k, std::span<int>(&v, 1));
  int sleft = srcLen < 0 ? srcOrigin + srcLen + 1 : srcOrigin;
  v += sleft;
  return v >= 0 && v < srcSize ? v : -1;
}

void RunOracle(const TCall& c, TBitmap& dst, TBitmap& srcBitmap) {
  TBitmap& src = c.SameSurface ? dst : srcBitmap;
  // The oracle reads the source as it stood before the call.
  TBitmap before, expected;
  before.Assign(src);
  expected.Assign(dst);
  const TPoint srcOrg = c.SameSurface ? c.DstOrg : c.SrcOrg;
  TRegion clip(std::span<const TRect>(c.Clip));
  int sw = c.Stretch ? c.Sw : c.W, sh = c.Stretch ? c.Sh : c.H;
  const bool draws = c.W != 0 && c.H != 0 && sw != 0 && sh != 0;  // a zero size draws nothing
  for (int y = 0; y < dst.Height() && draws; ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      if (!c.Clip.empty() && !clip.Contains(x, y)) continue;
      int sx = SourceIndex(TAxis::Columns, c.X + c.DstOrg.x, c.W, c.Sx + srcOrg.x, sw, src.Width(), x);
      int sy = SourceIndex(TAxis::Rows, c.Y + c.DstOrg.y, c.H, c.Sy + srcOrg.y, sh, src.Height(), y);
      if (sx >= 0 && sy >= 0) expected.SetPixel(x, y, before.Pixel(sx, sy));
    }

  HDC d = dst.Canvas().Handle();
  HDC s = src.Canvas().Handle();
  SetStretchBltMode(d, COLORONCOLOR);
  if (!c.Clip.empty()) SelectClipRgn(d, &clip);
  SetViewportOrgEx(d, c.DstOrg.x, c.DstOrg.y, nullptr);
  if (!c.SameSurface) SetViewportOrgEx(s, c.SrcOrg.x, c.SrcOrg.y, nullptr);
  if (c.Stretch)
    StretchBlt(d, c.X, c.Y, c.W, c.H, s, c.Sx, c.Sy, c.Sw, c.Sh, SRCCOPY);
  else
    BitBlt(d, c.X, c.Y, c.W, c.H, s, c.Sx, c.Sy, SRCCOPY);
  SelectClipRgn(d, nullptr);
  SetViewportOrgEx(d, 0, 0, nullptr);
  SetViewportOrgEx(s, 0, 0, nullptr);
  ASSERT_TRUE(test::BitmapsEqual(dst, expected, "transfer-oracle")) << Describe(c);
}

TEST(TransferOracle, RandomCallsMatchThePerPixelRule) {
  std::mt19937 rng(424242);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 600; ++round) {
    TCall c{};
    c.Stretch = round % 3 != 0;
    c.SameSurface = round % 4 == 1;
    int dw = in(1, 40), dh = in(1, 30);
    TBitmap dst(dw, dh), src(in(1, 40), in(1, 30));
    test::FillNoise(dst, std::uint32_t(round));
    test::FillNoise(src, std::uint32_t(round + 100000));
    TBitmap& s = c.SameSurface ? dst : src;
    c.X = in(-20, dw + 5);
    c.Y = in(-15, dh + 5);
    c.W = in(-50, 50);
    c.H = in(-40, 40);
    if (round % 17 == 0) c.W *= 40;  // a magnified few pixels
    c.Sx = in(-5, s.Width() + 2);
    c.Sy = in(-5, s.Height() + 2);
    c.Sw = in(-30, 30);
    c.Sh = in(-25, 25);
    if (round % 5 == 0) c.DstOrg = {in(-10, 10), in(-10, 10)};
    if (round % 7 == 0 && !c.SameSurface) c.SrcOrg = {in(-10, 10), in(-10, 10)};
    if (round % 2 == 0)
      for (int k = in(1, 6); k > 0; --k) {
        int l = in(-5, dw), t = in(-5, dh);
        c.Clip.push_back({l, t, l + in(0, 20), t + in(0, 15)});
      }
    RunOracle(c, dst, src);
    if (HasFatalFailure()) return;
  }
}

// Within one surface every direction of a copy, clipped to a region of
// several bands and several rectangles a band, reads before it writes.
TEST(TransferOracle, OneSurfaceCopiesEveryDirectionThroughComplexClips) {
  const std::vector<TRect> comb = {{0, 0, 5, 30}, {8, 0, 12, 30}, {15, 3, 40, 9}, {2, 12, 38, 14},
                                   {20, 16, 25, 30}, {30, 18, 40, 28}};
  for (int ox = -3; ox <= 3; ++ox)
    for (int oy = -3; oy <= 3; ++oy)
      for (bool stretch : {false, true}) {
        TCall c{};
        c.Stretch = stretch;
        c.SameSurface = true;
        c.X = 2 + ox;
        c.Y = 1 + oy;
        c.W = c.Sw = 34;
        c.H = c.Sh = 27;
        c.Sx = 2;
        c.Sy = 1;
        if (stretch) c.Sw = 33;  // a real stretch: reads scattered, copy first
        c.Clip = comb;
        TBitmap dst(40, 30), unused(1, 1);
        test::FillNoise(dst, std::uint32_t(ox * 31 + oy));
        RunOracle(c, dst, unused);
        if (HasFatalFailure()) return;
      }
}

// Within one surface a window magnified about the frame's centre, as Pixelate
// draws it: rows above the centre read rows further down, rows below it rows
// further up. Every column mode (1:1, mirrored, gathered, runs of one source
// column), off-centre windows too, with and without a clip of several bands.
TEST(TransferOracle, OneSurfaceMagnificationsAboutTheCentre) {
  const std::vector<TRect> comb = {{0, 0, 5, 30}, {8, 0, 12, 30}, {15, 3, 40, 9}, {2, 12, 38, 14},
                                   {20, 16, 25, 30}, {30, 18, 40, 28}};
  struct Case {
    const char* Name;
    int X, W, Sx, Sw;  // columns
    int Y, H, Sy, Sh;  // rows
  };
  const Case cases[] = {
      {"columns 1:1", 0, 40, 0, 40, -10, 50, 5, 20},
      {"columns mirrored", 39, -40, 0, 40, -10, 50, 5, 20},
      {"columns doubled", -10, 60, 5, 30, -10, 50, 5, 20},
      {"columns ten times", -30, 100, 15, 10, -24, 78, 12, 6},
      {"one pixel over all", -40, 120, 19, 1, -30, 90, 14, 2},
      {"off centre", -6, 52, 3, 34, -3, 37, 2, 26},
      {"rows mirrored: read from a copy", -10, 60, 5, 30, 39, -50, 5, 20},
      {"rows about row 13", -10, 60, 5, 30, -20, 50, 0, 20},
  };
  for (const Case& k : cases)
    for (bool clipped : {false, true}) {
      SCOPED_TRACE(k.Name);
      TCall c{};
      c.Stretch = c.SameSurface = true;
      c.X = k.X, c.W = k.W, c.Sx = k.Sx, c.Sw = k.Sw;
      c.Y = k.Y, c.H = k.H, c.Sy = k.Sy, c.Sh = k.Sh;
      if (clipped) c.Clip = comb;
      TBitmap dst(40, 30), unused(1, 1);
      test::FillNoise(dst, 77);
      RunOracle(c, dst, unused);
      if (HasFatalFailure()) return;
    }
}

// Coordinates near the ends of int neither overflow nor reach outside.
TEST(TransferOracle, ExtremeCoordinates) {
  const int big = 2147483647, small = -2147483647 - 1;
  TBitmap src(2, 2), dst(8, 6);
  test::FillNoise(src, 5);
  test::FillSolid(dst, 0x01020304);
  HDC d = dst.Canvas().Handle(), s = src.Canvas().Handle();
  SetStretchBltMode(d, COLORONCOLOR);
  EXPECT_TRUE(BitBlt(d, big - 5, 0, big, 10, s, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(d, small, small, big, big, s, small, small, SRCCOPY));
  EXPECT_TRUE(StretchBlt(d, big, big, -5, -5, s, 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(StretchBlt(d, small, 0, big, 6, s, 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(StretchBlt(d, 0, 0, 8, 6, s, small, small, big, big, SRCCOPY));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), 0x01020304u) << x << ", " << y;
  // Two pixels stretched over two billion: the surface sits where the second
  // source pixel begins.
  EXPECT_TRUE(StretchBlt(d, -1000000000, -1000000000, 2000000000, 2000000000, s, 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), src.Pixel(1, 1)) << x << ", " << y;
  // The most negative sizes make a block of 2^31 pixels from (0, 0). Rows
  // are mirrored: the surface is the far end of the walk, the last source
  // row. Columns are mirrored on both sides, so unmirrored: the first column.
  test::FillSolid(dst, 0x01020304);
  EXPECT_TRUE(StretchBlt(d, big, big, small, small, s, 1, 0, -2, 2, SRCCOPY));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.Pixel(x, y), src.Pixel(0, 1)) << x << ", " << y;
}

}  // namespace
}  // namespace fadrix
