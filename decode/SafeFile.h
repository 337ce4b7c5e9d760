// Reading picture files and folders that nobody checked.
//
// A file is opened once, without blocking (O_NONBLOCK, so a FIFO or a device
// cannot stall the open) and without becoming a controlling terminal; the
// open descriptor is then checked with fstat, so what is checked is what is
// read (no check-then-open race). Only regular files pass. Reads stop at a
// byte limit, so a file that grows while it is read cannot exhaust memory.
//
// A folder is listed by reading the directory itself: every entry appears,
// also one whose name is not valid UTF-8. Each entry keeps its name's bytes
// (to open it) and a display name (invalid sequences as U+FFFD).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace fadrix::decode {

// A file or folder that cannot be used. what() is the reason, in words a
// user can read after "Cannot show NAME: ".
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open descriptor, closed on destruction.
class TFileDescriptor {
 public:
  TFileDescriptor() = default;
  explicit TFileDescriptor(int fd) : FFd(fd) {}
  TFileDescriptor(TFileDescriptor&& other) noexcept : FFd(other.Release()) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor();

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  int Release() {
    int fd = FFd;
    FFd = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int FFd = -1;
};

// What fstat said about an opened regular file.
struct TFileStamp {
  long long Size = 0;
  timespec Modified{};
};

// Opens `path` (bytes, as the file system spells it) for reading; refuses
// anything that is not a regular file once opened. Raises EFileError.
TFileDescriptor OpenRegularFile(const QByteArray& path, TFileStamp* stamp = nullptr);
// The same for a descriptor received from elsewhere: raises EFileError
// unless it refers to a regular file.
TFileStamp CheckRegularFile(int fd);

// Reads from offset 0 at most limit + 1 bytes; raises EFileError when the
// file holds more than `limit` bytes or cannot be read.
QByteArray ReadAtMost(int fd, long long limit);

// True when the file changed within `seconds` of `now`: it may still be
// being written, so it should be tried again later.
bool ModifiedRecently(const TFileStamp& stamp, const timespec& now, int seconds = 2);

// One name in a folder.
struct TFolderEntry {
  QByteArray RawName;   // the bytes, to open it
  QString DisplayName;  // UTF-8 decoded, U+FFFD for what is not UTF-8
};

// The regular files of `folder` (symbolic links followed) whose extension is
// one of `extensions` (lower case, no dot; letter case ignored), hidden names
// (leading '.') left out, sorted by display name ignoring case, then by
// bytes. Raises EFileError when the folder cannot be read.
std::vector<TFolderEntry> ListFolder(const QByteArray& folder, const QStringList& extensions);

// folder + '/' + name, as bytes.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);

}  // namespace fadrix::decode
