#include <gtest/gtest.h>

#include <QImage>

#include "qt/ImageBridge.h"
#include "support/TestSupport.h"

namespace fadrix::qt {
namespace {

TEST(ImageBridge, BitmapsCrossToImagesAndBackUnchanged) {
  TBitmap noise(37, 23);
  test::FillNoise(noise, 5);
  const QImage image = ImageFromBitmap(noise);
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(37, 23));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      ASSERT_EQ(image.pixel(x, y), (noise.Pixel(x, y) & 0xFFFFFFu) | 0xFF000000u) << x << "," << y;
    }
  TBitmap back;
  ImageToBitmap(image, back);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(back.Pixel(x, y), noise.Pixel(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST(ImageBridge, PartOfABitmapIsThatRectangle) {
  TBitmap pattern(20, 10);
  test::FillPattern(pattern);
  const QImage part = ImageFromBitmap(pattern, {3, 2, 9, 7});
  ASSERT_EQ(part.size(), QSize(6, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(part.pixel(x, y), (pattern.Pixel(x + 3, y + 2) & 0xFFFFFFu) | 0xFF000000u) << x << "," << y;
}

// Whatever the image's layout, a pixel lands as its colour over black, and
// the fourth byte is 0.
TEST(ImageBridge, TransparentPixelsLandAsTheirColourOverBlack) {
  struct Case {
    const char* Name;
    QImage::Format Format;
  } const cases[] = {
      {"ARGB32", QImage::Format_ARGB32},
      {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied},
      {"RGBA8888", QImage::Format_RGBA8888},
      {"RGBA64 (16 bits a channel)", QImage::Format_RGBA64},
      {"RGB32", QImage::Format_RGB32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(200, 100, 50, 255));
    source.setPixel(1, 0, qRgba(200, 100, 50, 128));
    source.setPixel(2, 0, qRgba(255, 255, 255, 0));
    const bool opaque = c.Format == QImage::Format_RGB32;
    TBitmap bmp;
    ImageToBitmap(source.convertToFormat(c.Format), bmp);
    ASSERT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Pixel(0, 0), 0xC86432u);
    const std::uint32_t half = bmp.Pixel(1, 0);
    EXPECT_EQ(half >> 24, 0u);
    EXPECT_NEAR(int((half >> 16) & 0xFF), opaque ? 200 : 100, 1);
    EXPECT_NEAR(int((half >> 8) & 0xFF), opaque ? 100 : 50, 1);
    EXPECT_NEAR(int(half & 0xFF), opaque ? 50 : 25, 1);
    EXPECT_EQ(bmp.Pixel(2, 0), opaque ? 0xFFFFFFu : 0u);
  }
}

}  // namespace
}  // namespace fadrix::qt
