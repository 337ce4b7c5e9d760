// DODave as a user meets it, on a virtual X display: the show runs over the
// yellow background, a double click covers the screen, Escape returns, and a
// folder with damaged files keeps going. Skipped where Xvfb, ImageMagick's
// import or xdotool is missing.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Dodave = QStringLiteral(FADRIX_BINARY_DIR "/app/DODave");
const QString Photos = QStringLiteral(FADRIX_BINARY_DIR "/app/Photos");

bool IsYellow(QRgb p) { return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) < 20; }

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "import", "xdotool"})
      if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
        GTEST_SKIP() << tool << " is not installed";
    if (!QFile::exists(Dodave)) GTEST_SKIP() << "DODave is not built";
    FXvfb.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ASSERT_TRUE(FXvfb.waitForReadyRead(10000)) << "Xvfb did not start";
    FDisplay = QStringLiteral(":") + QString::fromLatin1(FXvfb.readAllStandardOutput()).trimmed();
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("DISPLAY"), FDisplay);
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    FEnv.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // The program's remembered settings stay out of the user's own.
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FConfig.path());
    // On a loaded machine the server can name its display a moment before it
    // takes clients: wait until one gets through.
    QElapsedTimer wait;
    wait.start();
    bool ready = false;
    while (!ready && wait.elapsed() < 10000 && FXvfb.state() == QProcess::Running) {
      QProcess probe;
      probe.setProcessEnvironment(FEnv);
      probe.start(QStringLiteral("xdotool"), {"getdisplaygeometry"});
      ready = probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
      if (!ready) QTest::qWait(100);
    }
    ASSERT_TRUE(ready) << "Xvfb on " << FDisplay.toStdString() << " takes no clients: "
                       << FXvfb.readAllStandardError().toStdString();
  }
  void TearDown() override {
    if (FApp.state() != QProcess::NotRunning) {
      FApp.terminate();
      if (!FApp.waitForFinished(5000)) FApp.kill();
    }
    if (FXvfb.state() != QProcess::NotRunning) {
      FXvfb.terminate();
      FXvfb.waitForFinished(5000);
    }
  }

  QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(FEnv);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  QImage Screenshot() {
    QProcess p;
    p.setProcessEnvironment(FEnv);
    p.start(QStringLiteral("import"), {"-window", "root", "png:-"});
    p.waitForFinished(10000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
  }
  void StartShow(const QString& folder) {
    FApp.setProcessEnvironment(FEnv);
    FApp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FApp.start(Dodave, {QStringLiteral("--language"), QStringLiteral("zh"), folder});
    ASSERT_TRUE(FApp.waitForStarted(5000));
  }
  static int CountYellow(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 4)
      for (int x = 0; x < img.width(); x += 4) n += IsYellow(img.pixel(x, y));
    return n;
  }

  QProcess FXvfb, FApp;
  QTemporaryDir FConfig;
  QString FDisplay;
  QProcessEnvironment FEnv;
};

TEST_F(EndToEnd, ShowFullScreenAndBackWithDamagedFilesAround) {
  QTemporaryDir dir;
  for (const char* name : {"small sunrise.png", "Flower.ico", "Tiles.bmp", "House.wmf"})
    ASSERT_TRUE(QFile::copy(Photos + QLatin1Char('/') + QLatin1String(name), dir.filePath(QLatin1String(name))));
  for (const char* name : {"broken.jpg", "garbage.wmf", "empty.png"}) {
    QFile f(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(name).repeated(20));
  }
  // Files written moments ago would wait to be sure they are complete.
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  }
  StartShow(dir.path());
  QString window;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    // By process, not by title: the title's encoding in WM_NAME follows the
    // locale, and a window manager may decorate it.
    window = Run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(FApp.processId())})
                 .section(u'\n', 0, 0);
    return !window.isEmpty();
  }, 15000)) << "the main window did not appear";

  // Window mode: the picture area is yellow around the pictures, and the
  // screen keeps changing while the show runs.
  QList<QImage> shots{Screenshot()};
  int changes = 0;
  QElapsedTimer t;
  t.start();
  while (changes < 3 && t.elapsed() < 15000) {
    QTest::qWait(400);
    shots << Screenshot();
    changes += shots.last() != shots[shots.size() - 2];
  }
  ASSERT_FALSE(shots.last().isNull());
  EXPECT_GE(changes, 3);
  EXPECT_GT(CountYellow(shots.last()), 1000);
  EXPECT_FALSE(IsYellow(shots.last().pixel(3, 3)));  // the desktop outside the window

  // A double click on the picture area covers the whole screen.
  const QString geometry = Run(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
  int wx = 0, wy = 0, ww = 0, wh = 0;
  for (const QString& line : geometry.split(u'\n')) {
    if (line.startsWith(QLatin1String("X="))) wx = line.mid(2).toInt();
    if (line.startsWith(QLatin1String("Y="))) wy = line.mid(2).toInt();
    if (line.startsWith(QLatin1String("WIDTH="))) ww = line.mid(6).toInt();
    if (line.startsWith(QLatin1String("HEIGHT="))) wh = line.mid(7).toInt();
  }
  ASSERT_GT(ww, 300);
  const int cx = wx + ww * 3 / 4, cy = wy + wh / 8;  // right part, near the top: yellow
  Run(QStringLiteral("xdotool"), {"mousemove", QString::number(cx), QString::number(cy)});
  Run(QStringLiteral("xdotool"), {"click", "--repeat", "2", "--delay", "60", "1"});
  QImage full;
  EXPECT_TRUE(QTest::qWaitFor([&] { return IsYellow((full = Screenshot()).pixel(3, 3)); }, 8000))
      << "the corner is not covered";
  EXPECT_TRUE(IsYellow(full.pixel(1020, 764)));
  EXPECT_GT(CountYellow(full), CountYellow(shots.last()));

  Run(QStringLiteral("xdotool"), {"key", "Escape"});
  // The full-screen window can be gone a moment before the main window has
  // painted its picture area again: wait for both.
  QImage back;
  EXPECT_TRUE(QTest::qWaitFor([&] {
    back = Screenshot();
    return !IsYellow(back.pixel(3, 3)) && CountYellow(back) > 1000;
  }, 8000)) << "Escape did not return to the window";
  EXPECT_FALSE(IsYellow(back.pixel(3, 3)));
  EXPECT_GT(CountYellow(back), 1000);

  // The damaged files did not stop the show.
  const QImage later = Screenshot();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Screenshot() != later; }, 8000));
  EXPECT_EQ(FApp.state(), QProcess::Running);
}

// A terminal's Ctrl+C or a `kill` while the start-up still shows its error
// box (a folder that is gone) ends the program instead of being lost.
TEST_F(EndToEnd, SignalDuringStartUpBoxEnds) {
  QTemporaryDir dir;
  StartShow(dir.filePath(QStringLiteral("gone")));
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return !Run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid",
                                            QString::number(FApp.processId())}).isEmpty();
  }, 10000)) << "no error box came up; Xvfb on " << FDisplay.toStdString()
               << (FXvfb.state() == QProcess::Running ? " still runs" : " ended: ")
               << FXvfb.readAllStandardError().toStdString();
  FApp.terminate();
  ASSERT_TRUE(FApp.waitForFinished(5000)) << "the program did not end";
  EXPECT_EQ(FApp.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FApp.exitCode(), 0);
}

}  // namespace
