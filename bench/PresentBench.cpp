// A 4K frame into a window system image as the Qt host presents it, out of
// the cache both ways, next to a plain copy of a frame out of the cache.
#include <benchmark/benchmark.h>

#include <QImage>
#include <array>
#include <cstring>
#include <memory>

#include "qt/ImageBridge.h"

namespace fadrix {
namespace {

constexpr int kW = 3840, kH = 2160;
// Four frames each way, 265 MB: each copy reads and writes memory, not cache.
constexpr std::size_t kFrames = 4;

struct TFrames {
  std::array<std::unique_ptr<TBitmap>, kFrames> From;
  std::array<QImage, kFrames> To;
  TFrames() {
    for (std::size_t i = 0; i < kFrames; ++i) {
      From[i] = std::make_unique<TBitmap>(kW, kH);
      std::memset(From[i]->Bits(), int(i + 1), std::size_t(kW) * kH * 4);
      To[i] = QImage(kW, kH, QImage::Format_ARGB32_Premultiplied);
      To[i].fill(0);
    }
  }
};

TFrames& Frames() {
  static TFrames f;
  return f;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * kW * kH * 4);
}

void PresentFrame(benchmark::State& state) {
  TFrames& f = Frames();
  std::size_t i = 0;
  for (auto _ : state) {
    qt::CopyBitmapToImage(*f.From[i % kFrames], {0, 0}, f.To[(i + 1) % kFrames], QRect(0, 0, kW, kH));
    benchmark::ClobberMemory();
    ++i;
  }
  SetBytes(state);
}
BENCHMARK(PresentFrame)->Unit(benchmark::kMillisecond);

void ColdCopy(benchmark::State& state) {
  TFrames& f = Frames();
  std::size_t i = 0;
  for (auto _ : state) {
    std::memcpy(const_cast<uchar*>(f.To[(i + 1) % kFrames].constBits()), f.From[i % kFrames]->Bits(),
                std::size_t(kW) * kH * 4);
    benchmark::ClobberMemory();
    ++i;
  }
  SetBytes(state);
}
BENCHMARK(ColdCopy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fadrix

BENCHMARK_MAIN();
