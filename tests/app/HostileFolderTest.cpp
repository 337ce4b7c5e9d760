// The slideshow over a folder built to hurt it, plus good pictures: the
// window answers every 100 ms, its memory stays bounded, every good picture
// is shown and every bad one is named once. Each test runs in a process of
// its own, so the peak resident memory read here is the application's.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/ErrorReport.h"
#include "app/MainForm.h"
#include "app/PicturePreparer.h"
#include "app/SlideShow.h"
#include "control/Fadrix.h"
#include "support/HelperProcesses.h"
#include "support/ScratchDir.h"

namespace fadrix::app {
namespace {

TEST(HostileFolder, ShowAnswersStaysSmallShowsTheGoodAndNamesTheBadOnce) {
  TPicturePreparer::SetHelperPath(QStringLiteral(FADRIX_DECODE_HELPER));
  test::TScratchDir dir;
  ASSERT_EQ(QProcess::execute(QStringLiteral(FADRIX_MAKE_HOSTILE), {dir.Path()}), 0);
  const QStringList good = {"own good 1.png", "own good 2.jpg", "own good 3.bmp"};
  for (int i = 0; i < good.size(); ++i) {
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i * 100, 200, 200));
    ASSERT_TRUE(image.save(dir.FilePath(good[i])));
  }
  QStringList warnings, errors;
  const TErrorReporter oldWarning = SetWarningReporter([&](const QString& t) { warnings << t; });
  const TErrorReporter oldError = SetErrorReporter([&](const QString& t) { errors << t; });

  TMainForm form({dir.Path()});
  form.show();
  form.edtProgressStep->setValue(20);
  form.edtProgressDelay->setValue(10);
  form.tbDisplayInterval->setValue(500);
  const QStringList listed = form.FileNames();
  ASSERT_GE(listed.size(), 15);
  QMap<QString, int> skipped;
  QSet<QString> shown;
  auto formSkip = form.SlideShow().OnSkip;
  form.SlideShow().OnSkip = [&](const QString& name, const QString& reason) {
    ++skipped[name];
    formSkip(name, reason);
  };

  // An answer every 100 ms: how late does the interface thread take it?
  qint64 worstLateMs = 0;
  QElapsedTimer clock;
  clock.start();
  qint64 due = 100;
  QTimer probe;
  probe.setInterval(100);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    QMetaObject::invokeMethod(
        &form,
        [&] {
          worstLateMs = std::max(worstLateMs, clock.elapsed() - due);
          due = clock.elapsed() + 100;
          shown.insert(form.CurrentName());
        },
        Qt::QueuedConnection);
  });
  probe.start();
  auto settled = [&] {
    for (const QString& name : listed)
      if (!shown.contains(name) && !skipped.contains(name)) return false;
    return true;
  };
  const bool done = QTest::qWaitFor(settled, 240000);
  probe.stop();
  QStringList missing;
  for (const QString& name : listed)
    if (!shown.contains(name) && !skipped.contains(name)) missing << name;
  EXPECT_TRUE(done) << "never shown nor named: " << missing.join(", ").toStdString();

  for (const QString& name : good) EXPECT_TRUE(shown.contains(name)) << name.toStdString();
  for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) {
    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_FALSE(good.contains(it.key())) << it.key().toStdString();
  }
  EXPECT_LT(worstLateMs, 1000) << "the window stopped answering";
  const long long peak = test::PeakResidentMb(::getpid());
  EXPECT_LT(peak, 500);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  std::printf("hostile folder: %d listed, %d shown, %d named as bad, worst answer %lld ms late, peak %lld MB\n",
              int(listed.size()), int(shown.size() - shown.contains(QString())), int(skipped.size()),
              worstLateMs, peak);
  for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) std::printf("  bad: %s\n", qPrintable(it.key()));
  SetWarningReporter(oldWarning);
  SetErrorReporter(oldError);
  // The window goes with no transition under way.
  form.edtDisplayInterval->setValue(3600);
  form.Timer->stop();
  if (form.Fadrix().Busy()) form.Fadrix().Stop();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.Fadrix().Busy(); }, 10000));
}

}  // namespace
}  // namespace fadrix::app
