/*
 * Reads picture files into graphics that can be painted on a canvas, and converts between QImage
 * and TBitmap. The extension chooses the way: WMF is turned into PNG and EMF into SVG before
 * decoding, the rest goes straight to Qt's image reader. The decoded image ends in a
 * TPictureGraphic, which keeps a plain bitmap and, for pictures with transparency, the image with
 * its alpha as well. Failures found here leave as EPictureError, with the picture's name in front
 * of the reason.
 */
#include "app/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstring>

#include "app/Metafile.h"

namespace fadrix::app {

namespace {

// Both texts go in with one arg() call, so a "%2" in a file name stays as it is.
[[noreturn]] void Fail(const QString& name, const QString& why) {
  throw EPictureError(QStringLiteral("%1: %2").arg(name, why).toStdString());
}

// The product is taken in 64 bits: 50000 x 50000 is 2.5 billion, more than an int holds.
void CheckSize(const QString& name, QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return;  // unknown yet; the decoder's limit holds
  if (static_cast<long long>(size.width()) * size.height() > MaxPicturePixels)
    Fail(name, QStringLiteral("%1 x %2 pixels is too large a picture (at most %3 megapixels)")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(MaxPicturePixels / 1000000));
}

// The decoders' own ceiling, a little above ours, so that a file whose header
// says nothing about its size still cannot make them allocate without bound.
void SetDecoderLimit() {
  // The limit holds for the whole process and is set once, on first use. It counts megabytes at
  // four bytes per pixel: 100 million pixels would give 381 + 16 = 397.
  static const bool done = [] {
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 16);
    return true;
  }();
  (void)done;
}

QImage RenderSvg(const QByteArray& svg, const QString& name) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) Fail(name, QStringLiteral("the drawing could not be read"));
  QSize size = renderer.defaultSize();
  if (size.isEmpty()) Fail(name, QStringLiteral("the drawing has no size"));
  // Checked before the image is allocated, since a small drawing can state a huge size.
  CheckSize(name, size);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) Fail(name, QStringLiteral("out of memory"));
  // A new QImage holds undefined pixels, and the drawing need not cover them.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return image;
}

QImage ReadRaster(QIODevice& device, const QByteArray& format, const QString& name) {
  SetDecoderLimit();
  QImageReader reader(&device, format);
  reader.setAutoTransform(true);  // EXIF orientation: photos stand upright
  if (!reader.canRead()) Fail(name, QStringLiteral("not a valid %1 file").arg(QString::fromLatin1(format).toUpper()));
  // An icon file holds several pictures; the largest one is shown.
  if (reader.imageCount() > 1 && (format == "ico" || format == "cur")) {
    int best = 0;
    // Starting below zero lets the first entry win even with an area of 0. Among equal areas the
    // earlier entry stays: 16, 48, 48 pixels square picks index 1.
    long long bestArea = -1;
    for (int i = 0; i < reader.imageCount(); ++i) {
      if (!reader.jumpToImage(i)) break;
      QSize s = reader.size();
      if (static_cast<long long>(s.width()) * s.height() > bestArea) {
        bestArea = static_cast<long long>(s.width()) * s.height();
        best = i;
      }
    }
    // The loop leaves the reader at the last entry it tried, so it has to go back.
    reader.jumpToImage(best);
  }
  // This check uses the size from the header, before memory is spent on pixels. The header may not
  // tell it, so the decoded image is checked again below.
  CheckSize(name, reader.size());
  QImage image = reader.read();
  if (image.isNull()) {
    QString why = reader.errorString();
    if (reader.error() == QImageReader::InvalidDataError || why.isEmpty())
      why = QStringLiteral("the picture data is damaged or not supported");
    Fail(name, why);
  }
  CheckSize(name, image.size());
  return image;
}

// Both PictureExtensions and the loaders ask through here, so an extension is looked up and opened
// under the same format name.
QByteArray ReaderFormat(const QString& extension) {
  QString e = extension.toLower();
  if (e == QLatin1String("jpg")) return "jpeg";
  if (e == QLatin1String("tif")) return "tiff";
  return e.toLatin1();
}

}  // namespace

// ---------------------------------------------------------------- TPictureGraphic

TPictureGraphic::TPictureGraphic(const QImage& image) {
  // Premultiplied colours are what Draw's blending expects: it adds the source without multiplying
  // it by alpha.
  QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  bool opaque = true;
  // An alpha channel alone does not make a picture translucent. The scan stops at the first row
  // with a pixel below 255.
  if (image.hasAlphaChannel()) {
    for (int y = 0; y < argb.height() && opaque; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      opaque = std::all_of(row, row + argb.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
  }
  FBitmap.SetSize(argb.width(), argb.height());
  for (int y = 0; y < argb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* dst = reinterpret_cast<std::uint32_t*>(FBitmap.ScanLine(y));
    // The top byte is cleared. As the colours are premultiplied, FBitmap shows a translucent
    // picture as if over black: half-transparent white becomes a mid grey.
    for (int x = 0; x < argb.width(); ++x) dst[x] = src[x] & 0x00FFFFFF;
  }
  // A null FImage marks an opaque picture, and Draw chooses its way by that.
  if (!opaque) FImage = std::move(argb);
}

TPictureGraphic::TPictureGraphic(const TPictureGraphic& other) : TCopyableGraphic(), FImage(other.FImage) {
  FBitmap.Assign(other.FBitmap);
}

std::unique_ptr<TGraphic> TPictureGraphic::Clone() const { return std::make_unique<TPictureGraphic>(*this); }

// Opaque pictures go straight through the bitmap. Others are blended in memory: the visible part
// of the canvas is copied out, the picture is mixed over it, and the result is copied back.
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
  // The turned edges are read from dest, because d has been put in order and no longer shows them.
  const bool flipX = dest.Right < dest.Left, flipY = dest.Bottom < dest.Top;
  const int iw = FImage.width(), ih = FImage.height();

  TBitmap under(vis.Width(), vis.Height());
  BitBlt(under.Canvas().Handle(), 0, 0, vis.Width(), vis.Height(), canvas.Handle(), vis.Left, vis.Top,
         SRCCOPY);
  // The source column for each visible x is worked out once and reused in every row. For a picture
  // 100 wide drawn 50 wide, offset 49 takes column 98, or 1 when flipped. Offsets stay below w, so
  // the column stays inside the picture.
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
        // Each channel is the source plus what shows through of the canvas, rounded. With alpha
        // 128, source 128 and canvas 100: 128 + (100 * 127 + 127) / 255 = 178. The cap keeps a
        // channel from spilling into its neighbour.
        std::uint32_t b = dst[i];
        unsigned inv = 255 - a;
        auto mix = [&](int shift) {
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

// ---------------------------------------------------------------- loading

const QStringList& PictureExtensions() {
  // Built on the first call and kept, so image plugins added later are not noticed. EMF and WMF
  // are listed without asking Qt, as they have their own converters.
  static const QStringList list = [] {
    // The platform's classic kinds first, then what users expect today; a
    // Qt reader that is not installed leaves its extension out.
    const char* const wanted[] = {"bmp", "ico", "emf", "wmf", "jpeg", "jpg", "png",
                                  "gif", "webp", "tif", "tiff", "svg"};
    const QList<QByteArray> readers = QImageReader::supportedImageFormats();
    QStringList out;
    for (const char* ext : wanted) {
      QString e = QString::fromLatin1(ext);
      if (e == QLatin1String("emf") || e == QLatin1String("wmf") || readers.contains(ReaderFormat(e)))
        out << e;
    }
    return out;
  }();
  return list;
}

QStringList PictureNameFilters() {
  QStringList out;
  for (const QString& e : PictureExtensions()) out << QStringLiteral("*.") + e;
  return out;
}

QString PictureFileMask() { return PictureNameFilters().join(QLatin1Char(';')); }

std::unique_ptr<TPictureGraphic> LoadPictureData(const QByteArray& data, const QString& extension,
                                                 const QString& name) {
  // The extension comes without its dot and in any case; it alone decides how the data is read.
  const QString ext = extension.toLower();
  if (!PictureExtensions().contains(ext)) Fail(name, QStringLiteral("unknown picture file extension"));
  QImage image;
  if (ext == QLatin1String("wmf")) {
    QBuffer png;
    // The data is set before open(), because QBuffer refuses setData() while it is open.
    png.setData(WmfToPng(data, name));
    png.open(QIODevice::ReadOnly);
    image = ReadRaster(png, "png", name);
  } else if (ext == QLatin1String("emf")) {
    image = RenderSvg(EmfToSvg(data, name), name);
  } else {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    image = ReadRaster(buffer, ReaderFormat(ext), name);
  }
  return std::make_unique<TPictureGraphic>(image);
}

std::unique_ptr<TPictureGraphic> LoadPicture(const QString& path) {
  const QFileInfo info(path);
  // suffix() is what follows the last dot, so "a.b.PNG" gives "png".
  const QString ext = info.suffix().toLower();
  if (!PictureExtensions().contains(ext)) Fail(path, QStringLiteral("unknown picture file extension"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(path, file.errorString());
  if (ext == QLatin1String("wmf") || ext == QLatin1String("emf")) {
    // Metafiles are small; their libraries want the whole file at once.
    if (file.size() > 64 * 1024 * 1024) Fail(path, QStringLiteral("the metafile is too large"));
    return LoadPictureData(file.readAll(), ext, path);
  }
  // Other kinds are decoded from the open file, without first loading it whole into a byte array.
  QImage image = ReadRaster(file, ReaderFormat(ext), path);
  return std::make_unique<TPictureGraphic>(image);
}

void InstallPictureLoader() {
  // fromStdString() reads the path as UTF-8. An EPictureError from LoadPicture passes on to
  // whoever called the loader.
  TPicture::SetLoader([](const std::string& path) -> std::unique_ptr<TGraphic> {
    return LoadPicture(QString::fromStdString(path));
  });
}

std::unique_ptr<TBitmap> BitmapFromImage(const QImage& image) {
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  auto bmp = std::make_unique<TBitmap>(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    auto* dst = reinterpret_cast<std::uint32_t*>(bmp->ScanLine(y));
    // The top byte is left at zero, as in TPictureGraphic's bitmap; any transparency is lost.
    for (int x = 0; x < rgb.width(); ++x) dst[x] = src[x] & 0x00FFFFFF;
  }
  return bmp;
}

QImage ImageFromBitmap(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(bitmap.ScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Format_RGB32 wants 0xFF in the top byte, which the bitmaps made above leave at zero.
    for (int x = 0; x < bitmap.Width(); ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return image;
}

}  // namespace fadrix::app
