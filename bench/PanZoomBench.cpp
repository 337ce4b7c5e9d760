// One pan-and-zoom frame at 1920 x 1080 next to one plain stretched copy of
// the same picture onto the same place: a frame must cost no more.
#include <benchmark/benchmark.h>

#include "app/PanZoom.h"
#include "platform/Random.h"

namespace fadrix::app {
namespace {

constexpr int kW = 1920, kH = 1080;

struct TPictures {
  TBitmap Photo{4000, 2250}, Screen{kW, kH}, Small{1280, 720};
  TPictures() {
    for (TBitmap* b : {&Photo, &Small}) {
      std::uint32_t s = 1;
      for (int y = 0; y < b->Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(b->ScanLine(y));
        for (int x = 0; x < b->Width(); ++x) row[x] = s = s * 1664525u + 1013904223u;
      }
    }
  }
};

TPictures& Pictures() {
  static TPictures p;
  return p;
}

const TRect Dest{0, 0, kW, kH};

TBitmap& Source(benchmark::State& state) { return state.range(0) ? Pictures().Photo : Pictures().Small; }

void BM_OneStretchedCopy(benchmark::State& state) {
  TBitmap& src = Source(state);
  HDC dst = Pictures().Screen.Canvas().Handle();
  for (auto _ : state)
    StretchBlt(dst, 0, 0, kW, kH, src.Canvas().Handle(), 0, 0, src.Width(), src.Height(), SRCCOPY);
  state.SetItemsProcessed(state.iterations());
}

// A frame a few steps into the path, where the part is smaller than the
// picture and not at its origin.
void BM_PanZoomFrame(benchmark::State& state) {
  TBitmap& src = Source(state);
  HDC dst = Pictures().Screen.Canvas().Handle();
  SetRandSeed(3);
  const TPanZoomPath path = TPanZoom::ChoosePath(src.Width(), src.Height(), TPanZoom::MaxStrength);
  double t = 0;
  for (auto _ : state) {
    TPanZoom::DrawFrame(dst, Dest, src, TPanZoom::At(path, t));
    t = t >= 1 ? 0 : t + 1.0 / 300;
  }
  state.SetItemsProcessed(state.iterations());
}

// range(0): 1 = a 4000 x 2250 photograph, 0 = a 1280 x 720 picture.
BENCHMARK(BM_OneStretchedCopy)->Arg(1)->Arg(0);
BENCHMARK(BM_PanZoomFrame)->Arg(1)->Arg(0);

}  // namespace
}  // namespace fadrix::app

BENCHMARK_MAIN();
