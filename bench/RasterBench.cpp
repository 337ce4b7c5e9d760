// Raster layer speed at 1920 x 1080 next to a plain memcpy of one frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Region.h"

namespace fadrix {
namespace {

constexpr int kW = 1920, kH = 1080;

// Only Src is filled; the constructor leaves Dst's pixels as they are, and they then carry over
// from one benchmark to the next.
struct TFrames {
  TBitmap Src{kW, kH}, Dst{kW, kH};
  TFrames() {
    std::uint32_t s = 1;
    for (int y = 0; y < kH; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(Src.ScanLine(y));
      // The sequence runs on from row to row and wraps modulo 2^32, so the picture varies from
      // pixel to pixel yet is the same on every run.
      for (int x = 0; x < kW; ++x) row[x] = s = s * 1664525u + 1013904223u;
    }
    // The mode stays with the device context, so setting it once covers the stretch benchmarks
    // below, which all draw through D().
    SetStretchBltMode(Dst.Canvas().Handle(), COLORONCOLOR);
  }
  HDC D() { return Dst.Canvas().Handle(); }
  HDC S() { return Src.Canvas().Handle(); }
};

TFrames& Frames() {
  static TFrames f;
  return f;
}

void SetBytes(benchmark::State& state) {
  // One iteration counts as a whole frame, 1920 * 1080 * 4 = 8,294,400 bytes, even where a clip or
  // a smaller target writes less. Widening to 64 bits first matters: 259 iterations would already
  // overflow a 32-bit int.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}

void BM_MemcpyFrame(benchmark::State& state) {
  TFrames& f = Frames();
  for (auto _ : state) {
    std::memcpy(f.Dst.Bits(), f.Src.Bits(), std::size_t(kW) * kH * 4);
    // Makes the compiler assume the copied bytes are read, so it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}
BENCHMARK(BM_MemcpyFrame);

void BM_BitBltFrame(benchmark::State& state) {
  TFrames& f = Frames();
  for (auto _ : state) BitBlt(f.D(), 0, 0, kW, kH, f.S(), 0, 0, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_BitBltFrame);

void BM_BitBltSameSurfaceShift(benchmark::State& state) {
  TFrames& f = Frames();
  // Source and target overlap, with the target lower and further right, so a plain forward copy
  // would overwrite pixels before reading them. Taking 7 and 5 off the size keeps both rectangles
  // inside the frame.
  for (auto _ : state) BitBlt(f.D(), 7, 5, kW - 7, kH - 5, f.D(), 0, 0, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_BitBltSameSurfaceShift);

// A clip of many one-row strips (a diamond-like shred).
void BM_BitBltComplexClip(benchmark::State& state) {
  TFrames& f = Frames();
  std::vector<TRect> strips;
  for (int y = 0; y < kH; ++y)
    for (int k = 0; k < 8; ++k) {
      // The half width swings between 0 and 100: at y = 0 a strip is 1 pixel wide, at y = 100 it
      // is 201. Centres lie 240 apart, so strips in a row never touch, and 8 * 1080 = 8640 of them
      // go into the region.
      int c = 120 + 240 * k, half = 100 - std::abs(y % 200 - 100);
      strips.push_back({c - half, y, c + half + 1, y + 1});
    }
  TRegion clip(strips);
  SelectClipRgn(f.D(), &clip);
  for (auto _ : state) BitBlt(f.D(), 0, 0, kW, kH, f.S(), 0, 0, SRCCOPY);
  // The device context is shared, so a clip left selected would also cut the benchmarks that run
  // later.
  SelectClipRgn(f.D(), nullptr);
  state.counters["rects"] = double(clip.Rects().size());
  SetBytes(state);
}
BENCHMARK(BM_BitBltComplexClip);

// A clip of tall narrow bars (a vertical blind).
void BM_BitBltVerticalBars(benchmark::State& state) {
  TFrames& f = Frames();
  std::vector<TRect> bars;
  // Gives 44 bars, the last from 1892 to 1914, so about half of the columns are drawn.
  for (int x = 0; x < kW; x += 44) bars.push_back({x, 0, x + 22, kH});
  TRegion clip(bars);
  SelectClipRgn(f.D(), &clip);
  for (auto _ : state) BitBlt(f.D(), 0, 0, kW, kH, f.S(), 0, 0, SRCCOPY);
  SelectClipRgn(f.D(), nullptr);
  SetBytes(state);
}
BENCHMARK(BM_BitBltVerticalBars);

void BM_StretchEnlarge(benchmark::State& state) {  // 960 x 540 -> whole frame
  TFrames& f = Frames();
  for (auto _ : state) StretchBlt(f.D(), 0, 0, kW, kH, f.S(), 100, 50, kW / 2, kH / 2, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchEnlarge);

void BM_StretchEnlargeColumns(benchmark::State& state) {  // expand: 960 columns -> 2880, partly outside
  TFrames& f = Frames();
  // The scale is 3, so only the first 320 source columns land on the frame; the other 1920 target
  // columns are clipped away.
  for (auto _ : state) StretchBlt(f.D(), 0, 0, 2880, kH, f.S(), 0, 0, 960, kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchEnlargeColumns);

void BM_StretchEnlargeColumns1_5(benchmark::State& state) {  // 1280 columns -> 1920
  TFrames& f = Frames();
  for (auto _ : state) StretchBlt(f.D(), 0, 0, kW, kH, f.S(), 0, 0, 1280, kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchEnlargeColumns1_5);

void BM_StretchShrink(benchmark::State& state) {  // 2x too large a source window -> frame
  TFrames& f = Frames();
  // Built before the loop, so its allocation is not timed.
  TBitmap big(2 * kW, 2 * kH);
  for (auto _ : state) StretchBlt(f.D(), 0, 0, kW, kH, big.Canvas().Handle(), 0, 0, 2 * kW, 2 * kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchShrink);

void BM_StretchShrinkColumns(benchmark::State& state) {  // squeeze 1920 -> 1728 columns
  TFrames& f = Frames();
  for (auto _ : state) StretchBlt(f.D(), 192, 0, kW - 192, kH, f.S(), 0, 0, kW, kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchShrinkColumns);

void BM_StretchMirrored(benchmark::State& state) {  // whole frame, left-right
  TFrames& f = Frames();
  // The negative width makes the target run leftwards from its last column.
  for (auto _ : state) StretchBlt(f.D(), kW - 1, 0, -kW, kH, f.S(), 0, 0, kW, kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchMirrored);

void BM_StretchSameSurfaceSqueeze(benchmark::State& state) {  // push and squeeze within one frame
  TFrames& f = Frames();
  // The target is the right half of the source itself, so each iteration squeezes the result of
  // the one before.
  for (auto _ : state) StretchBlt(f.D(), 960, 0, 960, kH, f.D(), 0, 0, kW, kH, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchSameSurfaceSqueeze);

void BM_StretchPixelateZoom(benchmark::State& state) {  // an 8 x 6 window over a huge block
  TFrames& f = Frames();
  // Each source pixel grows to 740 columns by about 547 rows, so only 4 x 2 of the 8 x 6 pixels
  // reach the frame. The window lies under the target and is overwritten by each call.
  for (auto _ : state) StretchBlt(f.D(), -2000, -1100, 5920, 3280, f.D(), 956, 537, 8, 6, SRCCOPY);
  SetBytes(state);
}
BENCHMARK(BM_StretchPixelateZoom);

void BM_FillRectFrame(benchmark::State& state) {
  TFrames& f = Frames();
  for (auto _ : state) FillRect(f.D(), {0, 0, kW, kH}, clBlue);
  SetBytes(state);
}
BENCHMARK(BM_FillRectFrame);

void BM_EllipticRegion(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CreateEllipticRgn(-200, -100, 2120, 1180));
}
BENCHMARK(BM_EllipticRegion);

void BM_RegionFromOverlappingStrips(benchmark::State& state) {
  std::vector<TRect> strips;
  // Strips are 7 wide but start 6 apart, so neighbours share one column that the region has to
  // merge. Heights vary from 432 to 648: the first is 432, the second 469.
  for (int k = 0; k < 320; ++k) strips.push_back({6 * k, 0, 6 * k + 7, 432 + (k * 37) % 217});
  for (auto _ : state) benchmark::DoNotOptimize(TRegion(strips));
}
BENCHMARK(BM_RegionFromOverlappingStrips);

}  // namespace
}  // namespace fadrix

BENCHMARK_MAIN();
