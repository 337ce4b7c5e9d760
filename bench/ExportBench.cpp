// The export at 1920 x 1080, 30 frames a second, H.264: frames composed by the
// control and encoded, against the time the video lasts. `x_real_time` above
// 1 is faster than real time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "media/ShowExport.h"
#include "media/VideoWriter.h"

namespace fadrix::media {
namespace {

// Pictures of other sizes than the video, as a folder of photos has them.
std::unique_ptr<TGraphic> MakePhoto(const std::string& name) {
  const int w = name == "landscape" ? 2400 : 1200, h = name == "landscape" ? 1600 : 1800;
  auto b = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(b->ScanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = std::uint32_t((x * 255 / w) | (y * 255 / h) << 8 | ((x ^ y) & 0xFF) << 16);
  }
  return b;
}

TExportSettings HdShow(int holdMs) {
  TExportSettings s;
  s.Width = 1920;
  s.Height = 1080;
  s.Fps = 30;
  s.HoldSeconds = holdMs / 1000.0;
  s.Step = 4;
  s.Choice = scRandom;
  s.Stretch = s.Proportional = s.Center = true;
  s.Seed = 1;
  return s;
}

const std::vector<std::string> kPictures = {"landscape", "portrait", "landscape", "portrait"};

class TNullSink : public TFrameSink {
 public:
  void Write(const TBitmap&, int repeats) override { Frames += repeats; }
  long long Frames = 0;
};

// The control's part alone: composing and painting the frames.
void BM_ComposeAt1080p(benchmark::State& state) {
  const TExportSettings s = HdShow(0);
  TNullSink sink;
  for (auto _ : state) TShowExport(s, kPictures, MakePhoto).Run(sink);
  state.counters["frames_per_s"] = benchmark::Counter(double(sink.Frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeAt1080p)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_ExportH264At1080p30(benchmark::State& state) {
  const TExportSettings s = HdShow(int(state.range(0)));
  const std::string out = (std::filesystem::temp_directory_path() /
                           ("fadrix-export-bench-" + std::to_string(::getpid()) + ".mp4"))
                              .string();
  long long frames = 0;
  for (auto _ : state) {
    TVideoWriter writer(out, s.Width, s.Height, s.Fps);
    TVideoSink sink(writer);
    TShowExport show(s, kPictures, MakePhoto);
    show.Run(sink);
    writer.Finish();
    frames += writer.FramesWritten();
  }
  std::filesystem::remove(out);
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(double(frames) / s.Fps, benchmark::Counter::kIsRate);
}
// Argument: the hold in ms; 0 measures transitions alone.
BENCHMARK(BM_ExportH264At1080p30)->Arg(0)->Arg(2000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace fadrix::media

BENCHMARK_MAIN();
