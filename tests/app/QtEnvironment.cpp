// One QApplication for the whole test program, on Qt's offscreen platform
// unless the caller chose another.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

namespace {

class TQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
};

const auto* const GEnvironment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
