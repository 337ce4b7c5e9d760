// Bitmaps and device contexts: layout, rows, handles, state, clip calls,
// viewport origin, fills and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/Bitmap.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

constexpr std::uint32_t kOld = 0x11223344;

TEST(Bitmap, ScanLineOutOfRangeRaisesTheMessage) {
  struct Case {
    int W, H, Row;
  } cases[] = {{4, 3, -1}, {4, 3, 3}, {4, 3, 1000000}, {0, 0, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    TBitmap b(c.W, c.H);
    try {
      b.ScanLine(c.Row);
      ADD_FAILURE() << "row " << c.Row << " of " << c.W << "x" << c.H << " raised nothing";
    } catch (const EFadrixError& e) {
      EXPECT_STREQ(e.what(), "Scan line index out of range");
    }
    const TBitmap& cb = b;
    EXPECT_THROW(cb.ScanLine(c.Row), EFadrixError);
  }
}

TEST(Bitmap, OneBlockBottomRowFirst) {
  TBitmap b(3, 4);
  test::FillPattern(b);
  EXPECT_EQ(b.Stride(), 12);
  EXPECT_EQ(b.ScanLine(3), b.Bits());  // the bottom row starts the block
  for (int r = 0; r + 1 < 4; ++r) EXPECT_EQ(b.ScanLine(r + 1), b.ScanLine(r) - b.Stride());
  // Walking forward from row 2 passes rows 2, 1, 0 without gaps.
  const std::uint8_t* p = b.ScanLine(2);
  for (int r = 2; r >= 0; --r, p += b.Stride()) EXPECT_EQ(std::memcmp(p, b.ScanLine(r), 12), 0);
  // Pixel bytes: blue, green, red, fourth.
  const std::uint8_t* px = b.ScanLine(1) + 4 * 2;
  EXPECT_EQ(px[0], 2);
  EXPECT_EQ(px[1], 1);
  EXPECT_EQ(px[2], 0x80);
  EXPECT_EQ(px[3], 0xA5);
}

TEST(Bitmap, HandleStaysWhileTheSizeStays) {
  TBitmap a(10, 10), b(10, 10);
  EXPECT_NE(a.Handle(), b.Handle());
  std::uint32_t h = a.Handle();
  a.SetSize(10, 10);
  test::FillPattern(a);
  a.Assign(b);
  EXPECT_EQ(a.Handle(), h) << "same size, same handle";
  a.SetWidth(11);
  EXPECT_NE(a.Handle(), h);
  // Distinct across threads creating bitmaps at once.
  std::vector<std::uint32_t> ha(200), hb(200);
  std::thread t1([&] {
    for (auto& v : ha) v = TBitmap(1, 1).Handle();
  });
  std::thread t2([&] {
    for (auto& v : hb) v = TBitmap(1, 1).Handle();
  });
  t1.join();
  t2.join();
  for (std::uint32_t v : ha) EXPECT_EQ(std::count(hb.begin(), hb.end(), v), 0);
}

TEST(Bitmap, ResizeKeepsTheOverlapAndFillsWithTheBrush) {
  TBitmap b(3, 2);
  test::FillPattern(b);
  std::uint32_t kept = b.Pixel(2, 1);
  b.Canvas().Brush.Color = RGB(1, 2, 3);
  b.SetSize(5, 4);
  EXPECT_EQ(b.Pixel(2, 1), kept);
  EXPECT_EQ(b.Pixel(4, 3), 0x00010203u);
  EXPECT_EQ(b.Pixel(3, 0), 0x00010203u);
  // Zero sides either way, and back.
  b.SetSize(0, 4);
  EXPECT_EQ(b.Width(), 0);
  b.SetSize(2, 0);
  b.SetSize(2, 2);
  EXPECT_EQ(b.Pixel(1, 1), 0x00010203u);
  EXPECT_THROW(b.SetSize(-1, 2), EFadrixError);
  EXPECT_EQ(b.Width(), 2);
  // Far more than any machine holds: a clear error, the bitmap unchanged.
  EXPECT_THROW(b.SetSize(2000000000, 2000000000), EFadrixError);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Pixel(1, 1), 0x00010203u);
}

// Frame-sized blocks are kept for the next bitmap of their size: what the
// last one held must never show through, and a bitmap alive keeps its own.
TEST(Bitmap, RecycledBlocksStartAsTheBrush) {
  constexpr int W = 1024, H = 768;  // 3 MB: kept when freed
  const std::uint8_t* freedAt;
  {
    TBitmap used(W, H);
    used.Canvas().Brush.Color = RGB(9, 8, 7);
    used.Canvas().FillRect({0, 0, W, H});
    freedAt = used.Bits();
  }
  TBitmap fresh;
  fresh.Canvas().Brush.Color = RGB(1, 2, 3);
  fresh.SetSize(W, H);
  TBitmap other(W, H);
  EXPECT_NE(fresh.Bits(), other.Bits());
  const bool reused = fresh.Bits() == freedAt || other.Bits() == freedAt;
  EXPECT_TRUE(reused) << "a freed frame-sized block was not taken again";
  for (const TPoint p : {TPoint{0, 0}, TPoint{W - 1, H - 1}, TPoint{W / 2, H / 3}}) {
    EXPECT_EQ(fresh.Pixel(p.x, p.y), 0x00010203u);
    EXPECT_EQ(other.Pixel(p.x, p.y), 0x00FFFFFFu);
  }
}

// A shareable bitmap's pixels are the bytes of its memory file, from the
// first: what a window system mapping the file reads. A resize keeps the
// overlap, and an Assign of the same size moves a private block there while
// the handle stays.
TEST(Bitmap, ShareablePixelsLiveInTheirMemoryFile) {
#if defined(__linux__)
  auto fileHolds = [](const TBitmap& b) {
    const auto block = b.SharedBlock();
    if (!block) return testing::AssertionFailure() << "no memory file";
    const std::size_t bytes = std::size_t(b.Width()) * b.Height() * 4;
    if (block->Size < bytes) return testing::AssertionFailure() << "file of " << block->Size << " bytes";
    std::vector<std::uint8_t> read(bytes);
    if (pread(block->Fd, read.data(), bytes, 0) != ssize_t(bytes)) return testing::AssertionFailure() << "unreadable";
    if (std::memcmp(read.data(), b.Bits(), bytes) != 0) return testing::AssertionFailure() << "other bytes";
    return testing::AssertionSuccess();
  };
  TBitmap plain(40, 30);
  EXPECT_FALSE(plain.SharedBlock());

  TBitmap b;
  b.SetShareable(true);
  b.SetSize(40, 30);
  test::FillPattern(b);
  ASSERT_TRUE(fileHolds(b));
  const auto first = b.SharedBlock()->Serial;
  const std::uint32_t corner = b.Pixel(39, 0);
  b.SetSize(41, 30);
  EXPECT_TRUE(fileHolds(b));
  EXPECT_EQ(b.Pixel(39, 0), corner);
  EXPECT_NE(b.SharedBlock()->Serial, first);

  // Asked for after the pixels were made.
  TBitmap late(40, 30);
  late.SetShareable(true);
  EXPECT_FALSE(late.SharedBlock());
  const std::uint32_t handle = late.Handle();
  TBitmap source(40, 30);
  test::FillPattern(source);
  late.Assign(source);
  EXPECT_TRUE(fileHolds(late));
  EXPECT_TRUE(test::BitmapsEqual(late, source, "assigned"));
  EXPECT_EQ(late.Handle(), handle);

  late.SetShareable(false);
  late.SetSize(20, 10);
  EXPECT_FALSE(late.SharedBlock());

  // A freed block is taken again, file and all, and starts as the brush.
  std::uint64_t freed;
  {
    TBitmap used;
    used.SetShareable(true);
    used.SetSize(300, 200);
    used.Canvas().Brush.Color = RGB(9, 8, 7);
    used.Canvas().FillRect({0, 0, 300, 200});
    freed = used.SharedBlock()->Serial;
  }
  TBitmap again;
  again.SetShareable(true);
  again.Canvas().Brush.Color = RGB(1, 2, 3);
  again.SetSize(300, 200);
  ASSERT_TRUE(again.SharedBlock());
  EXPECT_EQ(again.SharedBlock()->Serial, freed);
  EXPECT_TRUE(fileHolds(again));
  EXPECT_EQ(again.Pixel(299, 199), 0x00010203u);
#else
  GTEST_SKIP() << "no memory files here";
#endif
}

TEST(Bitmap, TinySurfacesTakeTransfers) {
  struct Case {
    int W, H;
  } cases[] = {{1, 1}, {1, 7}, {7, 1}};
  for (const Case& c : cases) {
    TBitmap src(c.W, c.H), dst(c.W, c.H);
    test::FillPattern(src);
    test::FillSolid(dst, kOld);
    EXPECT_TRUE(BitBlt(dst.Canvas().Handle(), 0, 0, c.W, c.H, src.Canvas().Handle(), 0, 0, SRCCOPY));
    EXPECT_TRUE(test::BitmapsEqual(dst, src, "tiny-bitblt"));
    // Everything into one pixel and one pixel over everything.
    SetStretchBltMode(dst.Canvas().Handle(), COLORONCOLOR);
    StretchBlt(dst.Canvas().Handle(), 0, 0, 1, 1, src.Canvas().Handle(), 0, 0, c.W, c.H, SRCCOPY);
    StretchBlt(dst.Canvas().Handle(), 0, 0, c.W, c.H, dst.Canvas().Handle(), 0, 0, 1, 1, SRCCOPY);
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) ASSERT_EQ(dst.Pixel(x, y), dst.Pixel(0, 0));
  }
}

// The state a DC carries, saved and restored as a whole.
TEST(DeviceContext, SaveAndRestore) {
  TBitmap b(20, 10);
  HDC dc = b.Canvas().Handle();
  SetStretchBltMode(dc, HALFTONE);
  int level1 = SaveDC(dc);
  EXPECT_EQ(level1, 1);
  IntersectClipRect(dc, 2, 2, 8, 8);
  SetViewportOrgEx(dc, 3, 4, nullptr);
  SetStretchBltMode(dc, COLORONCOLOR);
  int level2 = SaveDC(dc);
  EXPECT_EQ(level2, 2);
  ExcludeClipRect(dc, 0, 0, 100, 100);
  EXPECT_TRUE(RestoreDC(dc, -1));  // back to level 2's state
  TRect box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (TRect{-1, -2, 5, 4}));  // (2, 2, 8, 8) seen through origin (3, 4)
  EXPECT_TRUE(RestoreDC(dc, level1));
  EXPECT_EQ(dc->ClipRegion(), nullptr);
  EXPECT_EQ(dc->ViewportOrg(), (TPoint{0, 0}));
  EXPECT_EQ(GetStretchBltMode(dc), HALFTONE);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "no level left";
  EXPECT_FALSE(RestoreDC(dc, -1));
  {
    TDCStateSaver saver(dc);
    SelectClipRgn(dc, CreateRectRgn(0, 0, 1, 1));
  }
  EXPECT_EQ(dc->ClipRegion(), nullptr);
}

// The viewport origin moves every call's logical coordinates.
TEST(DeviceContext, ViewportOriginAppliesToEveryCall) {
  TBitmap dst(16, 12), src(16, 12);
  test::FillPattern(src);
  HDC d = dst.Canvas().Handle(), s = src.Canvas().Handle();
  test::FillSolid(dst, kOld);
  SetViewportOrgEx(d, 5, 3, nullptr);
  SetViewportOrgEx(s, -2, 1, nullptr);
  BitBlt(d, 0, 0, 2, 2, s, 4, 4, SRCCOPY);  // device (5, 3) <- source (2, 5)
  EXPECT_EQ(dst.Pixel(5, 3), src.Pixel(2, 5));
  EXPECT_EQ(dst.Pixel(6, 4), src.Pixel(3, 6));
  EXPECT_EQ(dst.Pixel(4, 3), kOld);
  FillRect(d, {-5, -3, -4, -2}, clRed);  // device (0, 0)
  EXPECT_EQ(dst.Pixel(0, 0), 0x00FF0000u);
  EXPECT_EQ(ExcludeClipRect(d, 0, 0, 1, 1), COMPLEXREGION);  // device (5, 3)
  EXPECT_FALSE(RectVisible(d, {0, 0, 1, 1}));
  EXPECT_TRUE(RectVisible(d, {0, 0, 2, 1}));
  TRect box;
  GetClipBox(d, &box);
  EXPECT_EQ(box, (TRect{-5, -3, 11, 9}));
  IntersectClipRect(d, 1, 0, 3, 2);  // device (6, 3, 8, 5)
  FillRect(d, {-5, -3, 11, 9}, clWhite);
  EXPECT_EQ(dst.Pixel(6, 3), 0x00FFFFFFu);
  EXPECT_NE(dst.Pixel(5, 3), 0x00FFFFFFu);
  SetStretchBltMode(d, COLORONCOLOR);
  SelectClipRgn(d, nullptr);
  StretchBlt(d, -5, -3, 2, 2, s, 2, -1, 1, 1, SRCCOPY);  // device (0..1, 0..1) <- source (0, 0)
  EXPECT_EQ(dst.Pixel(1, 1), src.Pixel(0, 0));
}

TEST(DeviceContext, ClipCallsOnAnUnclippedSurface) {
  TBitmap b(10, 8);
  HDC dc = b.Canvas().Handle();
  TRect box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (TRect{0, 0, 10, 8}));
  EXPECT_TRUE(RectVisible(dc, {9, 7, 20, 20}));
  EXPECT_FALSE(RectVisible(dc, {10, 0, 20, 8}));
  EXPECT_FALSE(RectVisible(dc, {-5, -5, 0, 0}));
  EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 10, 8), NULLREGION);
  EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
  EXPECT_EQ(box, (TRect{}));
  EXPECT_FALSE(RectVisible(dc, {0, 0, 10, 8}));
  // A clip selected larger than the surface is cut to it.
  EXPECT_EQ(SelectClipRgn(dc, CreateRectRgn(-100, -100, 100, 100)), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (TRect{0, 0, 10, 8}));
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(dc->ClipRegion(), nullptr);
  // An inverted rectangle is normalised.
  EXPECT_EQ(IntersectClipRect(dc, 6, 5, 2, 1), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (TRect{2, 1, 6, 5}));
  // The DC's own clip handed back stays as it is.
  EXPECT_EQ(SelectClipRgn(dc, dc->ClipRegion()), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(box, (TRect{2, 1, 6, 5}));
}

TEST(Canvas, FillRectClearsTheFourthByte) {
  TBitmap b(4, 4);
  test::FillSolid(b, 0xFFFFFFFF);
  b.Canvas().Brush.Color = clBtnFace;
  b.Canvas().FillRect({1, 1, 3, 3});
  EXPECT_EQ(b.Pixel(1, 1), 0x00F0F0F0u);
  EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(FillRect(b.Canvas().Handle(), {3, 3, 1, 1}, clRed)) << "inverted: nothing, no failure";
  EXPECT_EQ(b.Pixel(2, 2), 0x00F0F0F0u);
}

TEST(Canvas, InsideFramePenKeepsTheFrameInside) {
  struct Case {
    int PenWidth;
    TBrushStyle Brush;
  } cases[] = {{1, bsClear}, {3, bsClear}, {3, bsSolid}, {10, bsSolid}};
  for (const Case& c : cases) {
    TBitmap b(20, 16);
    test::FillSolid(b, kOld);
    TCanvas& cv = b.Canvas();
    cv.Pen = {pmCopy, clRed, c.PenWidth, psInsideFrame};
    cv.Brush = {clLime, c.Brush};
    cv.Rectangle(2, 3, 18, 13);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        bool inBox = x >= 2 && x < 18 && y >= 3 && y < 13;
        bool inFrame = inBox && (x < 2 + c.PenWidth || x >= 18 - c.PenWidth || y < 3 + c.PenWidth ||
                                 y >= 13 - c.PenWidth);
        std::uint32_t want = !inBox ? kOld : inFrame ? 0x00FF0000u : c.Brush == bsSolid ? 0x0000FF00u : kOld;
        ASSERT_EQ(b.Pixel(x, y), want) << "pen " << c.PenWidth << " at " << x << ", " << y;
      }
  }
}

TEST(Canvas, DrawAndStretchDrawPlaceWholeBitmaps) {
  TBitmap pic(4, 3), dst(12, 9);
  test::FillPattern(pic);
  test::FillSolid(dst, kOld);
  dst.Canvas().Draw(5, 2, pic);
  EXPECT_EQ(dst.Pixel(5, 2), pic.Pixel(0, 0));
  EXPECT_EQ(dst.Pixel(8, 4), pic.Pixel(3, 2));
  EXPECT_EQ(dst.Pixel(9, 4), kOld);
  SetStretchBltMode(dst.Canvas().Handle(), COLORONCOLOR);
  dst.Canvas().StretchDraw({0, 0, 12, 9}, pic);
  EXPECT_EQ(dst.Pixel(11, 8), pic.Pixel(3, 2));
  EXPECT_EQ(dst.Pixel(0, 0), pic.Pixel(0, 0));
}

// The canvas of a const bitmap reads only: its DC is a transfer source and
// nothing draws through it.
template <typename B>
concept DrawsThroughItsCanvas = requires(B& b) {
  FillRect(b.Canvas().Handle(), TRect{}, clBlack);
  b.Canvas().FillRect(TRect{});
};
template <typename B>
concept ServesAsASource = requires(B& b, TBitmap& d) {
  BitBlt(d.Canvas().Handle(), 0, 0, 1, 1, b.Canvas().Handle(), 0, 0, SRCCOPY);
  StretchBlt(d.Canvas().Handle(), 0, 0, 1, 1, b.Canvas().Handle(), 0, 0, 1, 1, SRCCOPY);
  TCanvasLock(b.Canvas());
};
static_assert(DrawsThroughItsCanvas<TBitmap> && ServesAsASource<TBitmap>);
static_assert(!DrawsThroughItsCanvas<const TBitmap> && ServesAsASource<const TBitmap>);

// Two threads draw at once into their own bitmaps from one shared source,
// with their own regions: the layer shares no mutable state between them
// (run under ThreadSanitizer to see it).
TEST(Threads, IndependentDrawingSharesNothing) {
  TBitmap src(97, 61);
  test::FillPattern(src);
  auto draw = [&](TBitmap& dst, int seed) {
    HDC d = dst.Canvas().Handle();
    SetStretchBltMode(d, COLORONCOLOR);
    for (int i = 0; i < 200; ++i) {
      int k = (i * 7 + seed) % 23;
      HRGN clip = CreateEllipticRgn(k, k / 2, 80 - k, 60 - k / 3);
      std::vector<TRect> strips;
      for (int s = 0; s < 20; ++s) strips.push_back({s * 5, 0, s * 5 + 3 + k % 3, 40 + s});
      TRegion bars(strips);
      CombineRgn(clip.get(), clip.get(), &bars, RGN_XOR);
      SelectClipRgn(d, clip.get());
      StretchBlt(d, -k, -k, 120 + k, 90 - k, src.Canvas().Handle(), k, 1, 40 + k, 30, SRCCOPY);
      BitBlt(d, 3, 2, 50, 40, d, 0, 0, SRCCOPY);
      StretchBlt(d, 60, 40, -50, -30, d, 10, 10, 20, 15, SRCCOPY);
      SelectClipRgn(d, nullptr);
    }
  };
  TBitmap a(90, 70), b(90, 70), alone(90, 70);
  for (TBitmap* bmp : {&a, &b, &alone}) test::FillSolid(*bmp, kOld);
  std::thread t1([&] { draw(a, 1); });
  std::thread t2([&] { draw(b, 1); });
  t1.join();
  t2.join();
  draw(alone, 1);
  EXPECT_TRUE(test::BitmapsEqual(a, alone, "thread-a"));
  EXPECT_TRUE(test::BitmapsEqual(b, alone, "thread-b"));
}

}  // namespace
}  // namespace fadrix
