// The real engine on a headless window at 1920 x 1080.
//
// TimedTransition: timed mode, Delay 16, Step 1 (100 frames a transition).
// A frame starts when the timer thread reads the tick count, the first thing
// a frame does; a tick-count hook notes the time. Its lateness is that time
// minus its due time (the timer's start plus n * Delay). Counters: the mean
// frame period, the 99th-percentile and the largest lateness, and the
// 99th-percentile time from due to the frame painted, in milliseconds.
// Argument gallery: 1 runs the effect gallery's worker beside it (all 176
// thumbnails, 25 frames a second), as when the gallery is open.
//
// InlineFrame: the cost of one frame (composition and direct paint) with no
// waiting: inline mode, Delay 0.
//
// PhotoFrame and PhotoTransition: 24-megapixel photographs (6000 x 4000 and
// 4000 x 6000) fitted on the screen (Proportional, Stretch, Center), with and
// without ComposeAtDisplaySize (argument fit). PhotoFrame: one paused frame,
// composition and direct paint; PhotoTransition: what Execute costs before
// the first frame (the picture drawn, both ends made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "control/Fadrix.h"
#include "control/HeadlessWindow.h"
#include "platform/Timer.h"
#if FADRIX_WITH_GALLERY
#include <optional>

#include "app/GalleryFrames.h"
#endif

namespace fadrix {
namespace {

using TClock = std::chrono::steady_clock;
constexpr int kW = 1920, kH = 1080;

void FillNoise(TBitmap& b, std::uint32_t seed, int w = kW, int h = kH) {
  b.SetSize(w, h);
  for (int y = 0; y < b.Height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(b.ScanLine(y));
    for (int x = 0; x < b.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = seed >> 8;
    }
  }
}

// Frame starts, noted by the tick count as the timer thread reads it.
std::mutex GMutex;
std::vector<TClock::time_point> GStarts;
std::thread::id GMainThread;

DWORD NotingTick() {
  const auto now = TClock::now();
  if (std::this_thread::get_id() != GMainThread) {
    std::lock_guard lock(GMutex);
    GStarts.push_back(now);
  }
  return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

double Percentile99(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A full-HD control of one style, Step 1, with a noise picture to show.
struct TBenchControl {
  THeadlessWindow Window{kW, kH};
  TFadrix F{Window};
  TBenchControl(int style, int delay) {
    F.SetBounds(kW, kH);
    Window.HandleNeeded();
    Window.SetAutoPaint(false);
    F.SetStyle(style);
    F.SetStep(1);
    F.SetDelay(std::uint16_t(delay));
    F.SetOverDraw(false);
    FillNoise(F.Picture().Bitmap(), 7);
  }
};

#if FADRIX_WITH_GALLERY
// The effect gallery open beside the show: its worker composing all 176
// thumbnails at 160 x 120, 25 times a second.
struct TOpenGallery {
  app::TGalleryWorker Worker;
  TOpenGallery() {
    Worker.SetPictures(app::SamplePicture(0), app::SamplePicture(1));
    Worker.SetThumbnailSize({160, 120});
    std::vector<int> all;
    for (int s = 1; s <= EffectCount; ++s) all.push_back(s);
    Worker.SetStyles(std::move(all));
    Worker.SetRunning(true);
  }
};
#endif

void TimedTransition(benchmark::State& state) {
  const int delay = 16;
  TBenchControl bench(int(state.range(0)), delay);
#if FADRIX_WITH_GALLERY
  std::optional<TOpenGallery> gallery;
  if (state.range(1)) gallery.emplace();
  const auto galleryStart = TClock::now();
#endif
  THeadlessWindow& window = bench.Window;
  TFadrix& f = bench.F;

  GMainThread = std::this_thread::get_id();
  SetTickCountHook(&NotingTick);
  TClock::time_point start;
  std::vector<TClock::time_point> painted;
  std::vector<double> periods, lateness, shown;
  // The timer starts right after OnStart.
  f.OnStart = [&](TObject&, TBitmap&, TBitmap&) {
    std::lock_guard lock(GMutex);
    GStarts.clear();
    painted.clear();
    start = TClock::now();
  };
  window.OnPresent = [&](const TRect&, THeadlessWindow::TPresentKind) {
    std::lock_guard lock(GMutex);
    painted.push_back(TClock::now());
  };
  for (auto _ : state) {
    f.Execute();
    while (f.Busy()) window.ProcessMessages(50);
    std::lock_guard lock(GMutex);
    for (std::size_t n = 0; n < GStarts.size(); ++n) {
      const auto due = start + std::chrono::milliseconds(delay * int(n + 1));
      lateness.push_back(std::max(0.0, Ms(GStarts[n] - due)));
      if (n < painted.size()) shown.push_back(std::max(0.0, Ms(painted[n] - due)));
      if (n > 0) periods.push_back(Ms(GStarts[n] - GStarts[n - 1]));
    }
  }
  SetTickCountHook(nullptr);
  if (periods.empty()) return;
  double sum = 0;
  for (double p : periods) sum += p;
  state.counters["frames"] = double(lateness.size());
  state.counters["mean_period_ms"] = sum / double(periods.size());
  state.counters["p99_late_ms"] = Percentile99(lateness);
  state.counters["max_late_ms"] = *std::max_element(lateness.begin(), lateness.end());
  state.counters["p99_shown_ms"] = Percentile99(shown);
#if FADRIX_WITH_GALLERY
  // That the gallery did run beside it: its frames a second.
  if (gallery)
    state.counters["gallery_fps"] =
        double(gallery->Worker.FramesComposed()) / (Ms(TClock::now() - galleryStart) / 1000.0);
#endif
}
BENCHMARK(TimedTransition)
    ->ArgNames({"style", "gallery"})
#if FADRIX_WITH_GALLERY
    ->ArgsProduct({{0, 1, 51}, {0, 1}})
#else
    ->ArgsProduct({{0, 1, 51}, {0}})
#endif
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Paused frames, progress cycling 1 .. 99.
void PausedFrames(benchmark::State& state, TFadrix& f) {
  f.SetManual(true);
  f.Execute();
  int p = 0;
  for (auto _ : state) {
    p = p % 99 + 1;
    f.SetProgress(std::uint8_t(p));
  }
  f.Stop();
}

void InlineFrame(benchmark::State& state) {
  TBenchControl bench(int(state.range(0)), 0);
  bench.F.SetThreaded(false);
  PausedFrames(state, bench.F);
}
BENCHMARK(InlineFrame)->Arg(0)->Arg(1)->Arg(51)->Unit(benchmark::kMillisecond);

struct TPhotos {
  TBitmap Landscape, Portrait;
  TPhotos() {
    FillNoise(Landscape, 1, 6000, 4000);
    FillNoise(Portrait, 2, 4000, 6000);
  }
};

TPhotos& Photos() {
  static TPhotos photos;
  return photos;
}

// A fitted full-HD control that has shown the portrait photograph and has
// the landscape one to show next.
struct TPhotoScreen {
  THeadlessWindow Window{kW, kH};
  TFadrix F{Window};
  explicit TPhotoScreen(bool fit) {
    F.SetBounds(kW, kH);
    Window.HandleNeeded();
    Window.SetAutoPaint(false);
    F.SetProportional(true);
    F.SetStretch(true);
    F.SetCenter(true);
    F.SetComposeAtDisplaySize(fit);
    F.SetThreaded(false);
    F.SetStep(100);
    F.SetDelay(0);
    F.Picture().Bitmap().Assign(Photos().Portrait);
    F.Execute();
    F.Picture().Bitmap().Assign(Photos().Landscape);
  }
};

void PhotoFrame(benchmark::State& state) {
  TPhotoScreen screen(state.range(1) != 0);
  screen.F.SetStyle(int(state.range(0)));
  PausedFrames(state, screen.F);
}
BENCHMARK(PhotoFrame)
    ->ArgNames({"style", "fit"})
    ->ArgsProduct({{1, 51, 84, 130, 150}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void PhotoTransition(benchmark::State& state) {
  TPhotoScreen screen(state.range(0) != 0);
  TFadrix& f = screen.F;
  f.SetManual(true);
  for (auto _ : state) {
    f.Execute();
    state.PauseTiming();
    f.Stop();
    state.ResumeTiming();
  }
}
BENCHMARK(PhotoTransition)->ArgName("fit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fadrix

BENCHMARK_MAIN();
