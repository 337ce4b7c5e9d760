/*
 * Exercises the file functions on a real scratch folder: opening by path, reading up to a limit,
 * judging how recent a change is, and listing. TFolder fills that folder through system calls on
 * raw bytes, so names that are no valid text can be made and then found again. Failures are
 * expected as EFileError, whose text names the cause.
 */
#include "decode/SafeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ScratchDir.h"

namespace fadrix::decode {
namespace {

// A folder written by its bytes (Qt cannot address names that are not UTF-8).
class TFolder {
 public:
  TFolder() : FPath(FDir.RawPath()) {}
  QByteArray Path(const QByteArray& name) const { return JoinPath(FPath, name); }
  const QByteArray& Root() const { return FPath; }
  void Write(const QByteArray& name, const QByteArray& bytes) const {
    const int fd = ::open(Path(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
  }
  // The target is stored as given, not joined to the folder, so a link can lead to /dev/zero; for
  // one inside, callers pass Path(...) themselves.
  void Link(const QByteArray& target, const QByteArray& name) const {
    ASSERT_EQ(::symlink(target.constData(), Path(name).constData()), 0);
  }
  void Fifo(const QByteArray& name) const { ASSERT_EQ(::mkfifo(Path(name).constData(), 0600), 0); }

 private:
  // Has to stay ahead of FPath: members are initialised in the order they are declared, and FPath
  // is filled from this one.
  test::TScratchDir FDir;
  QByteArray FPath;
};

// An empty string means that the file opened.
std::string ErrorOfOpen(const QByteArray& path) {
  try {
    OpenRegularFile(path);
  } catch (const EFileError& e) {
    return e.what();
  }
  return {};
}

// None of these may block, and each says what it is.
TEST(SafeFile, OnlyRegularFilesOpen) {
  TFolder f;
  f.Write("plain.png", "abc");
  // Nothing ever opens the writing end, so a plain blocking open for reading would hang the test.
  f.Fifo("pipe.png");
  f.Link(f.Path("pipe.png"), "pipe link.jpg");
  f.Link("/dev/zero", "zero.emf");
  f.Link(f.Path("plain.png"), "good link.png");
  ::mkdir(f.Path("folder.png").constData(), 0755);
  // A link is judged by what it leads to: the one to plain.png opens, the one to the pipe fails
  // just as the pipe does.
  struct Case {
    const char* Name;
    const char* Error;
  } const cases[] = {
      {"plain.png", ""},
      {"good link.png", ""},
      {"pipe.png", "it is a pipe, not a file"},
      {"pipe link.jpg", "it is a pipe, not a file"},
      {"zero.emf", "it is a device, not a file"},
      {"folder.png", "it is a folder, not a file"},
      {"missing.png", "No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOfOpen(f.Path(c.Name)), c.Error) << c.Name;
}

TEST(SafeFile, ReadingStopsAtTheLimit) {
  TFolder f;
  f.Write("ten", "0123456789");
  TFileDescriptor fd = OpenRegularFile(f.Path("ten"));
  EXPECT_EQ(ReadAtMost(fd.Get(), 10), QByteArray("0123456789"));
  EXPECT_EQ(ReadAtMost(fd.Get(), 100), QByteArray("0123456789"));  // again from the start
  // A file one byte over the limit is an error, not a shortened result; exactly 10 bytes at a
  // limit of 10 are still fine.
  EXPECT_THROW(ReadAtMost(fd.Get(), 9), EFileError);
  // A device that never ends is cut off at limit + 1 bytes.
  TFileDescriptor zero(::open("/dev/zero", O_RDONLY | O_CLOEXEC));
  EXPECT_THROW(ReadAtMost(zero.Get(), 3 << 20), EFileError);
}

TEST(SafeFile, RecentChangesAreNoticedNearNowOnly) {
  TFileStamp s;
  s.Modified = {1000, 500000000};
  // The change is at 1000.5 s. 1.9 s later counts as recent and 2.1 s later does not. A clock 1.5
  // s behind the change still counts, one 10.5 s behind does not.
  struct Case {
    timespec Now;
    bool Recent;
  } const cases[] = {
      {{1000, 600000000}, true},  {{1002, 400000000}, true}, {{1002, 600000000}, false},
      {{999, 0}, true},           {{990, 0}, false},          {{5000, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ModifiedRecently(s, c.Now), c.Recent) << c.Now.tv_sec;
}

TEST(SafeFile, ListingShowsEveryNameItCanOpen) {
  TFolder f;
  f.Write("b.JPG", "x");
  f.Write("A.png", "x");
  f.Write("caf\xe9.bmp", "x");       // Latin-1, not UTF-8
  f.Write("\xff\xfe.gif", "x");      // no text at all
  f.Write("Z\xc3\xa9.png", "x");      // UTF-8 "Zé"
  f.Write(".hidden.png", "x");
  f.Write("notes.txt", "x");
  f.Write("noextension", "x");
  f.Fifo("pipe.png");
  f.Link("/dev/zero", "zero.wmf");
  f.Link(f.Path("A.png"), "link.png");
  ::mkdir(f.Path("dir.png").constData(), 0755);
  // The extensions are in small letters, yet b.JPG must be found. The pipe and the folder end in
  // .png and must still be left out, as must the hidden file.
  const auto entries = ListFolder(f.Root(), {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp"),
                                             QStringLiteral("gif")});
  QList<QByteArray> raw;
  QStringList shown;
  for (const TFolderEntry& e : entries) {
    raw << e.RawName;
    shown << e.DisplayName;
  }
  // The order ignores case: by plain bytes "Z" would come before "b". The name that is no text at
  // all comes last.
  EXPECT_EQ(raw, (QList<QByteArray>{"A.png", "b.JPG", "caf\xe9.bmp", "link.png", "Z\xc3\xa9.png", "\xff\xfe.gif"}));
  // The replacement character cannot be turned back into the byte, so files are opened by RawName
  // and DisplayName is only for showing.
  EXPECT_EQ(shown[2], QStringLiteral("caf\uFFFD.bmp"));
  EXPECT_EQ(shown[4], QStringLiteral("Z\u00e9.png"));
  // Each listed name opens by its bytes.
  for (const TFolderEntry& e : entries) EXPECT_NO_THROW(OpenRegularFile(f.Path(e.RawName))) << e.RawName.constData();
}

TEST(SafeFile, AFolderThatCannotBeListedSaysWhy) {
  TFolder f;
  f.Write("file.png", "x");
  // An empty list would look like a folder without pictures, so both a missing folder and a plain
  // file have to throw.
  EXPECT_THROW(ListFolder(f.Path("missing"), {QStringLiteral("png")}), EFileError);
  EXPECT_THROW(ListFolder(f.Path("file.png"), {QStringLiteral("png")}), EFileError);
}

}  // namespace
}  // namespace fadrix::decode
