// DODave: the slideshow program.
//
//   DODave [OPTIONS] [--] [FOLDER|PICTURE]     (DODave --help lists them)
//
// Shows the pictures of FOLDER (or of PICTURE's folder, that one first), or
// of the folder shown last, or the sample pictures: the Photos folder beside
// the program, or the installed one under share/.
// Without a path a splash window plays first. Qt reads none of the arguments
// (see CommandLine.h), only its environment. --frame-log FILE writes a line
// for every frame of the slideshow that reaches the screen
// (control/FrameLog.h).
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/GlPresenter.h"
#include "app/Installation.h"
#include "app/Language.h"
#include "app/MainForm.h"
#include "app/Options.h"
#include "app/Picture.h"
#include "app/Settings.h"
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

void Describe() {
  QCoreApplication::setOrganizationName(QStringLiteral("Fadrix"));
  QCoreApplication::setApplicationName(QStringLiteral("DODave"));
  QCoreApplication::setApplicationVersion(QStringLiteral(FADRIX_VERSION));
}

// Help, version or a bad option: answered on the terminal, no window needed.
int Answer(const fadrix::app::TCommandLine& commandLine, char* program) {
  using fadrix::app::TCommandLine;
  int argc = 1;
  char* argv[] = {program, nullptr};
  QCoreApplication core(argc, argv);
  Describe();
  fadrix::app::InstallLanguage(commandLine.Language());
  const bool error = commandLine.Action() == TCommandLine::caError;
  const QString text = commandLine.Action() == TCommandLine::caHelp      ? commandLine.HelpText()
                       : commandLine.Action() == TCommandLine::caVersion ? commandLine.VersionText() + u'\n'
                                                                         : commandLine.ErrorText() + u'\n';
  std::fputs(text.toLocal8Bit().constData(), error ? stderr : stdout);
  return error ? 2 : 0;
}

// SIGTERM, SIGINT and SIGHUP end the program as closing its window does, so
// the settings are kept: the handler only writes a byte that the event loop
// reads.
int GSignalPipe[2] = {-1, -1};
// quit() is lost before the main loop runs (a box during start-up, the
// splash): then every running loop ends and the main one is skipped.
bool GMainLoopRunning = false;
bool GQuitBeforeMainLoop = false;

void QuitOnSignals(QObject* parent) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, GSignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(GSignalPipe[1], QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
    char byte;
    [[maybe_unused]] auto n = ::read(GSignalPipe[1], &byte, 1);
    if (GMainLoopRunning) {
      QCoreApplication::quit();
      return;
    }
    GQuitBeforeMainLoop = true;
    QCoreApplication::exit(0);
  });
  struct sigaction action = {};
  action.sa_handler = [](int) {
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(GSignalPipe[0], &byte, 1);
  };
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  using fadrix::app::TCommandLine;
  static char programName[] = "DODave";
  char* program = argc > 0 && argv[0] ? argv[0] : programName;
  const QStringList arguments = fadrix::app::ProgramArguments(argc, argv);
  const TCommandLine commandLine(arguments);
  if (commandLine.Action() != TCommandLine::caRun) return Answer(commandLine, program);
  const fadrix::app::TOptions& options = commandLine.Options();

  // Qt would take any argument that looks like one of its options.
  int qtArgc = 1;
  char* qtArgv[] = {program, nullptr};
  TApplication app(qtArgc, qtArgv);
  Describe();
  QApplication::setApplicationName(QString::fromLatin1(fadrix::app::ApplicationTitle));
  // Lets the desktop match the windows to the installed entry and its icon.
  QApplication::setDesktopFileName(QString::fromLatin1(fadrix::app::DesktopId));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromLatin1(fadrix::app::DesktopId)));
  fadrix::app::InstallPictureLoader();
  QuitOnSignals(&app);
  // OpenGL only pays where a graphics processor draws it.
  fadrix::app::TFadrixWindow::SetOpenGLAllowed(!options.Software && fadrix::app::TGlPresenter::Accelerated());
  fadrix::app::TFadrixWindow::SetSharedMemoryAllowed(options.SharedMemory);

  const QString settingsPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/Fadrix/DODave.conf");
  if (fadrix::app::PutAsideUnusableSettings(settingsPath))
    std::fprintf(stderr, "DODave: %s is no settings file; moved aside to %s.unused\n",
                 qPrintable(settingsPath), qPrintable(settingsPath));
  QSettings settings(settingsPath, QSettings::IniFormat);
  if (options.ResetSettings) settings.clear();
  // The windows read their texts as they are built.
  const fadrix::app::TRemembered remembered = fadrix::app::ReadRemembered(settings);
  fadrix::app::InstallLanguage(options.Language ? *options.Language
                                                : fadrix::app::LanguageOf(remembered.Language.value_or(
                                                      fadrix::app::TLanguageSetting::lsSystem)));

  // A log that cannot be opened is told; the show goes on without it.
  std::shared_ptr<fadrix::TFrameLog> frameLog;
  if (!options.FrameLog.isEmpty()) {
    try {
      frameLog = std::make_shared<fadrix::TFrameLog>(QFile::encodeName(options.FrameLog).toStdString());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DODave: %s\n", e.what());
    }
  }

  // The splash plays only without arguments: hand it those that skip it.
  auto splash = fadrix::app::ShowSplash(options.PlaysSplash() ? QStringList() : arguments);
  int result;
  {
    fadrix::app::TMainForm form(options, &settings);
    splash.reset();
    if (frameLog)
      for (auto* window : form.findChildren<fadrix::app::TFadrixWindow*>()) window->SetFrameLog(frameLog);
    form.show();
    QTimer::singleShot(0, &app, [] { GMainLoopRunning = true; });
    result = GQuitBeforeMainLoop ? 0 : app.exec();
  }
  return result;
}
