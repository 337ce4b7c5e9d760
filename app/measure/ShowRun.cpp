// Runs the slideshow full screen for a while with a frame log, for measuring
// how frames reach the screen.
//
//   fadrix-show-run --frame-log FILE [--seconds N] [--step N] [--delay MS] [--software] [--gallery] FOLDER
//
// The main window opens on FOLDER with the given Step (default 1) and Delay
// (default 16), the shortest display interval, and goes full screen at once.
// It presents through OpenGL where there is a context, as the program does,
// unless --software; with --gallery the effect gallery is opened first and
// plays beside it. At the end the process's CPU time per frame shown goes to
// standard output.
#include <sys/resource.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QSlider>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/FadrixWindow.h"
#include "app/MainForm.h"
#include "app/Picture.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Usage() {
  std::fprintf(stderr, "usage: fadrix-show-run --frame-log FILE [--seconds N] [--step N] [--delay MS] [--software]"
                       " [--gallery] FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  fadrix::app::InstallPictureLoader();
  QStringList args = QApplication::arguments().mid(1);
  QString log, folder;
  int seconds = 10, step = 1, delay = 16;
  bool software = false;
  bool gallery = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == QLatin1String("--frame-log") && hasValue) log = args[++i];
    else if (a == QLatin1String("--seconds") && hasValue) seconds = args[++i].toInt();
    else if (a == QLatin1String("--step") && hasValue) step = args[++i].toInt();
    else if (a == QLatin1String("--delay") && hasValue) delay = args[++i].toInt();
    else if (a == QLatin1String("--software")) software = true;
    else if (a == QLatin1String("--gallery")) gallery = true;
    else if (folder.isEmpty() && !a.startsWith(QLatin1String("--"))) folder = a;
    else return Usage();
  }
  if (log.isEmpty() || folder.isEmpty() || seconds <= 0) return Usage();
  fadrix::app::TFadrixWindow::SetOpenGLAllowed(!software);
  auto frameLog = std::make_shared<fadrix::TFrameLog>(log.toStdString());
  fadrix::app::TMainForm form({folder});
  form.edtProgressStep->setValue(step);
  form.edtProgressDelay->setValue(delay);
  form.tbDisplayInterval->setValue(form.tbDisplayInterval->minimum());
  form.FadrixWindow().SetFrameLog(frameLog);
  form.show();
  if (gallery) form.btnStyleGallery->click();
  form.ShowFullScreen(true);
  const double cpu0 = CpuSeconds();
  QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  const double cpu = CpuSeconds() - cpu0;
  form.Fadrix().Stop();
  form.FadrixWindow().SetFrameLog(nullptr);
  frameLog.reset();  // the last owner: closes the file
  std::ifstream in(log.toStdString());
  long frames = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') ++frames;
  std::printf("%s: cpu %.3f s, %ld frames shown, %.3f ms cpu per frame\n",
              form.FadrixWindow().PresentsWithOpenGL() ? "opengl" : "software", cpu, frames,
              frames ? cpu * 1000 / frames : 0.0);
  return 0;
}
