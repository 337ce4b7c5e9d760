// One frame of every style next to a plain frame copy, at 640 x 480,
// 1920 x 1080 and 3840 x 2160, or at the sizes given by --size WxH (repeat
// it, or give a comma list). A style's frame is the copy of the old screen
// plus the effect, progress cycling 1 .. 99; its mean time is divided by two
// copies timed in the same run at the same size:
//   vs_copy       the fastest copy of the old screen onto the same display,
//                 both frames still in the cache: what the effect adds to
//                 the copy every frame makes anyway.
//   vs_cold_copy  the mean copy between frames not touched since, as in the
//                 program, where the display, both pictures and the window
//                 surface pass through the cache between two frames; timed
//                 again every few seconds, as the machine's memory speed
//                 wanders.
// After the table, a line per size gives the median and the worst styles,
// each style by the median of its repetitions (--benchmark_repetitions=N): a
// single run of a style scatters by a quarter on a busy machine.
// One-pass frames of 3840 x 2160 and more share their rows with a helper
// thread: give the benchmark two cores. --band-pixels N moves that threshold
// (0: one thread always).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/Compose.h"
#include "effects/RowBands.h"

namespace {

using namespace fadrix;
using Clock = std::chrono::steady_clock;

struct TSize {
  int W, H;
  std::string Name() const { return std::to_string(W) + "x" + std::to_string(H); }
  bool operator<(const TSize& o) const { return std::pair(W, H) < std::pair(o.W, o.H); }
};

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
  TSize Size;
  TBitmap Old{Size.W, Size.H}, New{Size.W, Size.H}, Media{Size.W, Size.H};
  explicit TFrames(TSize size) : Size(size) {
    Fill(Old, 1);
    Fill(New, 2);
  }
};

// The frames of one size at a time: the benchmarks run size after size.
TFrames& Frames(TSize size) {
  static std::unique_ptr<TFrames> f;
  if (!f || f->Size.W != size.W || f->Size.H != size.H) {
    f.reset();
    f = std::make_unique<TFrames>(size);
  }
  return *f;
}

void PlainCopy(TFrames& f) {
  BitBlt(f.Media.Canvas().Handle(), 0, 0, f.Size.W, f.Size.H, f.Old.Canvas().Handle(), 0, 0, SRCCOPY);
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

// Mean seconds of a copy between frames of a ring larger than the caches
// (at least 256 MB, at least 10 frames). The memory of a shared machine is
// faster or slower by a third from one minute to the next, so the copy is
// timed again when its figure is more than a few seconds old: each style is
// set against a copy timed close to it.
double ColdCopyTime(TSize size) {
  struct TRing {
    std::vector<std::unique_ptr<TBitmap>> Frames;
    double Seconds = 0;
    Clock::time_point Timed;
  };
  static std::map<TSize, TRing> rings;
  TRing& ring = rings[size];
  const auto now = Clock::now();
  if (!ring.Frames.empty() && now - ring.Timed < std::chrono::seconds(5)) return ring.Seconds;
  const std::size_t bytes = std::size_t(size.W) * std::size_t(size.H) * 4;
  const std::size_t count = std::max<std::size_t>(10, (std::size_t(256) << 20) / std::max<std::size_t>(bytes, 1));
  // One size at a time: the ring of the size before goes.
  for (auto& [other, r] : rings)
    if (&r != &ring) r.Frames.clear();
  if (ring.Frames.empty())
    for (std::size_t k = 0; k < count; ++k) {
      ring.Frames.push_back(std::make_unique<TBitmap>(size.W, size.H));
      Fill(*ring.Frames.back(), std::uint32_t(k + 3));
    }
  double total = 0;
  const std::size_t n = 4 * count, half = count / 2;
  for (std::size_t k = 0; k < n; ++k) {
    const TBitmap& from = *ring.Frames[k % count];
    TBitmap& to = *ring.Frames[(k + half) % count];
    auto t0 = Clock::now();
    BitBlt(to.Canvas().Handle(), 0, 0, size.W, size.H, from.Canvas().Handle(), 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  ring.Timed = Clock::now();
  return ring.Seconds = total / double(n);
}

// Each run's figure of each style and its iterations, for the summary. The
// runs reported are those of the most iterations; the fewer before them only
// find how many iterations fill the time.
using TRuns = std::vector<std::pair<benchmark::IterationCount, double>>;
std::map<TSize, std::map<int, TRuns>>& ColdRatios() {
  static std::map<TSize, std::map<int, TRuns>> r;
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void PlainCopyBench(benchmark::State& state, TSize size) {
  TFrames& f = Frames(size);
  for (auto _ : state) {
    PlainCopy(f);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(size.W) * size.H * 4);
}

void PlainCopyColdBench(benchmark::State& state, TSize size) {
  for (auto _ : state) state.SetIterationTime(ColdCopyTime(size));
}

void StyleBench(benchmark::State& state, TSize size, int style) {
  TFrames& f = Frames(size);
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
  const double cold = frame / ColdCopyTime(size);
  state.counters["vs_copy"] = frame / copy;
  state.counters["vs_cold_copy"] = cold;
  ColdRatios()[size][style].push_back({state.iterations(), cold});
}

bool ParseSize(const char* text, TSize& size) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* h0 = end + 1;
  const long h = std::strtol(h0, &end, 10);
  if (end == h0 || (*end != '\0' && *end != ',')) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  size = {int(w), int(h)};
  return true;
}

// Takes the --size and --band-pixels options out of argv. False on a
// malformed one.
bool TakeSizes(int& argc, char** argv, std::vector<TSize>& sizes) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* value = nullptr;
    if (std::strcmp(a, "--size") == 0) {
      if (i + 1 >= argc) return false;
      value = argv[++i];
    } else if (std::strncmp(a, "--size=", 7) == 0) {
      value = a + 7;
    } else if (std::strcmp(a, "--band-pixels") == 0 || std::strncmp(a, "--band-pixels=", 14) == 0) {
      const char* n = a[13] == '=' ? a + 14 : (i + 1 < argc ? argv[++i] : nullptr);
      char* end = nullptr;
      const long long pixels = n ? std::strtoll(n, &end, 10) : -1;
      if (!n || end == n || *end != '\0' || pixels < 0) return false;
      SetBandPixels(pixels);
      continue;
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    for (const char* p = value;;) {
      TSize s{};
      if (!ParseSize(p, s)) return false;
      sizes.push_back(s);
      p = std::strchr(p, ',');
      if (!p) break;
      ++p;
    }
  }
  argc = kept;
  return true;
}

void PrintSummary() {
  for (const auto& [size, styles] : ColdRatios()) {
    if (styles.empty()) continue;
    std::vector<std::pair<double, int>> v;
    std::vector<double> ratios;
    for (const auto& [style, runs] : styles) {
      benchmark::IterationCount most = 0;
      for (const auto& run : runs) most = std::max(most, run.first);
      std::vector<double> reported;
      for (const auto& [iterations, ratio] : runs)
        if (iterations == most) reported.push_back(ratio);
      v.push_back({Median(reported), style});
      ratios.push_back(v.back().first);
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    std::printf("%s: %zu styles, median %.2f cold copies, slowest", size.Name().c_str(), n, Median(ratios));
    for (std::size_t k = 0; k < std::min<std::size_t>(n, 7); ++k)
      std::printf(" %d (%.2f)", v[n - 1 - k].second, v[n - 1 - k].first);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<TSize> sizes;
  if (!TakeSizes(argc, argv, sizes)) {
    std::fprintf(stderr,
                 "EffectsBench: --size takes WxH (1 .. 16384 each), or a comma list of them; --band-pixels a "
                 "count of pixels (0: one thread)\n");
    return 2;
  }
  if (sizes.empty()) sizes = {{640, 480}, {1920, 1080}, {3840, 2160}};
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  for (const TSize size : sizes) {
    const std::string at = size.Name();
    benchmark::RegisterBenchmark(("PlainCopy/" + at).c_str(), PlainCopyBench, size)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PlainCopyCold/" + at).c_str(), PlainCopyColdBench, size)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (int style = 1; style <= EffectCount; ++style)
      benchmark::RegisterBenchmark(("Style/" + at + "/" + std::to_string(style)).c_str(), StyleBench, size, style)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.2);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  PrintSummary();
  return 0;
}
