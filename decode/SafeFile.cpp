#include "decode/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace fadrix::decode {

namespace {

[[noreturn]] void FailErrno(int error) { throw EFileError(std::strerror(error)); }

TFileStamp StampOf(const struct stat& st) {
  TFileStamp stamp;
  stamp.Size = st.st_size;
  stamp.Modified = st.st_mtim;
  return stamp;
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

bool HasExtension(const QByteArray& name, const QStringList& extensions) {
  const qsizetype dot = name.lastIndexOf('.');
  if (dot <= 0) return false;
  const QString ext = QString::fromUtf8(name.mid(dot + 1)).toLower();
  return extensions.contains(ext);
}

}  // namespace

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

TFileDescriptor::~TFileDescriptor() { Reset(); }

void TFileDescriptor::Reset(int fd) {
  if (FFd >= 0) ::close(FFd);
  FFd = fd;
}

TFileStamp CheckRegularFile(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) FailErrno(errno);
  if (!S_ISREG(st.st_mode)) throw EFileError(KindOf(st.st_mode));
  return StampOf(st);
}

TFileDescriptor OpenRegularFile(const QByteArray& path, TFileStamp* stamp) {
  TFileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) FailErrno(errno);
  TFileStamp s = CheckRegularFile(fd.Get());
  if (stamp) *stamp = s;
  return fd;
}

QByteArray ReadAtMost(int fd, long long limit) {
  // Grow as the file delivers, never beyond limit + 1: a file that claims to
  // be small but keeps growing is cut off as soon as it passes the limit.
  QByteArray data;
  long long offset = 0;
  for (;;) {
    const long long want = std::min<long long>(limit + 1 - offset, 1 << 20);
    if (want <= 0) break;
    data.resize(qsizetype(offset + want));
    ssize_t n = ::pread(fd, data.data() + offset, size_t(want), off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailErrno(errno);
    }
    if (n == 0) break;
    offset += n;
  }
  data.resize(qsizetype(offset));
  if (offset > limit)
    throw EFileError("the file is larger than " + std::to_string(limit / (1024 * 1024)) + " MB");
  return data;
}

bool ModifiedRecently(const TFileStamp& stamp, const timespec& now, int seconds) {
  const long long ms = (static_cast<long long>(now.tv_sec) - stamp.Modified.tv_sec) * 1000 +
                       (now.tv_nsec - stamp.Modified.tv_nsec) / 1000000;
  // A time in the future (clocks of a network share) counts only when near:
  // a file stamped days ahead would otherwise never be shown.
  return ms < seconds * 1000LL && ms > -seconds * 1000LL;
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
  if (folder.endsWith('/')) return folder + name;
  return folder + '/' + name;
}

std::vector<TFolderEntry> ListFolder(const QByteArray& folder, const QStringList& extensions) {
  TFileDescriptor dirFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  if (!dirFd.Valid()) FailErrno(errno);
  DIR* raw = ::fdopendir(dirFd.Get());
  if (!raw) FailErrno(errno);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(raw, &::closedir);
  (void)dirFd.Release();  // owned by the DIR now

  std::vector<TFolderEntry> out;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir.get());
    if (!e) {
      if (errno != 0) FailErrno(errno);
      break;
    }
    const QByteArray name(e->d_name);
    if (name.startsWith('.') || !HasExtension(name, extensions)) continue;
    if (e->d_type != DT_REG) {
      // Links and unknown kinds: stat follows the link without opening what
      // it points at, so a FIFO or a device behind it is left out here.
      struct stat st {};
      if (::fstatat(::dirfd(dir.get()), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    }
    out.push_back({name, QString::fromUtf8(name)});
  }
  std::sort(out.begin(), out.end(), [](const TFolderEntry& a, const TFolderEntry& b) {
    const int c = a.DisplayName.compare(b.DisplayName, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.RawName < b.RawName;
  });
  return out;
}

}  // namespace fadrix::decode
