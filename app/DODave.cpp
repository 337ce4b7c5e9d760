// DODave: the slideshow program.
//
//   DODave [--frame-log FILE] [FOLDER]
//
// Shows the pictures of FOLDER, or of the Photos folder beside the program.
// Without an argument a splash window plays first. --frame-log writes a line
// for every frame of the slideshow that reaches the screen (control/FrameLog.h).
#include <QApplication>
#include <cstdio>
#include <memory>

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
  TApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(fadrix::app::ApplicationTitle));
  fadrix::app::InstallPictureLoader();
  QStringList arguments = QApplication::arguments().mid(1);
  std::shared_ptr<fadrix::TFrameLog> frameLog;
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--frame-log")); at >= 0) {
    const QString path = at + 1 < arguments.size() ? arguments.takeAt(at + 1) : QString();
    arguments.removeAt(at);
    try {
      if (path.isEmpty()) throw fadrix::EFadrixError("--frame-log needs a file name");
      frameLog = std::make_shared<fadrix::TFrameLog>(path.toStdString());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DODave: %s\n", e.what());
    }
  }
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
