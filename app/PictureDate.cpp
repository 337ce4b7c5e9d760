#include "app/PictureDate.h"

#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "decode/SafeFile.h"

namespace fadrix::app {

namespace {

// A bounds-checked view of the TIFF block inside the Exif segment.
class TTiffView {
 public:
  TTiffView(const char* data, qsizetype size, bool bigEndian) : FData(data), FSize(size), FBig(bigEndian) {}

  std::optional<std::uint32_t> U16(qsizetype at) const {
    if (at < 0 || at + 2 > FSize) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(FData + at);
    return FBig ? std::uint32_t(p[0] << 8 | p[1]) : std::uint32_t(p[1] << 8 | p[0]);
  }
  std::optional<std::uint32_t> U32(qsizetype at) const {
    if (at < 0 || at + 4 > FSize) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(FData + at);
    return FBig ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
                : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }
  // The value field of the entry with `tag` in the directory at `ifd`: its
  // offset in the view, and the entry's type and count.
  struct TEntry {
    qsizetype ValueAt;
    std::uint32_t Type, Count;
  };
  std::optional<TEntry> Find(std::uint32_t ifd, std::uint32_t tag) const {
    const auto count = U16(ifd);
    if (!count) return std::nullopt;
    for (std::uint32_t i = 0; i < *count; ++i) {
      const qsizetype entry = qsizetype(ifd) + 2 + 12 * qsizetype(i);
      const auto t = U16(entry), type = U16(entry + 2), n = U32(entry + 4);
      if (!t || !type || !n) return std::nullopt;
      if (*t == tag) return TEntry{entry + 8, *type, *n};
    }
    return std::nullopt;
  }
  const char* Data() const { return FData; }
  qsizetype Size() const { return FSize; }

 private:
  const char* FData;
  qsizetype FSize;
  bool FBig;
};

constexpr std::uint32_t ExifIfdTag = 0x8769, DateTimeOriginalTag = 0x9003;
constexpr std::uint32_t AsciiType = 2;

std::optional<QDateTime> DateFromTiff(const TTiffView& tiff) {
  const auto ifd0 = tiff.U32(4);
  if (!ifd0) return std::nullopt;
  const auto exif = tiff.Find(*ifd0, ExifIfdTag);
  if (!exif) return std::nullopt;
  const auto exifIfd = tiff.U32(exif->ValueAt);
  if (!exifIfd) return std::nullopt;
  const auto date = tiff.Find(*exifIfd, DateTimeOriginalTag);
  // "YYYY:MM:DD HH:MM:SS" and its terminating zero: too long for the value
  // field, so it lies at the offset the field holds.
  if (!date || date->Type != AsciiType || date->Count < 19) return std::nullopt;
  const auto at = tiff.U32(date->ValueAt);
  if (!at || qsizetype(*at) + 19 > tiff.Size()) return std::nullopt;
  const QString text = QString::fromLatin1(tiff.Data() + *at, 19);
  QDateTime taken = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
  if (!taken.isValid()) return std::nullopt;
  return taken;
}

}  // namespace

std::optional<QDateTime> ExifDateTaken(const QByteArray& bytes) {
  const QByteArray head = bytes.left(PictureDateReadLimit);
  const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
  const qsizetype size = head.size();
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return std::nullopt;
  // Walk the markers up to the image data; Exif sits in an early APP1.
  qsizetype at = 2;
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return std::nullopt;
    const unsigned marker = p[at + 1];
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data: no Exif before it
    const qsizetype length = qsizetype(p[at + 2]) << 8 | p[at + 3];
    if (length < 2) return std::nullopt;
    const qsizetype body = at + 4, bodySize = length - 2;
    if (marker == 0xE1 && bodySize >= 14 && body + bodySize <= size &&
        std::memcmp(p + body, "Exif\0\0", 6) == 0) {
      const char* tiff = head.constData() + body + 6;
      const qsizetype tiffSize = bodySize - 6;
      bool big;
      if (std::memcmp(tiff, "MM\0*", 4) == 0)
        big = true;
      else if (std::memcmp(tiff, "II*\0", 4) == 0)
        big = false;
      else
        return std::nullopt;
      if (auto date = DateFromTiff(TTiffView(tiff, tiffSize, big))) return date;
    }
    at = body + bodySize;
  }
  return std::nullopt;
}

// Opened without blocking and read only when it is a regular file: a name
// that became a FIFO or a device since it was listed cannot hold the reader.
QDateTime PictureDateTaken(const QString& path) {
  decode::TFileStamp stamp;
  try {
    const decode::TFileDescriptor fd = decode::OpenRegularFile(QFile::encodeName(path), &stamp);
    QByteArray head(PictureDateReadLimit, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < head.size()) {
      const ssize_t n = ::pread(fd.Get(), head.data() + got, size_t(head.size() - got), off_t(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += n;
    }
    head.truncate(got);
    if (auto taken = ExifDateTaken(head)) return *taken;
  } catch (const decode::EFileError&) {
    return QDateTime();
  }
  return QDateTime::fromSecsSinceEpoch(stamp.Modified.tv_sec).addMSecs(stamp.Modified.tv_nsec / 1000000);
}

}  // namespace fadrix::app
