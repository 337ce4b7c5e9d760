/*
 * Pixels cross between TBitmap and QImage here, and each result is compared with a value worked
 * out from the input. Going to an image the fourth byte must become 255, coming back it must be 0,
 * so the comparisons mask the bitmap's own fourth byte or overwrite it. Whole bitmaps, a cut-out
 * rectangle, blocks copied into an existing image and transparent sources are covered in turn.
 */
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
  // Starts without a size, so the conversion has to give it the image's dimensions before the
  // pixels can match.
  TBitmap back;
  ImageToBitmap(image, back);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(back.Pixel(x, y), noise.Pixel(x, y) & 0xFFFFFFu) << x << "," << y;
}

TEST(ImageBridge, PartOfABitmapIsThatRectangle) {
  TBitmap pattern(20, 10);
  test::FillPattern(pattern);
  // The rectangle holds left, top, right, bottom with the last two exclusive: 9 - 3 = 6 columns
  // and 7 - 2 = 5 rows.
  const QImage part = ImageFromBitmap(pattern, {3, 2, 9, 7});
  ASSERT_EQ(part.size(), QSize(6, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(part.pixel(x, y), (pattern.Pixel(x + 3, y + 2) & 0xFFFFFFu) | 0xFF000000u) << x << "," << y;
}

// A block lands opaque where it is put and nothing else changes, for blocks
// small and large (the large ones take another copy), at offsets that leave
// rows unaligned, whole or reaching outside the image.
TEST(ImageBridge, BlocksLandOpaqueWhereTheyArePut) {
  struct Case {
    const char* Name;
    int Width, Height;  // of the bitmap; the image is 8 pixels wider and 6 higher
    QPoint Source;
    QRect Dest;
  } const cases[] = {
      {"small", 40, 30, {3, 2}, {5, 1, 31, 27}},
      {"large, aligned", 1280, 1000, {0, 0}, {0, 0, 1280, 1000}},
      {"large, odd offsets", 1283, 1001, {1, 3}, {7, 5, 1277, 998}},
      {"large, past the image", 1283, 1001, {0, 0}, {9, 7, 1283, 1001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap from(c.Width, c.Height);
    test::FillNoise(from, 11);
    QImage to(c.Width + 8, c.Height + 6, QImage::Format_ARGB32_Premultiplied);
    to.fill(0x12345678u);
    CopyBitmapToImage(from, c.Source, to, c.Dest);
    // Three limits meet: the requested block, the image, and the bitmap shifted to where its pixel
    // (0, 0) would land. In the last case the block spans x 9 to 1291 but the image ends at 1290,
    // so 1282 columns and 1000 rows remain.
    const QRect put = c.Dest & to.rect() & QRect(c.Dest.topLeft() - c.Source, QSize(c.Width, c.Height));
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        const QPoint at(x, y);
        // May lie outside the bitmap, so it is read only where put contains the point.
        const QPoint in = at - c.Dest.topLeft() + c.Source;
        const QRgb want = put.contains(at) ? (from.Pixel(in.x(), in.y()) | 0xFF000000u) : 0x12345678u;
        // Raw words are compared because pixel() would convert from premultiplied form, and the
        // fill value, with red above alpha, is no valid premultiplied colour.
        ASSERT_EQ(reinterpret_cast<const QRgb*>(to.constScanLine(y))[x], want) << x << "," << y;
      }
  }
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
    // Converting to RGB32 drops alpha and keeps the colour, so nothing is left to blend with
    // black.
    const bool opaque = c.Format == QImage::Format_RGB32;
    TBitmap bmp;
    ImageToBitmap(source.convertToFormat(c.Format), bmp);
    ASSERT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Pixel(0, 0), 0xC86432u);
    const std::uint32_t half = bmp.Pixel(1, 0);
    EXPECT_EQ(half >> 24, 0u);
    // 200 * 128 / 255 is about 100.4; the tolerance of 1 absorbs rounding on the way through each
    // format.
    EXPECT_NEAR(int((half >> 16) & 0xFF), opaque ? 200 : 100, 1);
    EXPECT_NEAR(int((half >> 8) & 0xFF), opaque ? 100 : 50, 1);
    EXPECT_NEAR(int(half & 0xFF), opaque ? 50 : 25, 1);
    EXPECT_EQ(bmp.Pixel(2, 0), opaque ? 0xFFFFFFu : 0u);
  }
}

}  // namespace
}  // namespace fadrix::qt
