// Where Qt's images and the core's bitmaps meet.
//
// A TBitmap holds blue, green, red and a fourth byte that is always 0; a
// QImage from here is Format_RGB32 with every alpha 0xFF. A picture with
// transparent parts becomes a bitmap of its colours laid over black (its
// premultiplied colours): what shows where nothing is drawn beneath it.
// Nothing here needs a QGuiApplication, and all of it may run on any thread.
#pragma once

#include <QImage>
#include <memory>

#include "platform/Bitmap.h"

namespace fadrix::qt {

// A picture that cannot be read or is refused. The message names the
// picture and why: "NAME: why".
class EPictureError : public EFadrixError {
 public:
  using EFadrixError::EFadrixError;
};

// The largest picture decoded, in pixels: 256 megapixels of 10^6, as
// cameras count them and as the messages say.
inline constexpr long long MaxPicturePixels = 256LL * 1000 * 1000;

// Raises EPictureError("NAME: why").
[[noreturn]] void FailPicture(const QString& name, const QString& why);
// Raises EPictureError for a picture of more than MaxPicturePixels; a size
// that is not known yet (not positive) passes.
void CheckPictureSize(const QString& name, QSize size);

// `image` as Format_ARGB32_Premultiplied, without a copy when it is already
// laid out so (an opaque Format_RGB32 reads the same).
QImage PremultipliedImage(const QImage& image);

// Copies the picture into `bitmap`, resized to it, alpha dropped.
void ImageToBitmap(const QImage& image, TBitmap& bitmap);
std::unique_ptr<TBitmap> BitmapFromImage(const QImage& image);

// The bitmap, or the part of it inside `part` (callers clip first), as an
// opaque image.
QImage ImageFromBitmap(const TBitmap& bitmap);
QImage ImageFromBitmap(const TBitmap& bitmap, const TRect& part);
// The bitmap's pixels from `source` on into the `dest` rectangle of a 32-bit
// image (Format_RGB32 or Format_ARGB32_Premultiplied), made opaque, without
// detaching it: a backing store takes them in place. Callers clip both
// rectangles first.
void CopyBitmapToImage(const TBitmap& from, QPoint source, QImage& to, const QRect& dest);

// `image` scaled smoothly to fill `size`, the middle kept where the aspect
// differs; as it is when it has that size already; null when either is empty.
QImage CoverScaled(const QImage& image, QSize size);

}  // namespace fadrix::qt
