// DODave: the slideshow program.
//
//   DODave [--frame-log FILE] [--] [FOLDER]
//
// Shows the pictures of FOLDER, or of the Photos folder beside the program.
// Without an argument a splash window plays first. Qt reads none of the
// arguments (see CommandLine.h), only its environment. --frame-log, first
// when given, writes a line for every frame of the slideshow that reaches the
// screen (control/FrameLog.h).
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/MainForm.h"
#include "app/Picture.h"
#include "app/SplashForm.h"

namespace {

// An error that escapes an event handler is reported and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    try {
      return QApplication::notify(receiver, e);
    } catch (...) {
      fadrix::app::ReportError(std::current_exception());
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::shared_ptr<fadrix::TFrameLog> frameLog;
  int frameLogArgs = 0;
  if (argc >= 2 && std::strcmp(argv[1], "--frame-log") == 0) {
    frameLogArgs = argc >= 3 ? 2 : 1;
    try {
      if (argc < 3) throw fadrix::EFadrixError("--frame-log needs a file name");
      frameLog = std::make_shared<fadrix::TFrameLog>(argv[2]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DODave: %s\n", e.what());
    }
  }
  // The last argument of --frame-log stands in for the program name.
  const QStringList arguments = fadrix::app::ProgramArguments(argc - frameLogArgs, argv + frameLogArgs);
  // Qt would take any argument that looks like one of its options.
  static char programName[] = "DODave";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
  TApplication app(qtArgc, qtArgv);
  QApplication::setApplicationName(QString::fromLatin1(fadrix::app::ApplicationTitle));
  fadrix::app::InstallPictureLoader();
  auto splash = fadrix::app::ShowSplash(arguments);
  int result;
  {
    fadrix::app::TMainForm form(arguments);
    splash.reset();
    if (frameLog)
      for (auto* window : form.findChildren<fadrix::app::TFadrixWindow*>()) window->SetFrameLog(frameLog);
    form.show();
    result = app.exec();
  }
  return result;
}
