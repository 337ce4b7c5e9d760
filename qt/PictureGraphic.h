// A decoded picture as a graphic the control can draw.
#pragma once

#include <QImage>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Picture.h"

namespace fadrix::qt {

// Opaque pictures are drawn by block transfer; pictures with transparent
// parts are blended over what the canvas already holds.
class TPictureGraphic : public TCopyableGraphic {
 public:
  explicit TPictureGraphic(const QImage& image);
  TPictureGraphic(const TPictureGraphic& other);

  int Width() const override { return FBitmap.Width(); }
  int Height() const override { return FBitmap.Height(); }
  void Draw(TCanvas& canvas, const TRect& dest) const override;
  std::unique_ptr<TGraphic> Clone() const override;

  bool HasAlpha() const { return !FImage.isNull(); }
  const TBitmap& Bitmap() const { return FBitmap; }

 private:
  TBitmap FBitmap;  // the colours over black, as ImageToBitmap gives them
  QImage FImage;    // premultiplied ARGB, kept only when some pixel is not opaque
};

}  // namespace fadrix::qt
