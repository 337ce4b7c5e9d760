#include "ImageIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QIODevice>
#include <QImageWriter>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "Options.h"
#include "qt/ImageBridge.h"

namespace fadrix::tools {

namespace {

// A file descriptor as a device for Qt's image writers that keeps the
// system's own reason (a full disk, a file too large) when a write fails: Qt's
// files let a short write pass as success. After a failure the rest is taken
// and dropped, so that the encoder ends quietly (libpng would print its own
// note) and the reason is told once.
class TFdDevice : public QIODevice {
 public:
  explicit TFdDevice(int fd) : FFd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  // 0, or the errno of the first failed write.
  int Error() const { return FError; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    for (qint64 left = size; left > 0 && FError == 0;) {
      const ssize_t n = ::write(FFd, data, std::size_t(left));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        FError = errno;
        break;
      }
      data += n;
      left -= n;
    }
    return size;
  }

 private:
  int FFd;
  int FError = 0;
};

// Closes a descriptor on every path, and removes the file it was made for
// unless kept.
class TOutFile {
 public:
  TOutFile(int fd, std::string removeUnlessKept) : FFd(fd), FPath(std::move(removeUnlessKept)) {}
  ~TOutFile() {
    if (FFd >= 0) ::close(FFd);
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }
  TOutFile(const TOutFile&) = delete;
  TOutFile& operator=(const TOutFile&) = delete;
  int Fd() const { return FFd; }
  // Closes; false with errno set when the last writes failed.
  bool Close() { return ::close(std::exchange(FFd, -1)) == 0; }
  void Keep() { FPath.clear(); }

 private:
  int FFd;
  std::string FPath;
};

std::string Reason() { return std::strerror(errno); }

}  // namespace

QImage FrameImage(const TBitmap& bitmap) {
  QImage image = qt::ImageFromBitmap(bitmap);
  image.setDotsPerMeterX(3937);
  image.setDotsPerMeterY(3937);
  return image;
}

void SaveImageFile(const QImage& image, const std::string& path) {
  auto fail = [&](const std::string& why) { throw EFileError("cannot write '" + path + "': " + why); };
  // Through a link (/dev/stdout, a link to a file) to what it names, which is
  // written, not the link.
  QFileInfo info(QString::fromStdString(path));
  std::string target = path;
  if (info.isSymLink()) {
    const QString resolved = info.canonicalFilePath();
    target = (resolved.isEmpty() ? info.symLinkTarget() : resolved).toStdString();
    info = QFileInfo(QString::fromStdString(target));
  }
  if (info.isDir()) fail("is a directory");
  if (image.isNull()) fail("out of memory");
  const char* format = info.suffix().toLower() == QLatin1String("bmp") ? "BMP" : "PNG";
  auto encode = [&](int fd) {
    TFdDevice device(fd);
    QImageWriter writer(&device, format);
    const bool written = writer.write(image);
    if (device.Error() != 0) fail(std::strerror(device.Error()));
    if (!written) fail(writer.errorString().toStdString());
  };
  if (info.exists() && !info.isFile()) {
    // A device or a pipe is written in place: a file renamed over it would
    // take its place.
    TOutFile out(::open(target.c_str(), O_WRONLY | O_CLOEXEC), {});
    if (out.Fd() < 0) fail(Reason());
    encode(out.Fd());
    if (!out.Close()) fail(Reason());
    return;
  }
  // Written beside the target under a name of its own, then renamed over it,
  // so that the file appears whole or not at all.
  static std::atomic<unsigned> serial{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temp = target + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail(Reason());
  TOutFile out(fd, temp);
  struct stat existing;
  if (::stat(target.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
  encode(fd);
  if (::fdatasync(fd) != 0 && errno != EINVAL) fail(Reason());
  if (!out.Close()) fail(Reason());
  if (::rename(temp.c_str(), target.c_str()) != 0) fail(Reason());
  out.Keep();
}

}  // namespace fadrix::tools
