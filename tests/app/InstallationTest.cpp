#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/Installation.h"

namespace fadrix::app {
namespace {

// An install tree in a temporary folder: the executable's folder bin/, and
// the Photos folders that exist in each case.
TEST(Installation, PhotosBesideTheProgramComeFirstThenTheInstalledOnes) {
  struct Case {
    const char* Name;
    bool Beside, Installed;
    const char* Expected;  // relative to the executable's folder
  };
  const QString installed = InstalledPhotosFolder();
  const Case cases[] = {
      {"build tree", true, false, "Photos"},
      {"installed", false, true, nullptr},
      {"both: the one beside wins", true, true, "Photos"},
      {"neither: the usual place, for the error", false, false, "Photos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir bin(root.filePath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir().mkpath(bin.path()));
    if (c.Beside) {
      ASSERT_TRUE(bin.mkpath(QStringLiteral("Photos")));
    }
    if (c.Installed) {
      ASSERT_TRUE(bin.mkpath(installed));
    }
    const QString expected = QDir::cleanPath(bin.filePath(c.Expected ? QString::fromLatin1(c.Expected) : installed));
    EXPECT_EQ(QDir::cleanPath(DefaultPhotosFolder(bin.path())).toStdString(), expected.toStdString());
  }
}

}  // namespace
}  // namespace fadrix::app
