// One frame of every style at 1920 x 1080, next to a plain frame copy.
// A style's frame is the copy of the old screen plus the effect, progress
// cycling 1 .. 99; its mean time is divided by two copies timed in the same
// run:
//   vs_copy       the fastest copy of the old screen onto the same display,
//                 both frames still in the cache: what the effect adds to
//                 the copy every frame makes anyway.
//   vs_cold_copy  the mean copy between frames not touched since, as in the
//                 program, where the display, both pictures and the window
//                 surface (8 MB each at this size) pass through the cache
//                 between two frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "effects/Compose.h"

namespace {

using namespace fadrix;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1920, kH = 1080;

void Fill(TBitmap& bmp, std::uint32_t seed) {
  for (int y = 0; y < bmp.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bmp.ScanLine(y));
    for (int x = 0; x < bmp.Width(); ++x) {
      seed += 0x9E3779B9u;
      row[x] = seed ^ (seed >> 15);
    }
  }
}

struct TFrames {
  TBitmap Old{kW, kH}, New{kW, kH}, Media{kW, kH};
  TFrames() {
    Fill(Old, 1);
    Fill(New, 2);
  }
};

TFrames& Frames() {
  static TFrames f;
  return f;
}

void PlainCopy(TFrames& f) {
  BitBlt(f.Media.Canvas().Handle(), 0, 0, kW, kH, f.Old.Canvas().Handle(), 0, 0, SRCCOPY);
}

// Seconds of the fastest of a few plain copies, after one to warm up.
double CopyTime(TFrames& f) {
  PlainCopy(f);
  double best = 1e9;
  for (int k = 0; k < 16; ++k) {
    auto t0 = Clock::now();
    PlainCopy(f);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

// Mean seconds of a copy between frames of a ring larger than the caches.
double ColdCopyTime() {
  static const double seconds = [] {
    std::vector<std::unique_ptr<TBitmap>> ring;
    for (int k = 0; k < 10; ++k) {
      ring.push_back(std::make_unique<TBitmap>(kW, kH));
      Fill(*ring.back(), std::uint32_t(k + 3));
    }
    double total = 0;
    const int n = 40;
    for (int k = 0; k < n; ++k) {
      const TBitmap& from = *ring[std::size_t(k % 10)];
      TBitmap& to = *ring[std::size_t((k + 5) % 10)];
      auto t0 = Clock::now();
      BitBlt(to.Canvas().Handle(), 0, 0, kW, kH, from.Canvas().Handle(), 0, 0, SRCCOPY);
      benchmark::ClobberMemory();
      total += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return total / n;
  }();
  return seconds;
}

void BM_PlainCopy(benchmark::State& state) {
  TFrames& f = Frames();
  for (auto _ : state) {
    PlainCopy(f);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(kW) * kH * 4);
}
BENCHMARK(BM_PlainCopy)->Name("PlainCopy")->Unit(benchmark::kMillisecond);

void BM_PlainCopyCold(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(ColdCopyTime());
}
BENCHMARK(BM_PlainCopyCold)->Name("PlainCopyCold")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Style(benchmark::State& state) {
  TFrames& f = Frames();
  const int style = int(state.range(0));
  int progress = 0;
  const double copy = CopyTime(f);
  double frames = 0;
  for (auto _ : state) {
    progress = progress % 99 + 1;
    auto t0 = Clock::now();
    ComposeEffectFrame(f.Media, f.Old, f.New, style, progress);
    benchmark::ClobberMemory();
    frames += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  // Mean frame over the fastest warm copy: errs against the effects.
  const double frame = frames / double(state.iterations());
  state.counters["vs_copy"] = frame / copy;
  state.counters["vs_cold_copy"] = frame / ColdCopyTime();
}
BENCHMARK(BM_Style)->Name("Style")->DenseRange(1, EffectCount)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
