// Picture files: decoding by extension into graphics the control can draw.
//
// Every decoder below is a maintained library: Qt's image readers (libjpeg-turbo
// for JPEG), libwmf for WMF and libemf2svg for EMF, both through Qt's SVG
// renderer. A picture is decoded completely when it is loaded, so drawing it
// later cannot fail. Nothing larger than MaxPicturePixels is decoded: the size
// a file's header claims is checked before any pixel buffer is allocated.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/Picture.h"

namespace fadrix::app {

// A picture file that cannot be read. The message names the file and why.
class EPictureError : public EFadrixError {
 public:
  using EFadrixError::EFadrixError;
};

inline constexpr long long MaxPicturePixels = 256LL * 1000 * 1000;

// A decoded picture. Opaque pictures are drawn by block transfer; pictures
// with transparent parts are blended over what the canvas already holds.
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
  TBitmap FBitmap;  // the colours, alpha dropped
  QImage FImage;    // premultiplied ARGB, kept only when some pixel is not opaque
};

// Lower-case extensions without dot that LoadPicture reads, in mask order.
const QStringList& PictureExtensions();
// "*.bmp;*.ico;..." built from PictureExtensions().
QString PictureFileMask();
// The same patterns as a list, for directory listings and file dialogs.
QStringList PictureNameFilters();

// Decodes a file, picking the decoder by its extension. Raises EPictureError.
std::unique_ptr<TPictureGraphic> LoadPicture(const QString& path);
// Decodes bytes held in memory; `extension` picks the decoder, `name` is used
// in error messages.
std::unique_ptr<TPictureGraphic> LoadPictureData(const QByteArray& data, const QString& extension,
                                                 const QString& name);

// Makes TPicture::LoadFromFile read files with LoadPicture.
void InstallPictureLoader();

// A picture as a 32-bit bitmap (for captures and tests).
std::unique_ptr<TBitmap> BitmapFromImage(const QImage& image);
QImage ImageFromBitmap(const TBitmap& bitmap);

}  // namespace fadrix::app
