// Runs the slideshow full screen for a while with a frame log, for measuring
// how frames reach the screen.
//
//   fadrix-show-run --frame-log FILE [--seconds N] [--step N] [--delay MS] [--window WxH]
//                   [--software | --opengl] [--shared-memory] [--gallery] [--effect N] FOLDER
//
// The main window opens on FOLDER with the given Step (default 1) and Delay
// (default 16), the shortest display interval, and goes full screen at once, or
// with --window stays a window of that size. It presents through OpenGL where a
// graphics processor draws it, as the program does, unless --software; --opengl
// presents through OpenGL even on a software rasteriser, for measuring what
// that costs. --shared-memory puts frames into the X server from the
// bitmaps' memory instead of copying them through Qt's backing store, as the
// program's option of that name does. With --gallery the effect gallery is
// opened first and plays beside it. --effect N shows style N alone (Qt takes --style for itself), the
// styles go in order otherwise. At the end the figures go to standard output:
// the CPU time per frame shown, over the whole run and after its first seconds
// (at most 3); the frames of the transitions, how many came later than Delay +
// 5 ms after the frame before, the frames' lateness (shown - due); the peak
// resident memory of the program and of its decoding helper.
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QSize>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/FadrixWindow.h"
#include "app/GlPresenter.h"
#include "app/MainForm.h"
#include "app/Options.h"
#include "app/Picture.h"
#include "effects/Effect.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Usage() {
  std::fprintf(stderr, "usage: fadrix-show-run --frame-log FILE [--seconds N] [--step N] [--delay MS] [--window WxH]"
                       " [--software | --opengl] [--shared-memory] [--gallery] [--effect N] FOLDER\n");
  return 2;
}

struct TFrameLine {
  double Due, Shown;
};

std::vector<TFrameLine> ReadFrameLog(const std::string& path) {
  std::vector<TFrameLine> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TFrameLine f{};
    if (fields >> f.Due >> f.Shown) lines.push_back(f);
  }
  return lines;
}

// The value below which a share `q` of `v` lies (v not empty).
double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

// The transitions' frames: a frame due more than a display interval's worth
// after the one before opens the next transition. A frame comes too late
// when it is shown more than Delay + 5 ms after the frame before it.
void PrintFrameFigures(const std::vector<TFrameLine>& frames, int delay) {
  if (frames.empty()) return;
  const double allowed = delay + 5.0;
  std::vector<double> gaps, lateness;
  long transitions = 1, lateLate = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    lateness.push_back(frames[i].Shown - frames[i].Due);
    if (lateness.back() > allowed) ++lateLate;
    if (i == 0) continue;
    if (frames[i].Due - frames[i - 1].Due > 100.0 + 4.0 * delay) {
      ++transitions;
      continue;
    }
    gaps.push_back(frames[i].Shown - frames[i - 1].Shown);
  }
  const long over = long(std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g > allowed; }));
  std::printf("%ld transitions, %zu frames\n", transitions, frames.size());
  if (!gaps.empty())
    std::printf("frames later than Delay + 5 = %.0f ms after the one before: %ld of %zu; gap median %.1f, p99 %.1f,"
                " worst %.1f ms\n",
                allowed, over, gaps.size(), Quantile(gaps, 0.5), Quantile(gaps, 0.99),
                *std::max_element(gaps.begin(), gaps.end()));
  std::printf("lateness (shown - due): median %.1f, p99 %.1f, worst %.1f ms; %ld frames over %.0f ms\n",
              Quantile(lateness, 0.5), Quantile(lateness, 0.99), *std::max_element(lateness.begin(), lateness.end()),
              lateLate, allowed);
}

long PeakKilobytes(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  fadrix::app::InstallPictureLoader();
  QStringList args = QApplication::arguments().mid(1);
  QString log, folder;
  int seconds = 10, step = 1, delay = 16;
  QSize window;
  bool software = false, opengl = false, shared = false;
  bool gallery = false;
  int style = 0;  // every transition's; 0: the styles in order
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--frame-log") && hasValue) log = args[++i];
    else if (a == QLatin1String("--seconds") && hasValue) seconds = args[++i].toInt();
    else if (a == QLatin1String("--step") && hasValue) step = args[++i].toInt();
    else if (a == QLatin1String("--delay") && hasValue) delay = args[++i].toInt();
    else if (a == QLatin1String("--window") && hasValue) {
      const QStringList wh = args[++i].split(QLatin1Char('x'));
      if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0) return Usage();
      window = QSize(wh[0].toInt(), wh[1].toInt());
    } else if (a == QLatin1String("--software")) software = true;
    else if (a == QLatin1String("--opengl")) opengl = true;
    else if (a == QLatin1String("--shared-memory")) shared = true;
    else if (a == QLatin1String("--gallery")) gallery = true;
    else if (a == QLatin1String("--effect") && hasValue) {
      style = args[++i].toInt();
      if (style < 1 || style > fadrix::EffectCount) return Usage();
    }
    else if (folder.isEmpty() && !a.startsWith(QLatin1String("--"))) folder = a;
    else return Usage();
  }
  if (log.isEmpty() || folder.isEmpty() || seconds <= 0 || (software && opengl)) return Usage();
  fadrix::app::TFadrixWindow::SetOpenGLAllowed(opengl || (!software && fadrix::app::TGlPresenter::Accelerated()));
  fadrix::app::TFadrixWindow::SetSharedMemoryAllowed(shared);
  auto frameLog = std::make_shared<fadrix::TFrameLog>(log.toStdString());
  fadrix::app::TOptions options;
  options.Path = folder;
  if (style) {
    options.Style = style;
    options.StyleOrder = fadrix::app::TStyleOrder::soFixed;
  }
  auto form = std::make_unique<fadrix::app::TMainForm>(options, nullptr);
  form->edtProgressStep->setValue(step);
  form->edtProgressDelay->setValue(delay);
  form->tbDisplayInterval->setValue(form->tbDisplayInterval->minimum());
  form->FadrixWindow().SetFrameLog(frameLog);
  if (window.isValid()) form->resize(window);
  form->show();
  if (gallery) form->btnStyleGallery->click();
  if (!window.isValid()) form->ShowFullScreen(true);
  const double cpu0 = CpuSeconds();
  // The first seconds also pay for starting: the first pictures, fresh
  // memory. What a frame costs once running is counted from then on.
  const int settleMs = std::min(seconds * 1000 / 4, 3000);
  double cpuSettled = cpu0;
  QTimer::singleShot(settleMs, &app, [&] { cpuSettled = CpuSeconds(); });
  QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  const double cpuEnd = CpuSeconds();
  const double cpu = cpuEnd - cpu0;
  form->Fadrix().Stop();
  form->FadrixWindow().SetFrameLog(nullptr);
  frameLog.reset();  // the last owner: closes the file
  const char* presented = form->FadrixWindow().PresentsWithOpenGL()          ? "opengl"
                          : form->FadrixWindow().PresentsFromSharedMemory() ? "shared memory"
                                                                             : "software";
  form.reset();  // ends the decoding helper, whose peak then counts
  const std::vector<TFrameLine> frames = ReadFrameLog(log.toStdString());
  std::printf("%s: cpu %.3f s, %zu frames shown, %.3f ms cpu per frame\n",
              presented, cpu,
              frames.size(), frames.empty() ? 0.0 : cpu * 1000 / double(frames.size()));
  // Lines are logged from the log's opening, just before the timers above.
  const auto settledFrames =
      std::count_if(frames.begin(), frames.end(), [&](const TFrameLine& f) { return f.Shown >= settleMs; });
  if (settledFrames > 0)
    std::printf("after the first %.1f s: cpu %.3f s, %ld frames shown, %.3f ms cpu per frame\n", settleMs / 1000.0,
                cpuEnd - cpuSettled, long(settledFrames), (cpuEnd - cpuSettled) * 1000 / double(settledFrames));
  PrintFrameFigures(frames, delay);
  std::printf("peak resident memory: %.0f MB, decoding helper %.0f MB\n", PeakKilobytes(RUSAGE_SELF) / 1024.0,
              PeakKilobytes(RUSAGE_CHILDREN) / 1024.0);
  return 0;
}
