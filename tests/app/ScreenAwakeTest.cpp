// Keeping the screen awake, against a session bus of the test's own
// (dbus-daemon) with a fake screen-saver service on it.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/MainForm.h"
#include "app/ScreenAwake.h"
#include "app/SlideShow.h"

namespace fadrix::app {
namespace {

// A session bus for one test: a dbus-daemon of its own, ended with the test.
class TPrivateBus {
 public:
  TPrivateBus() {
    FDaemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    if (!FDaemon.waitForStarted(5000)) return;
    for (int i = 0; i < 50 && !FDaemon.canReadLine(); ++i) FDaemon.waitForReadyRead(100);
    FAddress = QString::fromUtf8(FDaemon.readLine()).trimmed();
  }
  ~TPrivateBus() {
    for (const QString& name : FNames) QDBusConnection::disconnectFromBus(name);
    FDaemon.kill();
    FDaemon.waitForFinished(5000);
  }
  bool Ok() const { return !FAddress.isEmpty(); }
  // A new connection of its own to the bus.
  QDBusConnection Connect() {
    const QString name = QStringLiteral("fadrix-test-%1").arg(FNames.size());
    FNames << name;
    return QDBusConnection::connectToBus(FAddress, name);
  }

 private:
  QProcess FDaemon;
  QString FAddress;
  QStringList FNames;
};

// The service as desktops provide it; it can also hold its replies back for
// ever, as a hung service would.
class TFakeScreenSaver : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

 public:
  QList<uint> Active;
  int Inhibits = 0;
  bool Hang = false;

 public Q_SLOTS:
  uint Inhibit(const QString& application, const QString& reason) {
    ++Inhibits;
    if (Hang) {
      setDelayedReply(true);  // never answered
      return 0;
    }
    EXPECT_EQ(application, QStringLiteral("DODave"));
    EXPECT_FALSE(reason.isEmpty());
    Active << FNext;
    return FNext++;
  }
  void UnInhibit(uint cookie) {
    EXPECT_TRUE(Active.contains(cookie)) << cookie;
    Active.removeAll(cookie);
  }

 private:
  uint FNext = 17;
};

class ScreenAwakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Bus.Ok()) GTEST_SKIP() << "dbus-daemon did not start";
    Service = Bus.Connect();
    ASSERT_TRUE(Service.isConnected());
    ASSERT_TRUE(Service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &Fake,
                                       QDBusConnection::ExportAllSlots));
  }
  void Register() { ASSERT_TRUE(Service.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))); }
  bool WaitActive(int count) {
    return QTest::qWaitFor([&] { return Fake.Active.size() == count; }, 5000);
  }

  TPrivateBus Bus;
  QDBusConnection Service{QString()};
  TFakeScreenSaver Fake;
};

TEST_F(ScreenAwakeTest, InhibitsWhileWantedAndReleasesAfter) {
  Register();
  QStringList unavailable;
  {
    TScreenAwake awake;
    awake.OnUnavailable = [&](const QString& r) { unavailable << r; };
    awake.SetBus(Bus.Connect());
    awake.SetWanted(true);
    ASSERT_TRUE(WaitActive(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return awake.Inhibited(); }, 5000));
    awake.SetWanted(false);
    EXPECT_FALSE(awake.Inhibited());
    ASSERT_TRUE(WaitActive(0));

    // Wanted and unwanted again before the reply: nothing stays inhibited.
    awake.SetWanted(true);
    awake.SetWanted(false);
    QTest::qWait(200);
    EXPECT_TRUE(WaitActive(0));
    EXPECT_FALSE(awake.Inhibited());

    awake.SetWanted(true);
    ASSERT_TRUE(WaitActive(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return awake.Inhibited(); }, 5000));
  }
  // Gone with the object.
  EXPECT_TRUE(WaitActive(0));
  EXPECT_TRUE(unavailable.isEmpty()) << unavailable.join(u'\n').toStdString();
}

// No service, a hung service, no bus: said once, and the interface thread
// goes on meanwhile.
TEST_F(ScreenAwakeTest, MissingOrHungServiceIsReportedOnce) {
  struct Case {
    const char* Name;
    bool Registered, Hang, Connected;
  } const cases[] = {
      {"no service", false, false, true},
      {"hung service", true, true, true},
      {"no bus", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fake.Hang = c.Hang;
    if (c.Registered) Register();
    TScreenAwake awake;
    QStringList unavailable;
    awake.OnUnavailable = [&](const QString& r) { unavailable << r; };
    awake.SetBus(c.Connected ? Bus.Connect() : QDBusConnection(QStringLiteral("no such connection")));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    awake.SetWanted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unavailable.isEmpty(); }, TScreenAwake::CallTimeoutMs + 3000));
    if (c.Hang) {
      EXPECT_GT(ticks, 10);  // the wait did not hold the event loop
    }
    EXPECT_FALSE(awake.Inhibited());
    awake.SetWanted(false);
    awake.SetWanted(true);  // tried again, not said again
    QTest::qWait(c.Hang ? TScreenAwake::CallTimeoutMs + 500 : 200);
    EXPECT_EQ(unavailable.size(), 1);
    if (c.Registered) Service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
  }
}

// The window wants the screen awake exactly while the show runs by itself:
// not when held, in manual mode, minimised, or after it has closed.
TEST_F(ScreenAwakeTest, TheWindowReleasesOnPauseManualMinimiseAndExit) {
  Register();
  QTemporaryDir dir;
  for (const char* name : {"a.png", "b.png"}) {
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    ASSERT_TRUE(img.save(dir.filePath(QString::fromLatin1(name))));
  }
  {
    TMainForm form({dir.path()});
    form.SlideShow().Timer().stop();
    form.ScreenAwake().SetBus(Bus.Connect());
    form.show();
    ASSERT_TRUE(WaitActive(1));

    QTest::keyClick(&form.FadrixWindow(), Qt::Key_Space);
    ASSERT_TRUE(WaitActive(0)) << "held";
    QTest::keyClick(&form.FadrixWindow(), Qt::Key_Space);
    ASSERT_TRUE(WaitActive(1));

    form.rbProgressManual->click();
    ASSERT_TRUE(WaitActive(0)) << "manual";
    form.rbProgressAuto->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Fadrix().Busy(); }, 10000));
    ASSERT_TRUE(WaitActive(1));

    form.showMinimized();
    ASSERT_TRUE(WaitActive(0)) << "minimised";
    form.showNormal();
    ASSERT_TRUE(WaitActive(1));
    EXPECT_TRUE(form.AsideText().isEmpty()) << form.AsideText().toStdString();
  }
  EXPECT_TRUE(WaitActive(0)) << "closed";
}

}  // namespace
}  // namespace fadrix::app

#include "ScreenAwakeTest.moc"
