#include "qt/PictureFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "qt/Metafile.h"

namespace fadrix::qt {

namespace {

// Metafiles are small; their libraries want the whole file at once.
constexpr qint64 MaxMetafileBytes = 64 * 1024 * 1024;

// The decoders hand over up to 16 bits a channel (RGBA64); such a picture is
// read at any size within ours and made 8 bits a channel at once.
constexpr long long MaxDecodedBytes = MaxPicturePixels * 8;

// The decoders' own ceiling, a little above ours, so that a file whose header
// says nothing about its size still cannot make them allocate without bound.
void SetDecoderLimit() {
  static const bool done = [] {
    QImageReader::setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)) + 16);
    return true;
  }();
  (void)done;
}

// Deeper layouts (16 bits a channel, floating point) as 8 bits a channel, the
// deep copy released before the picture goes on.
QImage EightBitsAChannel(QImage image) {
  if (image.depth() <= 32) return image;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

// For decoders that cannot scale while they decode. TargetSize of a size it
// returned is that size again, so a picture already decoded to the target
// passes unchanged.
QImage FitImage(QImage image, QSize target, TFitMode fit) {
  const QSize fitted = TargetSize(image.size(), target, fit);
  if (fitted == image.size()) return image;
  return image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A length an SVG declares for its size: a number above 0 and a unit.
bool ValidLength(const QString& text) {
  static const QRegularExpression length(
      QStringLiteral(R"(^\s*([+]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)\s*(px|pt|pc|mm|cm|in|em|ex|%)?\s*$)"));
  const QRegularExpressionMatch m = length.match(text);
  if (!m.hasMatch()) return false;
  const double v = m.captured(1).toDouble();
  return std::isfinite(v) && v > 0;
}

// Raises EPictureError when the drawing's root element declares a width or
// height that is not a length, which Qt's renderer would pass over for a
// size guessed from the shapes.
void CheckDeclaredSize(QIODevice& device, const QString& name) {
  QXmlStreamReader xml(device.peek(64 * 1024));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    for (const char* side : {"width", "height"}) {
      const QXmlStreamAttributes attributes = xml.attributes();
      const QString key = QLatin1String(side);
      if (attributes.hasAttribute(key) && !ValidLength(attributes.value(key).toString()))
        FailPicture(name, QStringLiteral("the picture has no valid size"));
    }
    return;
  }
}

QImage RenderSvg(const QByteArray& svg, const QString& name, QSize target, TFitMode fit) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) FailPicture(name, QStringLiteral("the drawing could not be read"));
  const QSize own = renderer.defaultSize();
  if (own.isEmpty()) FailPicture(name, QStringLiteral("the picture has no valid size"));
  CheckPictureSize(name, own);
  // Drawn straight at the size needed: the renderer maps the drawing onto
  // the whole image.
  QImage image(TargetSize(own, target, fit), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) FailPicture(name, QStringLiteral("out of memory"));
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  return image;
}

QImage ReadRaster(QIODevice& device, const QByteArray& format, const QString& name, QSize target,
                  TFitMode fit) {
  SetDecoderLimit();
  QImageReader reader(&device, format);
  reader.setAutoTransform(true);  // EXIF orientation: photos stand upright
  if (!reader.canRead())
    FailPicture(name, QStringLiteral("not a valid %1 file").arg(QString::fromLatin1(format).toUpper()));
  // An icon file holds several pictures; the largest one is shown.
  if (reader.imageCount() > 1 && (format == "ico" || format == "cur")) {
    int best = 0;
    long long bestArea = -1;
    for (int i = 0; i < reader.imageCount(); ++i) {
      if (!reader.jumpToImage(i)) break;
      QSize s = reader.size();
      if (static_cast<long long>(s.width()) * s.height() > bestArea) {
        bestArea = static_cast<long long>(s.width()) * s.height();
        best = i;
      }
    }
    reader.jumpToImage(best);
  }
  const QSize stored = reader.size();
  CheckPictureSize(name, stored);
  // Some handlers report a layout read from a damaged header: only a known
  // one counts.
  const int layout = static_cast<int>(reader.imageFormat());
  const int depth = layout > QImage::Format_Invalid && layout < QImage::NImageFormats
                        ? QImage::toPixelFormat(QImage::Format(layout)).bitsPerPixel()
                        : 0;
  if (!stored.isEmpty() && static_cast<long long>(stored.width()) * stored.height() * depth / 8 > MaxDecodedBytes)
    FailPicture(name, QStringLiteral("%1 x %2 pixels at %3 bits a pixel is too large a picture")
                          .arg(stored.width())
                          .arg(stored.height())
                          .arg(depth));
  if (target.isValid() && !stored.isEmpty()) {
    // The reader scales before it turns the picture upright.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize fitted = TargetSize(stored, turned ? target.transposed() : target, fit);
    if (fitted != stored) reader.setScaledSize(fitted);
  }
  QImage image = reader.read();
  if (image.isNull()) {
    QString why = reader.errorString();
    if (reader.error() == QImageReader::InvalidDataError || why.isEmpty())
      why = QStringLiteral("the picture data is damaged or not supported");
    FailPicture(name, why);
  }
  CheckPictureSize(name, image.size());
  return FitImage(EightBitsAChannel(std::move(image)), target, fit);
}

QByteArray ReaderFormat(const QString& extension) {
  QString e = extension.toLower();
  if (e == QLatin1String("jpg")) return "jpeg";
  if (e == QLatin1String("tif")) return "tiff";
  return e.toLatin1();
}

QByteArray ReadMetafile(QIODevice& device, const QString& name) {
  QByteArray data;
  char chunk[64 * 1024];
  for (;;) {
    const qint64 n = device.read(chunk, sizeof chunk);
    if (n < 0) FailPicture(name, device.errorString());
    if (n == 0) break;
    if (data.size() + n > MaxMetafileBytes) FailPicture(name, QStringLiteral("the metafile is too large"));
    data.append(chunk, qsizetype(n));
  }
  return data;
}

// A format name that can stand as a file extension in a name filter.
bool IsExtensionText(const QString& e) {
  return !e.isEmpty() && e.size() <= 8 &&
         std::all_of(e.begin(), e.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

// The metafile kind the data begins with, or nothing: an enhanced
// metafile's header record (type 1, " EMF" at byte 40), a placeable
// metafile's key, or a standard metafile header (in memory or on disk,
// nine words long, version 1 or 3).
QByteArray SniffMetafile(const QByteArray& head) {
  const auto* b = reinterpret_cast<const uchar*>(head.constData());
  if (head.size() >= 44 && qFromLittleEndian<quint32>(b) == 1 && qFromLittleEndian<quint32>(b + 40) == 0x464D4520u)
    return "emf";
  if (head.size() >= 4 && qFromLittleEndian<quint32>(b) == 0x9AC6CDD7u) return "wmf";
  if (head.size() >= 6) {
    const quint16 type = qFromLittleEndian<quint16>(b), words = qFromLittleEndian<quint16>(b + 2),
                  version = qFromLittleEndian<quint16>(b + 4);
    if ((type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300)) return "wmf";
  }
  return {};
}

// What decodes the data: its content decides where it is known, the
// extension otherwise (a kind Qt cannot tell by content, or damaged data,
// whose error then names the kind the name promised).
QByteArray ContentFormat(QIODevice& device, const QString& extension) {
  if (QByteArray metafile = SniffMetafile(device.peek(64)); !metafile.isEmpty()) return metafile;
  if (!device.isSequential()) {
    SetDecoderLimit();
    QByteArray format = QImageReader::imageFormat(&device).toLower();
    if (!format.isEmpty() && QImageReader::supportedImageFormats().contains(format)) return format;
  }
  return ReaderFormat(extension);
}

}  // namespace

const QStringList& PictureExtensions() {
  static const QStringList list = [] {
    // The platform's classic kinds first, then what users expect today; a
    // Qt reader that is not installed leaves its extension out. Whatever
    // else Qt's plugins read (HEIC or AVIF where a plugin is installed)
    // follows in name order.
    const char* const wanted[] = {"bmp", "ico", "emf", "wmf", "jpeg", "jpg", "png",
                                  "gif", "webp", "tif", "tiff", "svg"};
    const QList<QByteArray> readers = QImageReader::supportedImageFormats();
    QStringList out;
    for (const char* ext : wanted) {
      QString e = QString::fromLatin1(ext);
      if (e == QLatin1String("emf") || e == QLatin1String("wmf") || readers.contains(ReaderFormat(e)))
        out << e;
    }
    QStringList more;
    for (const QByteArray& format : readers) {
      const QString e = QString::fromLatin1(format).toLower();
      if (!out.contains(e) && !more.contains(e) && IsExtensionText(e)) more << e;
    }
    more.sort();
    return out + more;
  }();
  return list;
}

QStringList PictureNameFilters() {
  QStringList out;
  for (const QString& e : PictureExtensions()) out << QStringLiteral("*.") + e;
  return out;
}

QString PictureFileMask() { return PictureNameFilters().join(QLatin1Char(';')); }

QSize TargetSize(QSize size, QSize target, TFitMode fit) {
  if (!target.isValid() || target.isEmpty() || size.isEmpty()) return size;
  if (fit == TFitMode::fmCover) {
    // A side no longer than the target's would fall short if shrunk. Else
    // the side that shrinks least meets the target and the other, rounded
    // down, still reaches it: the target's sides are whole pixels.
    if (size.width() <= target.width() || size.height() <= target.height()) return size;
    return size.scaled(target, Qt::KeepAspectRatioByExpanding);
  }
  if (size.width() <= target.width() && size.height() <= target.height()) return size;
  return size.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage DecodePicture(QIODevice& device, const QString& extension, const QString& name, QSize target,
                     TFitMode fit) {
  const QString ext = extension.toLower();
  if (!PictureExtensions().contains(ext)) FailPicture(name, QStringLiteral("unknown picture file extension"));
  const QByteArray format = ContentFormat(device, ext);
  if (format == "wmf") return DrawWmf(ReadMetafile(device, name), name, target, fit);
  if (format == "emf") return RenderSvg(EmfToSvg(ReadMetafile(device, name), name), name, target, fit);
  if (format == "svg") CheckDeclaredSize(device, name);
  return ReadRaster(device, format, name, target, fit);
}

QImage DecodePicture(const QByteArray& data, const QString& extension, const QString& name, QSize target,
                     TFitMode fit) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  return DecodePicture(buffer, extension, name, target, fit);
}

QImage DecodePictureFile(const QString& path, QSize target) {
  const QFileInfo info(path);
  if (info.isDir()) FailPicture(path, QStringLiteral("is a directory"));
  const QString ext = info.suffix().toLower();
  if (!PictureExtensions().contains(ext)) FailPicture(path, QStringLiteral("unknown picture file extension"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) FailPicture(path, file.errorString());
  return DecodePicture(file, ext, path, target);
}

std::unique_ptr<TPictureGraphic> LoadPicture(const QString& path) {
  return std::make_unique<TPictureGraphic>(DecodePictureFile(path));
}

std::unique_ptr<TPictureGraphic> LoadPictureData(const QByteArray& data, const QString& extension,
                                                 const QString& name) {
  return std::make_unique<TPictureGraphic>(DecodePicture(data, extension, name));
}

namespace {

class TReaderFrames final : public TFrameSource {
 public:
  TReaderFrames(std::unique_ptr<QIODevice> device, QByteArray format)
      : FDevice(std::move(device)), FFormat(std::move(format)) {
    Restart();
    FLoopsLeft = FReader->loopCount();
  }

  bool Next(TAnimationFrame& frame) override {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (FInLoop < MaxAnimationFrames && ReadFrame(frame)) return true;
      // The loop ended (or broke off): from the first frame again.
      if (FInLoop == 0 || FLoopsLeft == 0) return false;
      if (FLoopsLeft > 0) --FLoopsLeft;
      if (!FDevice->seek(0)) return false;
      Restart();
    }
    return false;
  }

 private:
  void Restart() {
    FReader = std::make_unique<QImageReader>(FDevice.get(), FFormat);
    FInLoop = 0;
  }

  bool ReadFrame(TAnimationFrame& frame) {
    if (!FReader->canRead()) return false;
    const QSize size = FReader->size();
    if (size.isValid() && (size.width() * 1LL * size.height() > MaxPicturePixels)) return false;
    QImage image = FReader->read();
    if (image.isNull() || image.width() * 1LL * image.height() > MaxPicturePixels) return false;
    if (FSize.isEmpty()) FSize = image.size();
    if (image.size() != FSize) return false;
    const int delay = FReader->nextImageDelay();
    frame.Image = EightBitsAChannel(std::move(image));
    frame.DelayMs = delay < MinAnimationDelayMs ? 100 : delay;
    frame.Index = FInLoop++;
    return true;
  }

  std::unique_ptr<QIODevice> FDevice;
  QByteArray FFormat;
  std::unique_ptr<QImageReader> FReader;
  QSize FSize;
  int FInLoop = 0;
  int FLoopsLeft = 0;  // -1: for ever
};

std::unique_ptr<TFrameSource> OpenFrames(std::unique_ptr<QIODevice> device, const QString& extension) {
  if (!device->isOpen() || device->isSequential()) return nullptr;
  SetDecoderLimit();
  const QByteArray format = ContentFormat(*device, extension.toLower());
  if (format == "wmf" || format == "emf" || format == "svg") return nullptr;
  {
    QImageReader probe(device.get(), format);
    if (!probe.supportsAnimation() || probe.imageCount() == 1 || !probe.canRead()) return nullptr;
  }
  if (!device->seek(0)) return nullptr;
  return std::make_unique<TReaderFrames>(std::move(device), format);
}

}  // namespace

std::unique_ptr<TFrameSource> OpenAnimation(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !PictureExtensions().contains(info.suffix().toLower())) return nullptr;
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly)) return nullptr;
  return OpenFrames(std::move(file), info.suffix());
}

std::unique_ptr<TFrameSource> OpenAnimationData(const QByteArray& data, const QString& extension) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(data);
  buffer->open(QIODevice::ReadOnly);
  return OpenFrames(std::move(buffer), extension);
}

void InstallPictureLoader() {
  TPicture::SetLoader([](const std::string& path) -> std::unique_ptr<TGraphic> {
    return LoadPicture(QString::fromStdString(path));
  });
}

}  // namespace fadrix::qt
