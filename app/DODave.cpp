// DODave: the slideshow program.
//
//   DODave [--] [FOLDER]
//
// Shows the pictures of FOLDER, or of the Photos folder beside the program.
// Without an argument a splash window plays first. Qt reads none of the
// arguments (see CommandLine.h), only its environment.
#include <QApplication>

#include "app/CommandLine.h"
#include "app/ErrorReport.h"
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
  const QStringList arguments = fadrix::app::ProgramArguments(argc, argv);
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
    form.show();
    result = app.exec();
  }
  return result;
}
