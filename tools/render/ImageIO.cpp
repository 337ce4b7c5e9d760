#include "ImageIO.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <cstring>

namespace fadrix::tools {

namespace {
// Beyond this a picture is refused before decoding: 256 megapixels.
constexpr long long kMaxPixels = 256LL * 1024 * 1024;
}  // namespace

bool LoadBitmapFile(const std::string& path, TBitmap& bmp, std::string& error) {
  QString file = QString::fromStdString(path);
  if (!QFileInfo::exists(file)) {
    error = "cannot read '" + path + "': no such file";
    return false;
  }
  QImageReader reader(file);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (size.isValid() && (long long)size.width() * size.height() > kMaxPixels) {
    error = "cannot read '" + path + "': picture too large (" + std::to_string(size.width()) + " x " +
            std::to_string(size.height()) + ")";
    return false;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    error = "cannot read '" + path + "': " + reader.errorString().toStdString();
    return false;
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  bmp.SetSize(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(bmp.ScanLine(y));
    auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) out[x] = in[x] & 0x00FFFFFFu;
  }
  return true;
}

bool SaveBitmapFile(const TBitmap& bmp, const std::string& path, std::string& error) {
  QString file = QString::fromStdString(path);
  QString suffix = QFileInfo(file).suffix().toLower();
  const char* format = suffix == "bmp" ? "BMP" : "PNG";
  QImage image(bmp.Width(), bmp.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bmp.Height(); ++y) {
    const std::uint8_t* in = bmp.ScanLine(y);
    std::uint8_t* out = image.scanLine(y);
    for (int x = 0; x < bmp.Width(); ++x) {
      out[3 * x] = in[4 * x + 2];
      out[3 * x + 1] = in[4 * x + 1];
      out[3 * x + 2] = in[4 * x];
    }
  }
  // QSaveFile writes beside the target and renames on commit.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    error = "cannot write '" + path + "': " + out.errorString().toStdString();
    return false;
  }
  if (!image.save(&out, format) || !out.commit()) {
    out.cancelWriting();
    error = "cannot write '" + path + "': " + out.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace fadrix::tools
