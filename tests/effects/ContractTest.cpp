// The promises every effect keeps, checked for every style at once: over odd,
// tiny, flat and tall sizes and every progress 1 .. 99, an effect leaves
// Image, the bitmap sizes, the clip and the stretch mode as it found them.
// Writes outside either bitmap show up under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

struct TSize {
  int w, h;
};

const TSize kSizes[] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {5, 3}, {9, 13}, {13, 9}, {64, 48}, {37, 61}, {101, 3}};

class EffectContract : public ::testing::TestWithParam<int> {};

TEST_P(EffectContract, KeepsTheSharedPromises) {
  const int style = GetParam();
  for (const TSize& size : kSizes) {
    TBitmap image(size.w, size.h), display(size.w, size.h), old(size.w, size.h);
    test::FillNoise(image, 1u + size.w);
    test::FillNoise(old, 1000u + size.h);
    TBitmap imageCopy(size.w, size.h);
    imageCopy.Assign(image);
    const std::uint32_t imageHandle = image.Handle();
    HDC dc = display.Canvas().Handle();
    for (int p = 1; p <= 99; ++p) {
      SCOPED_TRACE("style " + std::to_string(style) + " size " + std::to_string(size.w) + "x" +
                   std::to_string(size.h) + " progress " + std::to_string(p));
      display.Assign(old);
      SetStretchBltMode(dc, COLORONCOLOR);
      TPoint e = EffectExtents(size.w, size.h, p);
      EffectTable[style].Proc(display, image, size.w, size.h, e.x, e.y, p);
      ASSERT_EQ(dc->ClipRegion(), nullptr) << "clip left selected";
      ASSERT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
      ASSERT_EQ(dc->ViewportOrg(), (TPoint{0, 0}));
      ASSERT_EQ(display.Width(), size.w);
      ASSERT_EQ(display.Height(), size.h);
      ASSERT_EQ(image.Handle(), imageHandle);
      ASSERT_TRUE(test::BitmapsEqual(image, imageCopy, "image-style" + std::to_string(style)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, EffectContract, ::testing::Range(1, EffectCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Style" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace fadrix
