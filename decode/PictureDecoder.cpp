#include "decode/PictureDecoder.h"

#include <QXmlStreamReader>
#include <QtEndian>
#include <cstring>
#include <mutex>

#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"

namespace fadrix::decode {

namespace {

// ---------------------------------------------------------------- structure checks
//
// Each check walks only as far as it needs to find where the file's own
// structure says it ends; anything it does not understand is left to the
// decoder, which reports damage in its own words.

quint32 Le32(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 Le16(const QByteArray& d, qsizetype at) { return qFromLittleEndian<quint16>(d.constData() + at); }

void CheckPng(const QByteArray& d) {
  if (d.size() < 8 || !d.startsWith("\x89PNG\r\n\x1a\n")) return;
  qsizetype at = 8;
  for (;;) {
    if (at + 8 > d.size()) throw EIncompleteFile();
    const quint32 length = qFromBigEndian<quint32>(d.constData() + at);
    const QByteArray type = d.mid(at + 4, 4);
    const long long end = static_cast<long long>(at) + 12 + length;
    if (end > d.size()) throw EIncompleteFile();
    if (type == "IEND") return;
    at = qsizetype(end);
  }
}

void CheckGif(const QByteArray& d) {
  if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a"))) return;
  qsizetype at = 13;
  const auto flags = quint8(d[10]);
  if (flags & 0x80) at += 3 * (qsizetype(1) << ((flags & 7) + 1));
  bool pictures = false;
  auto subBlocks = [&] {
    for (;;) {
      if (at >= d.size()) throw EIncompleteFile();
      const auto n = quint8(d[at++]);
      if (n == 0) return;
      at += n;
    }
  };
  for (;;) {
    // A file may end without its trailer after a whole picture; decoders
    // show it whole, so only an end inside a block counts.
    if (at >= d.size()) {
      if (pictures) return;
      throw EIncompleteFile();
    }
    const auto block = quint8(d[at++]);
    if (block == 0x3B) return;
    if (block == 0x21) {
      ++at;  // label
      subBlocks();
    } else if (block == 0x2C) {
      if (at + 10 > d.size()) throw EIncompleteFile();
      const auto local = quint8(d[at + 8]);
      at += 9;
      if (local & 0x80) at += 3 * (qsizetype(1) << ((local & 7) + 1));
      ++at;  // LZW code size
      subBlocks();
      pictures = true;
    } else {
      return;  // not GIF structure any more: the decoder judges
    }
  }
}

void CheckBmp(const QByteArray& d) {
  if (d.size() < 26 || !d.startsWith("BM")) return;
  const quint32 offBits = Le32(d, 10), header = Le32(d, 14);
  long long width = 0, height = 0, bpp = 0, compression = 0, sizeImage = 0;
  if (header == 12) {
    width = Le16(d, 18);
    height = Le16(d, 20);
    bpp = d.size() >= 26 ? Le16(d, 24) : 0;
  } else if (header >= 40 && d.size() >= 38) {
    width = qint32(Le32(d, 18));
    height = qint32(Le32(d, 22));
    bpp = Le16(d, 28);
    compression = Le32(d, 30);
    sizeImage = Le32(d, 34);
  } else {
    return;
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width * height > qt::MaxPicturePixels) return;  // the decoder says why
  long long need = 0;
  if (compression == 0 || compression == 3 || compression == 6)
    need = offBits + ((width * bpp + 31) / 32) * 4 * height;
  else if (compression == 1 || compression == 2)
    need = static_cast<long long>(offBits) + sizeImage;
  if (need > d.size()) throw EIncompleteFile();
}

void CheckIco(const QByteArray& d) {
  if (d.size() < 6 || Le16(d, 0) != 0 || (Le16(d, 2) != 1 && Le16(d, 2) != 2)) return;
  const int count = Le16(d, 4);
  if (6 + 16LL * count > d.size()) throw EIncompleteFile();
  for (int i = 0; i < count; ++i) {
    const qsizetype e = 6 + 16 * i;
    if (static_cast<long long>(Le32(d, e + 12)) + Le32(d, e + 8) > d.size()) throw EIncompleteFile();
  }
}

// Writers often put the first directory after the pixels, so a cut file
// loses it: the header's offset then points past the end.
void CheckTiff(const QByteArray& d) {
  if (d.size() < 8) return;
  quint32 first;
  if (d.startsWith("II*\0"))
    first = Le32(d, 4);
  else if (d.startsWith("MM\0*"))
    first = qFromBigEndian<quint32>(d.constData() + 4);
  else
    return;
  if (static_cast<long long>(first) + 2 > d.size()) throw EIncompleteFile();
}

// The RIFF container says how long it is.
void CheckWebp(const QByteArray& d) {
  if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WEBP") return;
  if (static_cast<long long>(Le32(d, 4)) + 8 > d.size()) throw EIncompleteFile();
}

void CheckWmf(const QByteArray& d) {
  qsizetype start = 0;
  if (d.size() >= 4 && Le32(d, 0) == 0x9AC6CDD7u) start = 22;  // placeable header
  if (d.size() < start + 18) throw EIncompleteFile();
  const long long words = Le32(d, start + 6);
  if (start + words * 2 > d.size()) throw EIncompleteFile();
}

// The header's description and pixel-format fields are offsets into the
// header record; the EMF library follows them without checking, so one that
// points outside the record is refused here. Every record must lie within
// the file, and the file must reach its end-of-file record.
void CheckEmf(const QByteArray& d) {
  if (d.size() < 88 || Le32(d, 0) != 1 || d.mid(40, 4) != " EMF")
    throw EDecodeError("not a valid enhanced metafile");
  const long long headerSize = Le32(d, 4);
  if (headerSize < 88 || headerSize % 4 != 0) throw EDecodeError("not a valid enhanced metafile");
  if (headerSize > d.size()) throw EIncompleteFile();
  const long long nDescription = Le32(d, 60), offDescription = Le32(d, 64);
  if (nDescription > 0 && (offDescription < 88 || offDescription + 2 * nDescription > headerSize))
    throw EDecodeError("the metafile's header is damaged");
  if (headerSize >= 100) {
    const long long cbPixelFormat = Le32(d, 88), offPixelFormat = Le32(d, 92);
    if (cbPixelFormat > 0 && (offPixelFormat < 88 || offPixelFormat + cbPixelFormat > headerSize))
      throw EDecodeError("the metafile's header is damaged");
  }
  long long at = 0;
  while (at + 8 <= d.size()) {
    const quint32 type = Le32(d, qsizetype(at)), size = Le32(d, qsizetype(at + 4));
    if (size < 8 || size % 4 != 0) throw EDecodeError("the metafile's records are damaged");
    if (at + size > d.size()) throw EIncompleteFile();
    if (type == 14) return;  // EMR_EOF
    at += size;
  }
  throw EIncompleteFile();
}

// References within the drawing (#id) and embedded data are fine; anything
// else would make the renderer open another file.
void CheckSvg(const QByteArray& d) {
  QXmlStreamReader xml(d);
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD) {
      for (const QXmlStreamEntityDeclaration& e : xml.entityDeclarations())
        if (!e.systemId().isEmpty() || !e.publicId().isEmpty()) throw EDecodeError("the drawing refers to another file");
    }
    if (token != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      if (a.name() != QLatin1String("href")) continue;
      const QStringView v = a.value().trimmed();
      if (!v.startsWith(QLatin1Char('#')) && !v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        throw EDecodeError("the drawing refers to another file");
    }
  }
  if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) throw EIncompleteFile();
}

// ---------------------------------------------------------------- decoder warnings

// Collects what the decoders say while one picture decodes on this thread.
// Qt passes libjpeg's warnings ("Premature end of JPEG file") through its
// message handler, on the thread that decodes; one handler, installed once,
// hands each message to that thread's catcher or to the handler before it.
class TWarningCatcher {
 public:
  TWarningCatcher() {
    static std::once_flag installed;
    std::call_once(installed, [] { Previous() = qInstallMessageHandler(&Handle); });
    FOuter = Current();
    Current() = this;
  }
  ~TWarningCatcher() { Current() = FOuter; }
  TWarningCatcher(const TWarningCatcher&) = delete;
  TWarningCatcher& operator=(const TWarningCatcher&) = delete;

  bool SawPrematureEnd() const { return FPrematureEnd; }

 private:
  static TWarningCatcher*& Current() {
    thread_local TWarningCatcher* c = nullptr;
    return c;
  }
  static QtMessageHandler& Previous() {
    static QtMessageHandler h = nullptr;
    return h;
  }
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (TWarningCatcher* c = Current()) {
      // The words are the decoders' own, so match loosely ("Premature end
      // of JPEG file", "premature end of data segment").
      if (text.contains(QLatin1String("remature end"), Qt::CaseInsensitive)) c->FPrematureEnd = true;
      return;
    }
    if (Previous()) Previous()(type, context, text);
  }

  TWarningCatcher* FOuter = nullptr;
  bool FPrematureEnd = false;
};

// ---------------------------------------------------------------- the loader

const QString LoaderName = QStringLiteral("picture");

QString WithoutName(const QString& message) {
  const QString prefix = LoaderName + QStringLiteral(": ");
  return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

}  // namespace

void CheckPictureData(const QByteArray& data, const QString& extension) {
  if (data.isEmpty()) throw EDecodeError("the file is empty");
  const QString e = extension;
  if (e == QLatin1String("png")) CheckPng(data);
  else if (e == QLatin1String("gif")) CheckGif(data);
  else if (e == QLatin1String("bmp")) CheckBmp(data);
  else if (e == QLatin1String("ico")) CheckIco(data);
  else if (e == QLatin1String("wmf")) CheckWmf(data);
  else if (e == QLatin1String("emf")) CheckEmf(data);
  else if (e == QLatin1String("svg")) CheckSvg(data);
  else if (e == QLatin1String("tif") || e == QLatin1String("tiff")) CheckTiff(data);
  else if (e == QLatin1String("webp")) CheckWebp(data);
}

QImage DecodePicture(const QByteArray& data, const QString& extension, QSize target, qt::TFitMode fit) {
  CheckPictureData(data, extension);
  TWarningCatcher warnings;
  QImage image;
  try {
    image = qt::PremultipliedImage(qt::DecodePicture(data, extension, LoaderName, target, fit));
  } catch (const qt::EPictureError& e) {
    if (warnings.SawPrematureEnd()) throw EIncompleteFile();
    throw EDecodeError(WithoutName(QString::fromUtf8(e.what())).toStdString());
  } catch (const EFadrixError& e) {
    throw EDecodeError(e.what());
  }
  if (warnings.SawPrematureEnd()) throw EIncompleteFile();
  if (image.isNull()) throw EDecodeError("out of memory");
  // An opaque picture may come as RGB32, whose fourth byte is always 0xFF:
  // the same bytes, named as what the caller is promised.
  if (image.format() == QImage::Format_RGB32) image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  return image;
}

}  // namespace fadrix::decode
