// The widgets need a QApplication. On the offscreen platform it gets two
// screens side by side, the primary one first at its usual size, so that
// tests can see which monitor a window goes to.
#include <QApplication>
#include <QFile>
#include <QTemporaryFile>

#include "support/QtEnvironment.h"

namespace {

// Set up before the application: the platform reads its screens at start.
class TTwoScreens : public ::testing::Environment {
 public:
  void SetUp() override {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    FScreens.open();
    FScreens.write(R"({"screens": [
      {"name": "left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1},
      {"name": "right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}]})");
    FScreens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(FScreens.fileName()));
  }

 private:
  QTemporaryFile FScreens;
};

const auto* const GScreens = ::testing::AddGlobalTestEnvironment(new TTwoScreens);
const auto* const GEnvironment =
    ::testing::AddGlobalTestEnvironment(new fadrix::test::TQtEnvironment<QApplication>("fadrix_app_tests"));

}  // namespace
