// A scratch folder under the build tree that goes away with the test, however
// the test ends and whatever it left inside: names that are not UTF-8 (which
// Qt cannot remove), pipes, links to devices, folders without permissions.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <system_error>

namespace fadrix::test {

class TScratchDir {
 public:
  TScratchDir() {
    const std::filesystem::path parent = std::filesystem::path(FADRIX_BINARY_DIR) / "test-scratch";
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    std::string pattern = (parent / "XXXXXX").string();
    if (mkdtemp(pattern.data())) FPath = pattern;
    EXPECT_FALSE(FPath.empty()) << "no scratch folder under " << parent;
  }
  ~TScratchDir() {
    if (FPath.empty()) return;
    MakeRemovable(FPath);
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
    EXPECT_FALSE(ec) << "scratch folder " << FPath << " left behind: " << ec.message();
  }
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;

  QString Path() const { return QFile::decodeName(QByteArray::fromStdString(FPath.string())); }
  QByteArray RawPath() const { return QByteArray::fromStdString(FPath.string()); }
  QString FilePath(const QString& name) const { return Path() + QLatin1Char('/') + name; }

 private:
  // Every folder below gets its owner's permissions back, so that its
  // entries can be listed and removed; links are not followed.
  static void MakeRemovable(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec) && !it->is_symlink(ec)) MakeRemovable(it->path());
  }

  std::filesystem::path FPath;
};

}  // namespace fadrix::test
