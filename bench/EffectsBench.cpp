// One frame of every style at 1920 x 1080, next to a plain frame copy timed
// in the same run. Each style's `vs_copy` counter is its frame time (the copy
// of the old screen plus the effect, progress cycling 1 .. 99) divided by the
// time of a plain copy between two other bitmaps made just before each frame,
// so that machine load and cache state weigh on both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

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
  TBitmap CopyFrom{kW, kH}, CopyTo{kW, kH};
  TFrames() {
    Fill(Old, 1);
    Fill(New, 2);
    Fill(CopyFrom, 3);
  }
};

TFrames& Frames() {
  static TFrames f;
  return f;
}

void PlainCopy(TFrames& f) {
  BitBlt(f.CopyTo.Canvas().Handle(), 0, 0, kW, kH, f.CopyFrom.Canvas().Handle(), 0, 0, SRCCOPY);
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

void BM_Style(benchmark::State& state) {
  TFrames& f = Frames();
  const int style = int(state.range(0));
  int progress = 0;
  double frames = 0, copies = 0;
  for (auto _ : state) {
    progress = progress % 99 + 1;
    state.PauseTiming();
    auto t0 = Clock::now();
    PlainCopy(f);
    auto t1 = Clock::now();
    state.ResumeTiming();
    ComposeEffectFrame(f.Media, f.Old, f.New, style, progress);
    benchmark::ClobberMemory();
    frames += std::chrono::duration<double>(Clock::now() - t1).count();
    copies += std::chrono::duration<double>(t1 - t0).count();
  }
  state.counters["vs_copy"] = frames / copies;
}
BENCHMARK(BM_Style)->Name("Style")->DenseRange(1, EffectCount)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
