// What showing a frame costs, as the host learns it from the frames shown.
#include <gtest/gtest.h>

#include "app/ShowCost.h"

namespace fadrix::app {
namespace {

TEST(ShowCost, LearnsAFixedPartAndAPartPerPixel) {
  TShowCost cost;
  EXPECT_EQ(cost.Predict(1000), 0);
  // 300 us and 2 ns a pixel, bands of growing width as a wipe draws them.
  for (int i = 1; i <= 40; ++i) {
    const double pixels = 20000.0 * i;
    cost.Add(pixels, 300 + 0.002 * pixels);
  }
  EXPECT_NEAR(cost.Predict(0), 300, 1);
  EXPECT_NEAR(cost.Predict(8294400), 300 + 0.002 * 8294400, 5);
}

TEST(ShowCost, FramesOfOneSizeGoByTheirMeanAndTheRecentWeighMore) {
  TShowCost cost;
  for (int i = 0; i < 50; ++i) cost.Add(1000, 4000);
  EXPECT_NEAR(cost.Predict(1000), 4000, 1);
  // Never below nothing, whatever the fit says far off.
  EXPECT_GE(cost.Predict(0), 0);
  // Showing got dearer: the estimate follows within a few dozen frames.
  for (int i = 0; i < 48; ++i) cost.Add(1000, 8000);
  EXPECT_GT(cost.Predict(1000), 7700);
}

}  // namespace
}  // namespace fadrix::app
