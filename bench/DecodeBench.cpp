// The decoding helper on pictures that are hard to decode and on a
// 24-megapixel photograph, under each placement on a 1920 x 1080 screen:
// natural size (native pixels), proportional (within the screen) and
// stretched alone (covering it). One iteration is one picture through the
// helper the application would start (its deadline, processor and memory
// limits); the helper is started afresh for each picture, so its peak
// resident memory (helper_peak_mb, sampled while it works) is that
// picture's alone. decoded = 0 where the helper refused it or ran out of
// time; the reason is printed once.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "decode/DecodeClient.h"
#include "tests/support/HelperProcesses.h"

namespace fadrix::decode {
namespace {

// Some names are not valid UTF-8, which QTemporaryDir cannot remove: the
// folder goes by its bytes at the end.
std::string GFixturePath;

const char* const Pictures[] = {"huge claim.wmf", "rectangles.emf", "stops.svg", "photo 24mp.jpg"};

// The hard pictures come from the tests' fixture maker; the photograph is
// drawn here: smooth shading with detail, as a camera's would compress.
const QString& FixtureDir() {
  static QTemporaryDir dir;
  static const bool made = [] {
    if (QProcess::execute(QStringLiteral(FADRIX_MAKE_HOSTILE), {dir.path()}) != 0) return false;
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter p(&photo);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(250, 180, 60));
    g.setColorAt(1, QColor(40, 60, 160));
    p.fillRect(photo.rect(), g);
    for (int i = 0; i < 400; ++i) {
      p.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
      p.drawEllipse((i * 977) % 6000, (i * 613) % 4000, 40 + i % 300, 30 + i % 200);
    }
    p.end();
    return photo.save(dir.filePath(QStringLiteral("photo 24mp.jpg")), "jpeg", 90);
  }();
  if (!made) std::fprintf(stderr, "the pictures could not be made\n");
  static const QString path = dir.path();
  GFixturePath = QFile::encodeName(path).toStdString();
  return path;
}

QByteArray TinyPng() {
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return bytes;
}

// range(0): the picture; range(1): 0 natural, 1 proportional, 2 stretched.
void DecodeAtPlacement(benchmark::State& state) {
  const QString name = QLatin1String(Pictures[state.range(0)]);
  const QByteArray path = QFile::encodeName(FixtureDir() + QLatin1Char('/') + name);
  const int placement = int(state.range(1));
  const QSize target = placement == 0 ? QSize() : QSize(1920, 1080);
  const qt::TFitMode fit = placement == 2 ? qt::TFitMode::fmCover : qt::TFitMode::fmWithin;
  TDecodeOptions options;
  options.HelperPath = QStringLiteral(FADRIX_DECODE_HELPER);
  options.RecentSeconds = 0;
  long long peak = 0;
  bool decoded = false;
  QString reason;
  for (auto _ : state) {
    state.PauseTiming();
    auto client = std::make_unique<TDecodeClient>(options);
    (void)client->DecodeData(TinyPng(), QStringLiteral("png"));  // starts the helper
    const pid_t pid = client->HelperPid();
    std::atomic<bool> done = false;
    std::atomic<long long> sampled = 0;
    std::thread watch([&] {
      while (!done) {
        sampled = std::max(sampled.load(), test::PeakResidentMb(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    state.ResumeTiming();
    const TDecodeResult r = client->DecodeFile(path, target, fit);
    state.PauseTiming();
    done = true;
    watch.join();
    peak = std::max(peak, std::max(sampled.load(), test::PeakResidentMb(client->HelperPid())));
    decoded = r.Status == TDecodeStatus::dsDecoded;
    reason = decoded ? QStringLiteral("%1 x %2").arg(r.Pixels->Width()).arg(r.Pixels->Height()) : r.Reason;
    client.reset();
    state.ResumeTiming();
  }
  state.counters["helper_peak_mb"] = double(peak);
  state.counters["decoded"] = decoded ? 1 : 0;
  state.SetLabel(QStringLiteral("%1, %2: %3")
                     .arg(name, QLatin1String(placement == 0 ? "natural" : placement == 1 ? "proportional" : "stretched"),
                          reason)
                     .toStdString());
}
BENCHMARK(DecodeAtPlacement)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace fadrix::decode

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!fadrix::decode::GFixturePath.empty()) std::filesystem::remove_all(fadrix::decode::GFixturePath);
  return 0;
}
