// The program's arguments: read before Qt can take any of them, so a folder
// may have any name, one that looks like a Qt option too.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "app/CommandLine.h"

namespace fadrix::app {
namespace {

TEST(CommandLine, EveryArgumentIsTheProgramsDecodedAsFileNames) {
  struct Case {
    std::vector<const char*> Argv;
    QStringList Arguments;
  } const cases[] = {
      {{"DODave"}, {}},
      {{"DODave", "/photos"}, {"/photos"}},
      {{"DODave", "-reverse"}, {"-reverse"}},
      {{"DODave", "-platform", "offscreen"}, {"-platform", "offscreen"}},
      // "--" is the option parser's to read.
      {{"DODave", "--", "-style"}, {"--", "-style"}},
      {{"DODave", "--"}, {"--"}},
      {{"DODave", "a", "--"}, {"a", "--"}},
      {{"DODave", "--", "--"}, {"--", "--"}},
      {{"DODave", "Fotos \xe5\x9b\xbe\xe7\x89\x87"}, {QStringLiteral("Fotos 图片")}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
    EXPECT_EQ(ProgramArguments(int(c.Argv.size()), c.Argv.data()), c.Arguments);
  }
}

// DODave started on a private X display with a folder named "-reverse" that
// holds one picture of an unusual colour: that picture comes on screen.
// Skipped where Xvfb or ImageMagick's import is missing.
TEST(CommandLine, FolderNamedLikeAQtOptionIsShown) {
  const QString dodave = QStringLiteral(FADRIX_BINARY_DIR "/app/DODave");
  for (const char* tool : {"Xvfb", "import"})
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  if (!QFile::exists(dodave)) GTEST_SKIP() << "DODave is not built";

  QTemporaryDir work;
  ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("-reverse")));
  const QRgb colour = qRgb(13, 200, 117);
  QImage picture(160, 120, QImage::Format_RGB32);
  picture.fill(colour);
  ASSERT_TRUE(picture.save(work.filePath(QStringLiteral("-reverse/only.png"))));

  QProcess xvfb;
  xvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  ASSERT_TRUE(xvfb.waitForReadyRead(10000)) << "Xvfb did not start";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(xvfb.readAllStandardOutput()).trimmed());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));

  auto screenshot = [&] {
    QProcess import;
    import.setProcessEnvironment(env);
    import.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
  };
  // The server can name its display a moment before it takes clients.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screenshot().isNull(); }, 10000)) << "Xvfb takes no clients";

  QProcess app;
  app.setProcessEnvironment(env);
  app.setWorkingDirectory(work.path());
  app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  app.start(dodave, {QStringLiteral("-reverse")});
  ASSERT_TRUE(app.waitForStarted(5000));

  auto shownPixels = [&] {
    const QImage screen = screenshot();
    int n = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) n += screen.pixel(x, y) == colour;
    return n;
  };
  // The whole picture, once a transition to it has ended.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownPixels() >= 160 * 120; }, 60000))
      << "the picture of the folder \"-reverse\" did not come";
  EXPECT_EQ(app.state(), QProcess::Running);

  // Ended as a session ends it, it keeps the folder for the next start.
  app.terminate();
  EXPECT_TRUE(app.waitForFinished(5000));
  if (app.state() != QProcess::NotRunning) app.kill();
  const QSettings remembered(work.filePath(QStringLiteral("config/Fadrix/DODave.conf")),
                             QSettings::IniFormat);
  EXPECT_EQ(remembered.value(QStringLiteral("folder")).toString(), work.filePath(QStringLiteral("-reverse")));
  xvfb.terminate();
  xvfb.waitForFinished(5000);
}

}  // namespace
}  // namespace fadrix::app
