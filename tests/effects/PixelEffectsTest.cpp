// Pixel effects: the blend, Pixelate's window and frames, and the random
// effects against the process-wide generator drawn pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/PixelEffects.h"
#include "platform/RowKernels.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

std::uint32_t Byte(std::uint32_t pixel, int i) { return (pixel >> (8 * i)) & 0xFF; }

// Byte i of q moved toward p with weight k.
std::uint32_t Moved(std::uint32_t q, std::uint32_t p, int i, int k) {
  int a = int(Byte(q, i)), b = int(Byte(p, i)), d = (b - a) * k;
  return std::uint32_t(a + (d >= 0 ? d / 256 : -((-d + 255) / 256)));
}

std::uint32_t MovedPixel(std::uint32_t q, std::uint32_t p, const TChannelWeights& k) {
  std::uint32_t out = q & 0xFF000000u;
  for (int i = 0; i < 3; ++i) out |= Moved(q, p, i, k[i]) << (8 * i);
  return out;
}

std::string SizeName(const char* what, int W, int H, int p) {
  return std::string(what) + "_" + std::to_string(W) + "x" + std::to_string(H) + "_p" + std::to_string(p);
}

// Old and new picture of one size, and a frame run through a style.
struct TFrames {
  TBitmap Old, New, Display, Expected;
  TFrames(int W, int H, std::uint32_t newHandle = 0)
      : Old(W, H), New(W, H), Display(W, H), Expected(W, H) {
    test::FillNoise(Old, std::uint32_t(W * 7 + H));
    test::FillNoise(New, std::uint32_t(H * 13 + W + 1));
    if (newHandle) New.SetHandle(newHandle);
  }
  void Run(int style, int p) {
    Display.Assign(Old);
    SetStretchBltMode(Display.Canvas().Handle(), COLORONCOLOR);
    TPoint e = EffectExtents(Old.Width(), Old.Height(), p);
    EffectTable[style].Proc(Display, New, Old.Width(), Old.Height(), e.x, e.y, p);
  }
};

constexpr TPoint kSizes[] = {{1, 1}, {1, 6}, {6, 1}, {3, 2}, {7, 9}, {13, 5}, {40, 30}, {29, 57}};

// ---------------------------------------------------------------- BlendRect

TEST(BlendRect, BlendsOnlyTheBlockInsideBothBitmaps) {
  const int W = 11, H = 9;
  struct Case {
    int percent, left, top, cols, rows;
  } cases[] = {
      {50, 2, 3, 5, 4},   {5, 0, 0, 11, 9},   {95, 8, 6, 10, 10}, {100, -3, -2, 6, 5},
      {37, 10, 8, 2, 2},  {60, 4, 4, 0, 3},   {60, 20, 1, 3, 3},  {1, 1, 1, 9, 7},
  };
  TFrames f(W, H);
  for (const Case& c : cases) {
    const int k = MulDiv(256, c.percent, 100);
    f.Display.Assign(f.Old);
    BlendRect(f.Display, f.New, c.percent, c.left, c.top, c.cols, c.rows);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        bool inside = x >= c.left && x < c.left + c.cols && y >= c.top && y < c.top + c.rows;
        std::uint32_t q = f.Old.Pixel(x, y);
        f.Expected.SetPixel(x, y, inside ? MovedPixel(q, f.New.Pixel(x, y), {k, k, k}) : q);
      }
    EXPECT_TRUE(test::BitmapsEqual(f.Display, f.Expected,
                                   "blendrect_" + std::to_string(c.left) + "_" + std::to_string(c.top)));
  }
}

// ---------------------------------------------------------------- Pixelate

TEST(Pixelate, WindowAt400Wide) {
  struct Case {
    int progress, factor, left, width, destWidth, blend;
  } cases[] = {
      {1, 178, 7, 386, 428, 0},     {10, 164, 66, 268, 664, 0},  {25, 139, 139, 122, 956, 0},
      {40, 114, 182, 36, 1128, 0},  {41, 113, 185, 30, 1140, 5}, {50, 98, 196, 8, 1184, 50},
      {51, 100, 196, 8, 1184, 55},  {59, 113, 185, 30, 1140, 95}, {60, 114, 182, 36, 1128, 0},
      {99, 178, 7, 386, 428, 0},
  };
  const int W = 400, H = 300;
  for (const Case& c : cases) {
    TPoint e = EffectExtents(W, H, c.progress);
    TPixelateWindow w = PixelateWindow(W, H, e.x, e.y, c.progress);
    EXPECT_EQ(w.Factor, c.factor) << c.progress;
    EXPECT_EQ(w.Left, c.left) << c.progress;
    EXPECT_EQ(w.Width, c.width) << c.progress;
    EXPECT_EQ(W + 4 * w.Left, c.destWidth) << c.progress;
    EXPECT_EQ(w.BlendPercent, c.blend) << c.progress;
    // Window and destination share the centre while the window is wider than 2.
    EXPECT_EQ(w.Left + w.Width / 2, W / 2) << c.progress;
  }
}

TEST(Pixelate, WindowNeverBelowTwoPixels) {
  for (int p = 1; p <= 99; ++p) {
    TPoint e = EffectExtents(3, 1, p);
    TPixelateWindow w = PixelateWindow(3, 1, e.x, e.y, p);
    EXPECT_GE(w.Width, 2) << p;
    EXPECT_EQ(w.Height, 2) << p;
  }
}

// Model: blend the window of the old picture by hand where the frame blends,
// then every pixel takes the window pixel the stretch index rule gives it, or
// keeps what it had where that source falls outside the picture.
void ExpectedPixelate(const TBitmap& oldPic, const TBitmap& newPic, int p, TBitmap& out) {
  const int W = oldPic.Width(), H = oldPic.Height();
  TPoint e = EffectExtents(W, H, p);
  TPixelateWindow w = PixelateWindow(W, H, e.x, e.y, p);
  TBitmap before(W, H);
  before.Assign(oldPic);
  const TBitmap* source = p <= 50 ? &oldPic : &newPic;
  if (w.BlendPercent) {
    const int k = MulDiv(256, w.BlendPercent, 100);
    for (int y = std::max(w.Top, 0); y < std::min(w.Top + w.Height, H); ++y)
      for (int x = std::max(w.Left, 0); x < std::min(w.Left + w.Width, W); ++x)
        before.SetPixel(x, y, MovedPixel(oldPic.Pixel(x, y), newPic.Pixel(x, y), {k, k, k}));
    source = &before;
  }
  std::vector<int> cols(static_cast<std::size_t>(W)), rows(static_cast<std::size_t>(H));
  StretchAxisMap(TAxis::Columns, w.Width, W + 4 * w.Left, 2 * w.Left, cols);
  StretchAxisMap(TAxis::Rows, w.Height, H + 4 * w.Top, 2 * w.Top, rows);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int sx = w.Left + cols[std::size_t(x)], sy = w.Top + rows[std::size_t(y)];
      bool inside = sx >= 0 && sx < W && sy >= 0 && sy < H;
      out.SetPixel(x, y, inside ? source->Pixel(sx, sy) : before.Pixel(x, y));
    }
}

TEST(Pixelate, EveryProgressMatchesTheModel) {
  std::vector<TPoint> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.push_back({160, 120});
  sizes.push_back({90, 160});
  for (TPoint s : sizes) {
    TFrames f(s.x, s.y);
    for (int p = 1; p <= 99; ++p) {
      f.Run(168, p);
      ExpectedPixelate(f.Old, f.New, p, f.Expected);
      auto same = test::BitmapsEqual(f.Display, f.Expected, SizeName("pixelate", s.x, s.y, p));
      EXPECT_TRUE(same);
      if (!same) break;
    }
  }
}

TEST(Pixelate, OldUpTo40HalfMixAt50NewFrom60) {
  const int W = 400, H = 300;
  TBitmap oldPic(W, H), newPic(W, H), display(W, H), expected(W, H);
  test::FillSolid(oldPic, 0x22000000);
  test::FillSolid(newPic, 0x33FFFFFF);
  struct Case {
    int progress;
    std::uint32_t pixel;
  } cases[] = {{40, 0x22000000}, {50, 0x227F7F7F}, {60, 0x33FFFFFF}};
  for (const Case& c : cases) {
    display.Assign(oldPic);
    SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
    TPoint e = EffectExtents(W, H, c.progress);
    Pixelate(display, newPic, W, H, e.x, e.y, c.progress);
    test::FillSolid(expected, c.pixel);
    EXPECT_TRUE(test::BitmapsEqual(display, expected, "pixelate_solid_" + std::to_string(c.progress)));
  }
}

// ---------------------------------------------------------------- random effects

// The random effects drawn with the process-wide generator itself, one draw
// at a time in the order each effect takes them.
void ExpectedRandom(int style, const TBitmap& oldPic, const TBitmap& newPic, int p, TBitmap& out) {
  const int W = oldPic.Width(), H = oldPic.Height();
  TRandSeedSaver saver;
  SetRandSeed(newPic.Handle());
  out.Assign(oldPic);
  switch (style) {
    case 169:
      for (int y = H - 1; y >= 0; --y)
        for (int x = 0; x < W; ++x)
          if (Random(100) < p) out.SetPixel(x, y, newPic.Pixel(x, y));
      break;
    case 170:
      for (int y = H - 1; y >= 0; --y)
        if (Random(100) < p)
          for (int x = 0; x < W; ++x) out.SetPixel(x, y, newPic.Pixel(x, y));
      break;
    case 171:
      for (int x = 0; x < W; ++x)
        if (Random(100) < p)
          for (int y = 0; y < H; ++y) out.SetPixel(x, y, newPic.Pixel(x, y));
      break;
  }
}

class RandomSwitches : public ::testing::TestWithParam<int> {};

TEST_P(RandomSwitches, EveryProgressMatchesTheGenerator) {
  const int style = GetParam();
  for (TPoint s : kSizes) {
    TFrames f(s.x, s.y);
    for (int p = 1; p <= 99; ++p) {
      f.Run(style, p);
      ExpectedRandom(style, f.Old, f.New, p, f.Expected);
      auto same = test::BitmapsEqual(f.Display, f.Expected,
                                     SizeName(("random" + std::to_string(style)).c_str(), s.x, s.y, p));
      EXPECT_TRUE(same);
      if (!same) break;
    }
  }
}

// Once switched, a pixel, row or column stays new for the rest of the
// transition, and about p percent are new at p.
TEST_P(RandomSwitches, SwitchedStaysSwitched) {
  const int style = GetParam(), W = 300, H = 200;
  TBitmap oldPic(W, H), newPic(W, H), display(W, H);
  test::FillSolid(oldPic, 0);
  test::FillSolid(newPic, 0xFFFFFFFF);
  std::vector<std::uint8_t> before(std::size_t(W) * H, 0);
  for (int p = 1; p <= 99; ++p) {
    display.Assign(oldPic);
    TPoint e = EffectExtents(W, H, p);
    EffectTable[style].Proc(display, newPic, W, H, e.x, e.y, p);
    int switched = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        std::uint8_t now = display.Pixel(x, y) != 0;
        ASSERT_GE(now, before[std::size_t(y) * W + x]) << "(" << x << ", " << y << ") at " << p;
        before[std::size_t(y) * W + x] = now;
        switched += now;
      }
    if (style == 169) {
      EXPECT_NEAR(100.0 * switched / (W * H), p, 1.5) << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, RandomSwitches, ::testing::Values(169, 170, 171),
                         [](const auto& info) { return "Style" + std::to_string(info.param); });

// The first draw decides the bottom row of the horizontal bars and the left
// column of the vertical ones: new from the first progress above it.
TEST(RandomBars, FirstDrawDecidesBottomRowAndLeftColumn) {
  for (std::uint32_t handle : {0x0A050001u, 0x12345678u, 0xDEADBEEFu, 7u}) {
    SetRandSeed(handle);
    const int first = Random(100);
    TFrames f(5, 4, handle);
    struct Case {
      int style;
      TPoint probe;  // a pixel of the bottom row / left column
    } cases[] = {{170, {2, 3}}, {171, {0, 1}}};
    for (const Case& c : cases)
      for (int p : {first, first + 1}) {
        if (p < 1 || p > 99) continue;
        f.Run(c.style, p);
        const TBitmap& want = p > first ? f.New : f.Old;
        EXPECT_EQ(f.Display.Pixel(c.probe.x, c.probe.y), want.Pixel(c.probe.x, c.probe.y))
            << "style " << c.style << " handle " << handle << " at " << p;
      }
  }
}

// Each of the four leaves the generator where it found it.
TEST(RandomEffects, GeneratorContinuesAsIfTheyHadNotRun) {
  for (int style : {169, 170, 171, 172}) {
    TFrames f(17, 11);
    SetRandSeed(987654321u);
    const int a = Random(1000), b = Random(1000);
    SetRandSeed(987654321u);
    f.Run(style, 57);
    EXPECT_EQ(RandSeed(), 987654321u) << style;
    EXPECT_EQ(Random(1000), a) << style;
    EXPECT_EQ(Random(1000), b) << style;
  }
}

// ---------------------------------------------------------------- Channel Mix

// The channel order the new picture's handle gives: c1, c2, c3.
std::array<int, 3> ChannelOrder(std::uint32_t handle) {
  TRandSeedSaver saver;
  SetRandSeed(handle);
  int c1 = Random(3), c2;
  do {
    c2 = Random(3);
  } while (c2 == c1);
  return {c1, c2, 3 - c1 - c2};
}

TEST(ChannelMix, ChannelsTurnNewOneAfterAnother) {
  // Handles that between them give all six channel orders.
  std::vector<std::uint32_t> handles;
  std::set<std::array<int, 3>> orders;
  for (std::uint32_t h = 1; orders.size() < 6; ++h)
    if (orders.insert(ChannelOrder(h)).second) handles.push_back(h);

  struct Case {
    int progress;
    int newChannels;  // how many of c1, c2, c3 are fully new
    int k;            // weight of the next channel
  } cases[] = {{33, 1, 0}, {66, 2, 0}, {99, 3, 0}, {1, 0, 8}, {17, 0, 132}, {34, 1, 8}, {50, 1, 132}, {80, 2, 109}};
  for (std::uint32_t h : handles) {
    const std::array<int, 3> order = ChannelOrder(h);
    TFrames f(9, 5, h);
    for (const Case& c : cases) {
      f.Run(172, c.progress);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
          std::uint32_t q = f.Old.Pixel(x, y), p = f.New.Pixel(x, y);
          TChannelWeights k{};
          for (int i = 0; i < c.newChannels; ++i) k[order[i]] = 256;
          if (c.newChannels < 3) k[order[c.newChannels]] = c.k;
          ASSERT_EQ(f.Display.Pixel(x, y), MovedPixel(q, p, k))
              << "handle " << h << " at " << c.progress << " pixel (" << x << ", " << y << ")";
        }
    }
  }
}

}  // namespace
}  // namespace fadrix
