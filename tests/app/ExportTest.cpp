// Exporting the show from the window: the settings it takes, the show held
// still meanwhile, the pictures left out, and a cancel that leaves no file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ExportDialog.h"
#include "app/MainForm.h"
#include "app/SlideShow.h"
#include "control/Fadrix.h"
#include "media/ShowExport.h"

namespace fadrix::app {
namespace {

// Pictures and output have separate folders, so whatever is found in Out was written by an export.
// Both are removed with the fixture.
class AppExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three pictures differ in width (60, 70, 80) and in hue (0, 100, 200).
    for (int i = 0; i < 3; ++i) {
      QImage image(60 + 10 * i, 40, QImage::Format_RGB32);
      image.fill(QColor::fromHsv(i * 100, 200, 220));
      ASSERT_TRUE(image.save(Pictures.filePath(QStringLiteral("p%1.png").arg(i))));
    }
  }
  // Quicker shows: short transitions, the shortest hold.
  static void Shorten(TMainForm& form) {
    // Set through the form's own controls, as a user would. The interval is in milliseconds: 500
    // becomes the 0.5 HoldSeconds checked below.
    form.edtProgressStep->setValue(25);
    form.tbDisplayInterval->setValue(500);
  }
  // Hidden files are listed too, so a leftover under a dotted name would also be noticed.
  QStringList OutEntries() const { return QDir(Out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

  QTemporaryDir Pictures, Out;
};

TEST_F(AppExport, TakesTheShowsSettings) {
  TMainForm form({Pictures.path()});
  form.show();
  Shorten(form);
  form.rgStyleControlItems->button(1)->setChecked(true);
  const media::TExportSettings s = form.ExportSettings();
  EXPECT_EQ(s.Width % 2, 0);
  EXPECT_EQ(s.Height % 2, 0);
  // Together with the even width, this means an odd client width must go down: 641 may give 640
  // but not 642.
  EXPECT_LE(s.Width, form.Fadrix().ClientWidth());
  EXPECT_EQ(s.Step, 25);
  EXPECT_EQ(s.HoldSeconds, 0.5);
  // 1000 / 30 is 33.3, cut to a whole 33.
  EXPECT_EQ(s.Fps, 33);  // the form's Delay of 30 ms
  EXPECT_EQ(s.Choice, scRandom);
  EXPECT_EQ(s.Color, form.Fadrix().Color());
  EXPECT_TRUE(s.Proportional);
  EXPECT_TRUE(s.Center);
  EXPECT_EQ(s.FrameWidth, 1);
  EXPECT_FALSE(form.btnExport->text().isEmpty());
}

TEST_F(AppExport, WritesTheFolderWhileTheShowHoldsStill) {
  TMainForm form({Pictures.path()});
  form.show();
  Shorten(form);
  // Starts the export between transitions, with the show at rest.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Fadrix().Busy(); }, 10000));
  // A picture spoilt after the folder was listed is left out and named.
  {
    QFile f(Pictures.filePath(QStringLiteral("p2.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("spoilt");
  }
  bool timerRan = false, progressShown = false;
  QTimer probe;
  // ExportFolder returns only when the export is over, so this probe depends on events being
  // handled during it. The flags only ever go from false to true: a single sighting of the running
  // timer fails the test, and a single sighting of the dialog is enough.
  QObject::connect(&probe, &QTimer::timeout, [&] {
    timerRan |= form.SlideShow().Timer().isActive();
    for (QWidget* w : QApplication::topLevelWidgets()) progressShown |= qobject_cast<QProgressDialog*>(w) != nullptr;
    progressShown |= form.findChild<QProgressDialog*>() != nullptr;
  });
  probe.start(1);
  const QString out = Out.filePath(QStringLiteral("show.gif"));
  const TExportOutcome outcome = form.ExportFolder(out);
  probe.stop();
  EXPECT_EQ(outcome.Kind, TExportOutcome::okDone) << outcome.Error.toStdString();
  // Must be an ASSERT, because the next line reads element 0.
  ASSERT_EQ(outcome.Skipped.size(), 1);
  EXPECT_TRUE(outcome.Skipped[0].startsWith(QStringLiteral("p2.png: "))) << outcome.Skipped[0].toStdString();
  EXPECT_EQ(OutEntries(), QStringList{QStringLiteral("show.gif")});
  EXPECT_FALSE(timerRan);
  // The show may be waiting on its timer or already in a transition; either counts as going on.
  EXPECT_TRUE(progressShown);
  // Afterwards the show goes on.
  EXPECT_TRUE(form.SlideShow().Timer().isActive() || form.Fadrix().Busy());
}

TEST_F(AppExport, CancelOrFailureLeavesNoFile) {
  TMainForm form({Pictures.path()});
  form.show();
  form.tbDisplayInterval->setValue(9500);  // long enough to cancel in
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // The export blocks the test, so the cancel has to come from a timer. Ticks before the dialog
    // exists find nothing and do no harm; the next comes 20 ms later.
    if (auto* d = form.findChild<QProgressDialog*>()) d->cancel();
  });
  cancel.start(20);
  const TExportOutcome cancelled = form.ExportFolder(Out.filePath(QStringLiteral("show.apng")));
  cancel.stop();
  EXPECT_EQ(cancelled.Kind, TExportOutcome::okCancelled);
  EXPECT_TRUE(OutEntries().isEmpty()) << OutEntries().join(' ').toStdString();

  // The same form is used again, so a cancelled export must not prevent another. The missing
  // folder is reported as an error and is not created.
  const TExportOutcome failed = form.ExportFolder(Out.filePath(QStringLiteral("no-such-folder/show.gif")));
  EXPECT_EQ(failed.Kind, TExportOutcome::okFailed);
  EXPECT_TRUE(failed.Error.contains(QStringLiteral("cannot write"))) << failed.Error.toStdString();
  // An ending that is no known format gives okFailed, the same kind as a path that cannot be
  // written.
  const TExportOutcome unknown = form.ExportFolder(Out.filePath(QStringLiteral("show.avi")));
  EXPECT_EQ(unknown.Kind, TExportOutcome::okFailed);
  EXPECT_TRUE(OutEntries().isEmpty());
}

}  // namespace
}  // namespace fadrix::app
