// One Qt application object for a whole test program, on Qt's offscreen
// platform unless the caller chose another. A suite installs it with
//   const auto* const GEnvironment =
//       ::testing::AddGlobalTestEnvironment(new test::TQtEnvironment<QGuiApplication>("name"));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace fadrix::test {

template <typename TApplication>
class TQtEnvironment : public ::testing::Environment {
 public:
  explicit TQtEnvironment(const char* name) : FName(name) {}

  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    FArgv[0] = FName.data();
    FApp = std::make_unique<TApplication>(FArgc, FArgv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::string FName;
  int FArgc = 1;  // Qt keeps references to both for the application's life
  char* FArgv[2] = {nullptr, nullptr};
  std::unique_ptr<TApplication> FApp;
};

}  // namespace fadrix::test
