#include "qt/ImageBridge.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <pixman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Cpu.h"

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

namespace {

// The pixels' colours with the fourth byte cleared, as the bitmap keeps them.
void ColourRow(std::uint32_t* out, const std::uint32_t* in, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; x + 4 <= n; x += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(v, colour));
  }
#endif
  for (; x < n; ++x) out[x] = in[x] & 0x00FFFFFFu;
}

}  // namespace

void ImageToBitmap(const QImage& image, TBitmap& bitmap) {
  const QImage argb = PremultipliedImage(image);
  const int width = argb.width(), height = argb.height();
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    ColourRow(reinterpret_cast<std::uint32_t*>(bitmap.ScanLine(y)),
              reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y)), width);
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
  if (!image.isNull()) CopyBitmapToImage(bitmap, {part.Left, part.Top}, image, image.rect());
  return image;
}

namespace {

struct TPixmanUnref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using TPixmanImage = std::unique_ptr<pixman_image_t, TPixmanUnref>;

// A frame larger than this goes into the store with non-temporal stores: the
// X server reads it next, from memory, and so it need not pass the cache.
constexpr long long StreamingBytes = 4ll << 20;

#if defined(__x86_64__)
// One row with the fourth byte set, written past the cache. Loads may be
// unaligned; the stores are aligned to 32 bytes, so the ends go one by one.
__attribute__((target("avx2"))) void StreamRowOpaque(std::uint32_t* out, const std::uint32_t* in, int n) {
  int k = 0;
  for (; k < n && (reinterpret_cast<std::uintptr_t>(out + k) & 31) != 0; ++k) out[k] = in[k] | 0xFF000000u;
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  for (; k + 8 <= n; k += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k), _mm256_or_si256(v, alpha));
  }
  for (; k < n; ++k) out[k] = in[k] | 0xFF000000u;
}

// The whole block past the cache; false where it is too small to pay, reaches
// outside either image (pixman clips those) or the processor cannot.
bool StreamBlock(const TBitmap& from, QPoint source, QImage& to, const QRect& dest) {
  if (static_cast<long long>(dest.width()) * dest.height() * 4 < StreamingBytes || !CpuHasAvx2()) return false;
  if (source.x() < 0 || source.y() < 0 || source.x() + dest.width() > from.Width() ||
      source.y() + dest.height() > from.Height() || !to.rect().contains(dest))
    return false;
  auto* bits = const_cast<uchar*>(to.constBits());
  for (int y = 0; y < dest.height(); ++y) {
    // Row 0 of the bitmap is its bottom row in memory: ScanLine gives the top-down row.
    const auto* in = reinterpret_cast<const std::uint32_t*>(from.ScanLine(source.y() + y)) + source.x();
    auto* out = reinterpret_cast<std::uint32_t*>(bits + (dest.y() + y) * to.bytesPerLine()) + dest.x();
    StreamRowOpaque(out, in, dest.width());
  }
  _mm_sfence();
  return true;
}
#else
bool StreamBlock(const TBitmap&, QPoint, QImage&, const QRect&) { return false; }
#endif

}  // namespace

// pixman walks the bitmap's bottom-up rows by a negative stride and sets the
// fourth byte in the same pass (its SIMD "x888 to 8888" copy).
void CopyBitmapToImage(const TBitmap& from, QPoint source, QImage& to, const QRect& dest) {
  if (from.Empty() || to.isNull() || dest.isEmpty()) return;
  if (StreamBlock(from, source, to, dest)) return;
  auto* fromRow0 = reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(from.ScanLine(0)));
  TPixmanImage src(pixman_image_create_bits(PIXMAN_x8r8g8b8, from.Width(), from.Height(), fromRow0, -from.Stride()));
  // constBits: no detach, the pixels stay the ones the image's owner shows.
  auto* toBits = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(to.constBits()));
  TPixmanImage dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, to.width(), to.height(), toBits, int(to.bytesPerLine())));
  if (!src || !dst) return;
  pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, dst.get(), source.x(), source.y(), 0, 0, dest.x(),
                           dest.y(), dest.width(), dest.height());
}

QImage CoverScaled(const QImage& image, QSize size) {
  if (image.isNull() || size.isEmpty()) return {};
  if (image.size() == size) return image;
  const QImage scaled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                     size.width(), size.height());
}

}  // namespace fadrix::qt
