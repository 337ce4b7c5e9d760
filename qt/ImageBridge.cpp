#include "qt/ImageBridge.h"

#include <QString>
#include <cstdint>

namespace fadrix::qt {

void FailPicture(const QString& name, const QString& why) {
  throw EPictureError(QStringLiteral("%1: %2").arg(name, why).toStdString());
}

void CheckPictureSize(const QString& name, QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return;
  if (static_cast<long long>(size.width()) * size.height() > MaxPicturePixels)
    FailPicture(name, QStringLiteral("%1 x %2 pixels is too large a picture (at most %3 megapixels)")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(MaxPicturePixels / 1000000));
}

QImage PremultipliedImage(const QImage& image) {
  if (image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32)
    return image;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void ImageToBitmap(const QImage& image, TBitmap& bitmap) {
  const QImage argb = PremultipliedImage(image);
  bitmap.SetSize(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* dst = reinterpret_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < argb.width(); ++x) dst[x] = src[x] & 0x00FFFFFFu;
  }
}

std::unique_ptr<TBitmap> BitmapFromImage(const QImage& image) {
  auto bitmap = std::make_unique<TBitmap>();
  ImageToBitmap(image, *bitmap);
  return bitmap;
}

QImage ImageFromBitmap(const TBitmap& bitmap) {
  return ImageFromBitmap(bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
}

QImage ImageFromBitmap(const TBitmap& bitmap, const TRect& part) {
  QImage image(part.Width(), part.Height(), QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = part.Top; y < part.Bottom; ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(bitmap.ScanLine(y)) + part.Left;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y - part.Top));
    for (int x = 0; x < part.Width(); ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return image;
}

}  // namespace fadrix::qt
