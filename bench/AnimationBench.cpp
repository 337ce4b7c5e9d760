// An animated picture's frames as the player gets them: decoded here, or
// through the decoding helper (the file sent once, a frame a request, its
// pixels in sealed shared memory), each made the graphic the control draws.
// Argument: the frame's width (a 16:9 GIF of three solid frames, looping).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <unistd.h>

#include <memory>
#include <string>

#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"
#include "qt/PictureFile.h"
#include "qt/PictureGraphic.h"
#include "tests/support/AnimatedGif.h"

namespace fadrix {
namespace {

QByteArray Gif(int width) {
  const std::string bytes =
      test::AnimatedGif(width, width * 9 / 16, {{0xFF0000, 10}, {0x00FF00, 10}, {0x0000FF, 10}});
  return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// User and system time of process `pid` so far, in seconds.
double ProcessorSeconds(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  // After "pid (name) ": state is field 3, utime and stime fields 14 and 15.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return 0;
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void FramesInProcess(benchmark::State& state) {
  const std::unique_ptr<qt::TFrameSource> frames = qt::OpenAnimationData(Gif(int(state.range(0))), "gif");
  if (!frames) return state.SkipWithError("not animated");
  for (auto _ : state) {
    qt::TAnimationFrame frame;
    if (!frames->Next(frame)) return state.SkipWithError("no frame");
    auto graphic = std::make_shared<qt::TPictureGraphic>(frame.Image);
    benchmark::DoNotOptimize(graphic.get());
  }
}
BENCHMARK(FramesInProcess)->ArgName("width")->Arg(160)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

void FramesThroughHelper(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("moving.gif"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(Gif(int(state.range(0)))) <= 0)
    return state.SkipWithError("cannot write the picture");
  file.close();
  decode::TDecodeOptions options;
  options.HelperPath = QStringLiteral(FADRIX_DECODE_HELPER);
  options.RecentSeconds = 0;
  decode::TDecodeClient client(options);
  decode::TFrameResult outcome;
  std::unique_ptr<decode::TFrameStream> stream = client.OpenFrames(QFile::encodeName(path), outcome);
  if (!stream) return state.SkipWithError(qPrintable(outcome.Reason));
  const pid_t helper = client.HelperPid();
  const double before = ProcessorSeconds(helper);
  for (auto _ : state) {
    const decode::TFrameResult r = stream->Next();
    if (!r.Pixels) return state.SkipWithError(qPrintable(r.Reason));
    auto graphic = std::make_shared<qt::TPictureGraphic>(decode::ImageOf(r.Pixels));
    benchmark::DoNotOptimize(graphic.get());
  }
  // The helper's own processor time, which the CPU column (this process's) leaves out.
  state.counters["helper_cpu_us"] = 1e6 * (ProcessorSeconds(helper) - before) / double(state.iterations());
}
BENCHMARK(FramesThroughHelper)->ArgName("width")->Arg(160)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fadrix

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
