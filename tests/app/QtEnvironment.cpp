// One QApplication for the whole test program, on Qt's offscreen platform
// unless the caller chose another. The offscreen platform gets two screens
// side by side, the primary one first at its usual size, so that tests can
// see which monitor a window goes to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryFile>
#include <cstdlib>

namespace {

class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
      FScreens.open();
      FScreens.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1},
        {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}]})");
      FScreens.flush();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(FScreens.fileName()));
    }
    static int argc = 1;
    static char name[] = "fadrix_app_tests";
    static char* argv[] = {name, nullptr};
    FApp = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete FApp;
    FApp = nullptr;
  }

 private:
  QApplication* FApp = nullptr;
  QTemporaryFile FScreens;
};

const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
