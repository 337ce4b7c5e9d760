#include "ImageIO.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include "qt/ImageBridge.h"

namespace fadrix::tools {

bool SaveBitmapFile(const TBitmap& bmp, const std::string& path, std::string& error) {
  QString file = QString::fromStdString(path);
  QString suffix = QFileInfo(file).suffix().toLower();
  const char* format = suffix == "bmp" ? "BMP" : "PNG";
  const QImage image = qt::ImageFromBitmap(bmp);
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
