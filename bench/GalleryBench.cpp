// The effect gallery's work: one gallery frame, every one of the 176 styles
// composed at 160 x 120 and handed over as an image, on the calling thread
// (one core). Argument: the progress, or -1 for the gallery's own cycle
// (0 .. 100 and the rest at 100, frame after frame).
//
// The show beside an open gallery is EngineBench's TimedTransition with
// gallery:1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/GalleryFrames.h"
#include "effects/Effect.h"

namespace fadrix::app {
namespace {

void GalleryFrame(benchmark::State& state) {
  TGalleryFrames frames;
  frames.SetPictures(SamplePicture(0), SamplePicture(1), {160, 120});
  std::vector<int> styles;
  for (int s = 1; s <= EffectCount; ++s) styles.push_back(s);
  std::vector<QImage> images(EffectCount + 1);
  const int fixed = int(state.range(0));
  std::int64_t n = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    frames.Compose(fixed >= 0 ? fixed : GalleryProgress(n++), styles, images);
    benchmark::DoNotOptimize(images.data());
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double perFrame = us / double(state.iterations());
  state.counters["per_thumbnail_us"] = perFrame / EffectCount;
  // The share of one core the worker takes at its 25 frames a second.
  state.counters["core_pct_at_25fps"] = 100.0 * perFrame / (1000.0 * double(GalleryFramePeriod.count()));
}
BENCHMARK(GalleryFrame)->ArgName("progress")->Arg(-1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fadrix::app

BENCHMARK_MAIN();
