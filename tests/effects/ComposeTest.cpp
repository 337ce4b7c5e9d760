// The one frame composition that the control, the renderer and the benchmarks
// share: which hooks a frame raises, in which order, on which bitmaps, and
// what each end of a transition shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Compose.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

// Records each hook with the pixel Screen holds at (0, 0) when it is raised;
// the custom draw paints Screen's first pixel.
class TRecorder final : public TFrameHooks {
 public:
  TRecorder(const TBitmap& image, const TBitmap& display) : FImage(image), FDisplay(display) {}
  void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) override { Add("before", Picture, Screen); }
  void CustomDraw(TBitmap& Picture, TBitmap& Screen) override {
    Add("custom", Picture, Screen);
    Screen.SetPixel(0, 0, 0x00ABCDEF);
  }
  void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) override { Add("after", Picture, Screen); }

  std::vector<std::string> Names;
  std::vector<std::uint32_t> Corner;
  bool WrongBitmaps = false;

 private:
  void Add(const char* name, TBitmap& picture, TBitmap& screen) {
    Names.emplace_back(name);
    Corner.push_back(screen.Pixel(0, 0) & 0xFFFFFF);
    WrongBitmaps |= &picture != &FImage || &screen != &FDisplay;
  }
  const TBitmap& FImage;
  const TBitmap& FDisplay;
};

struct HookCase {
  const char* Name;
  int Style, Progress;
  std::vector<std::string> Hooks;
  std::uint32_t Final;  // Display at (0, 0) afterwards
};

constexpr std::uint32_t kOld = 0x112233, kNew = 0x445566, kDrawn = 0xABCDEF;

const HookCase kHooks[] = {
    {"custom_at_0", 0, 0, {"before", "after"}, kOld},
    {"custom_midway", 0, 50, {"before", "custom", "after"}, kDrawn},
    {"custom_at_100", 0, 100, {"before", "after"}, kNew},
    {"effect_midway", 1, 99, {"before", "after"}, kNew},
    {"effect_at_0", 1, 0, {"before", "after"}, kOld},
    {"effect_at_100", 51, 100, {"before", "after"}, kNew},
};

TEST(ComposeEffectFrame, RaisesTheFrameHooksInOrder) {
  for (const HookCase& c : kHooks) {
    SCOPED_TRACE(c.Name);
    TBitmap old(8, 6), image(8, 6), display(8, 6);
    test::FillSolid(old, kOld);
    test::FillSolid(image, kNew);
    test::FillSolid(display, 0);
    TRecorder hooks(image, display);
    ComposeEffectFrame(display, old, image, c.Style, c.Progress, &hooks);
    EXPECT_EQ(hooks.Names, c.Hooks);
    EXPECT_FALSE(hooks.WrongBitmaps);
    // The before hook sees the old screen already copied in.
    ASSERT_FALSE(hooks.Corner.empty());
    EXPECT_EQ(hooks.Corner.front(), kOld);
    EXPECT_EQ(hooks.Corner.back(), c.Final);
    EXPECT_EQ(display.Pixel(0, 0) & 0xFFFFFF, c.Final);
  }
}

TEST(ComposeEffectFrame, WithoutHooksACustomFrameShowsTheOldScreen) {
  TBitmap old(5, 4), image(5, 4), display(5, 4);
  test::FillNoise(old, 7);
  test::FillPattern(image);
  for (int p : {1, 50, 99}) {
    ComposeEffectFrame(display, old, image, 0, p);
    EXPECT_TRUE(test::BitmapsEqual(display, old, "custom-no-hooks"));
  }
  ComposeEffectFrame(display, old, image, 0, 100);
  EXPECT_TRUE(test::BitmapsEqual(display, image, "custom-at-100"));
}

}  // namespace
}  // namespace fadrix
