/*
 * Keeps a picture in one or two forms and draws from the one it needs. The constructor always
 * fills the bitmap and keeps the premultiplied image only if a pixel lets the background through.
 * Draw tests that image: without it the bitmap is drawn directly, with it the visible canvas area
 * is copied out, blended row by row and copied back.
 */
#include "qt/PictureGraphic.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "qt/ImageBridge.h"

namespace fadrix::qt {

TPictureGraphic::TPictureGraphic(const QImage& image) {
  QImage argb = PremultipliedImage(image);
  bool opaque = true;
  // An alpha channel may still be 255 throughout, so the pixels decide; the search ends at the
  // first row with a lower value.
  if (image.hasAlphaChannel()) {
    for (int y = 0; y < argb.height() && opaque; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      opaque = std::all_of(row, row + argb.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
  }
  ImageToBitmap(argb, FBitmap);
  if (!opaque) FImage = std::move(argb);
}

TPictureGraphic::TPictureGraphic(const TPictureGraphic& other) : TCopyableGraphic(), FImage(other.FImage) {
  FBitmap.Assign(other.FBitmap);
}

std::unique_ptr<TGraphic> TPictureGraphic::Clone() const { return std::make_unique<TPictureGraphic>(*this); }

void TPictureGraphic::Draw(TCanvas& canvas, const TRect& dest) const {
  if (FImage.isNull()) {
    FBitmap.Draw(canvas, dest);
    return;
  }
  if (Empty()) return;
  // Blend only over what can show: the destination within the clip box.
  const TRect d = NormalizeRect(dest);
  const int w = d.Width(), h = d.Height();
  TRect box;
  GetClipBox(canvas.Handle(), &box);
  const TRect vis = IntersectRect(d, box);
  if (vis.IsEmpty() || w <= 0 || h <= 0) return;
  const bool flipX = dest.Right < dest.Left, flipY = dest.Bottom < dest.Top;
  const int iw = FImage.width(), ih = FImage.height();

  TBitmap under(vis.Width(), vis.Height());
  BitBlt(under.Canvas().Handle(), 0, 0, vis.Width(), vis.Height(), canvas.Handle(), vis.Left, vis.Top,
         SRCCOPY);
  // Source columns are worked out once for all rows, counted from d.Left so that clipping does not
  // shift the picture. With iw 4 and w 8, offset 5 gives column 2, or 1 when flipped.
  std::vector<int> columns(vis.Width());
  for (int x = vis.Left; x < vis.Right; ++x) {
    int sx = int((static_cast<long long>(x - d.Left) * iw) / w);
    columns[x - vis.Left] = flipX ? iw - 1 - sx : sx;
  }
  for (int y = vis.Top; y < vis.Bottom; ++y) {
    int sy = int((static_cast<long long>(y - d.Top) * ih) / h);
    if (flipY) sy = ih - 1 - sy;
    const auto* src = reinterpret_cast<const QRgb*>(FImage.constScanLine(sy));
    auto* dst = reinterpret_cast<std::uint32_t*>(under.ScanLine(y - vis.Top));
    for (int i = 0; i < vis.Width(); ++i) {
      QRgb s = src[columns[i]];
      unsigned a = qAlpha(s);
      if (a == 255) {
        dst[i] = s & 0x00FFFFFF;
      } else if (a != 0) {
        std::uint32_t b = dst[i];
        unsigned inv = 255 - a;
        auto mix = [&](int shift) {
          // The source is already multiplied by its alpha, so only the background is scaled,
          // rounded to nearest: 100 at alpha 128 over 200 gives 100 + 100 = 200.
          unsigned v = ((s >> shift) & 0xFF) + (((b >> shift) & 0xFF) * inv + 127) / 255;
          return std::min(v, 255u) << shift;
        };
        dst[i] = mix(0) | mix(8) | mix(16);
      }
    }
  }
  BitBlt(canvas.Handle(), vis.Left, vis.Top, vis.Width(), vis.Height(), under.Canvas().Handle(), 0, 0,
         SRCCOPY);
}

}  // namespace fadrix::qt
