/*
 * Runs one unthreaded transition on a headless window and checks, right after Execute returns,
 * that it completed exactly once and progress reads 100.
 */
#include <gtest/gtest.h>

#include "control/Fadrix.h"
#include "control/HeadlessWindow.h"

namespace fadrix {
TEST(Smoke, InlineTransitionCompletes) {
  THeadlessWindow window;
  TFadrix f(window);
  f.SetThreaded(false);
  f.SetStyle(0);
  f.SetStep(10);
  f.SetDelay(1);
  f.Picture().Bitmap().SetSize(20, 10);
  int complete = 0;
  f.OnComplete = [&](TObject&) { ++complete; };
  f.Execute();
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(f.Progress(), 100);
}
}  // namespace fadrix
