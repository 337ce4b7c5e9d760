// The slideshow window on Qt's offscreen platform: its handlers, the show's
// cycle, the mended handling of unreadable pictures, full-screen mode.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "app/EffectGallery.h"
#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/Language.h"
#include "app/Keys.h"
#include "app/MainForm.h"
#include "app/Picture.h"
#include "app/SlideShow.h"
#include "app/StatusPanels.h"
#include "control/Fadrix.h"
#include "decode/DecodeClient.h"
#include "decode/DecodeProtocol.h"
#include "platform/Random.h"

namespace fadrix::app {
namespace {

// A folder of small solid-colour pictures, plus whatever a test adds.
class TPictureFolder {
 public:
  explicit TPictureFolder(const QStringList& names) {
    int i = 0;
    for (const QString& name : names) Add(name, QColor::fromHsv((i++ * 47) % 360, 200, 220));
  }
  void Add(const QString& name, const QColor& color, QSize size = {60, 40}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    const QString ext = QFileInfo(name).suffix().toLower();
    ASSERT_TRUE(img.save(Path(name), ext == QLatin1String("jpg") ? "jpeg" : ext.toLatin1().constData()))
        << name.toStdString();
    Backdate(name);
  }
  void AddBytes(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    Backdate(name);
  }
  // Files changed moments ago are taken for still being written.
  void Backdate(const QString& name) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
  }
  QString Path(const QString& name = {}) const { return name.isEmpty() ? FDir.path() : FDir.filePath(name); }

 private:
  QTemporaryDir FDir;
};

// Records the warnings and error reports instead of showing message boxes.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Decimal separators as in the C locale, whatever the machine's.
    FOldLocale = QLocale();
    QLocale::setDefault(QLocale::c());
    FOldWarning = SetWarningReporter([this](const QString& t) { Warnings << t; });
    FOldError = SetErrorReporter([this](const QString& t) { Errors << t; });
  }
  void TearDown() override {
    QLocale::setDefault(FOldLocale);
    SetWarningReporter(FOldWarning);
    SetErrorReporter(FOldError);
  }

  // Runs the event loop until the control is idle again and no transition
  // waits for its picture.
  static bool WaitIdle(TMainForm& form, int ms = 10000) {
    return QTest::qWaitFor([&] { return !form.Fadrix().Busy() && !form.WaitingForNext(); }, ms);
  }

  // The form shown with this Step and Delay, the show's own timer stopped:
  // transitions start only when a test asks. False: it did not come to rest.
  static bool ShownForFrames(TMainForm& form, int step, int delay) {
    form.show();
    form.Timer->stop();
    form.edtProgressStep->setValue(step);
    form.edtProgressDelay->setValue(delay);
    return WaitIdle(form);
  }

  // Runs the event loop until the next picture is decoded (or none is left).
  static bool WaitPrepared(TMainForm& form, int ms = 20000) {
    return QTest::qWaitFor([&] { return form.SlideShow().NextReady() || form.FileNames().isEmpty(); }, ms);
  }
  // A tick of the timer once the next picture is ready, as the show's own
  // waiting would give.
  static void ShowNext(TMainForm& form) {
    ASSERT_TRUE(WaitPrepared(form));
    form.ShowNextPicture();
  }

  QStringList Warnings, Errors;

 private:
  TErrorReporter FOldWarning, FOldError;
  QLocale FOldLocale;
};

// The listing goes by extension (every one the decoders know); what a
// listed file holds decides how it is read, so a PNG named .jpg shows.
TEST_F(MainFormTest, PicturesAreListedByExtensionAndReadByContent) {
  TPictureFolder folder({"real.png"});
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(&buffer, "png"));
  folder.AddBytes(QStringLiteral("named wrongly.jpg"), png);
  folder.AddBytes(QStringLiteral("no known extension.dat"), png);
  TMainForm form({folder.Path()});
  EXPECT_EQ(form.FileNames(), (QStringList{QStringLiteral("named wrongly.jpg"), QStringLiteral("real.png")}));
  for (int i = 0; i < 6; ++i) form.PrepareNextPicture();
  EXPECT_TRUE(form.SkippedText().isEmpty()) << form.SkippedText().toStdString();
  EXPECT_EQ(form.FileNames().size(), 2);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, StartsWithTheFormSettingsAndTheFolder) {
  TPictureFolder folder({"b.png", "A.bmp", "c.JPG"});
  folder.AddBytes(QStringLiteral("notes.txt"), "not a picture");
  folder.AddBytes(QStringLiteral(".hidden.png"), "hidden files stay out");
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  TFadrix& f = form.Fadrix();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("相册特效"));
  EXPECT_EQ(f.Color(), clYellow);
  EXPECT_EQ(f.FrameColor(), clGray);
  EXPECT_EQ(f.FrameWidth(), 1);
  EXPECT_TRUE(f.Proportional() && f.Center() && f.ExactTiming());
  EXPECT_EQ(f.Step(), 3);
  EXPECT_EQ(f.Delay(), 30);
  EXPECT_EQ(f.Style(), 0);
  EXPECT_EQ(f.Hint(), "Double click for FULL SCREEN");
  EXPECT_EQ(form.cbStyle->count(), 176);
  EXPECT_EQ(form.cbStyle->currentIndex(), -1);
  EXPECT_EQ(form.cbStyle->itemText(0), QStringLiteral("Expand from right"));
  // The panel mirrors the control.
  EXPECT_EQ(form.edtProgressStep->value(), 3);
  EXPECT_EQ(form.edtProgressDelay->value(), 30);
  EXPECT_TRUE(form.rbProgressAuto->isChecked());
  EXPECT_FALSE(form.rbProgressManual->isChecked());
  EXPECT_FALSE(form.tbProgress->isEnabled());
  EXPECT_TRUE(form.edtProgressStep->isEnabled());
  EXPECT_EQ(form.cbBackgroundMode->currentIndex(), int(bmTiled));
  EXPECT_EQ(form.lblDisplayIntervalValue->text(), QStringLiteral("[ 1.0 秒 ]"));
  EXPECT_EQ(form.tbDisplayInterval->value(), 1000);
  // Sorted without regard to case; the text file is no picture.
  EXPECT_EQ(form.FileNames(), QStringList({"A.bmp", "b.png", "c.JPG"}));
  EXPECT_EQ(form.StatusText(2), QStringLiteral("3 Image(s)"));
  EXPECT_EQ(form.StatusText(3), QStringLiteral("Folder: ") + folder.Path());
  EXPECT_EQ(form.StatusText(1), QStringLiteral("Next: ") + form.NextName());
  EXPECT_TRUE(form.FileNames().contains(form.NextName()));
  EXPECT_NE(f.Picture().Graphic(), nullptr);
  EXPECT_TRUE(form.Timer->isActive());
  EXPECT_TRUE(Warnings.isEmpty() && Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// A picture larger than the screen is decoded at the size its placement
// can show: within the screen when kept in proportion, covering it when
// stretched alone (each side stretched on its own), whole at natural size.
// A change of placement prepares the next picture again for the new one.
TEST_F(MainFormTest, PlacementDecidesTheSizePicturesAreDecodedAt) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QSize s = screen->geometry().size() * screen->devicePixelRatio();
  const QSize big(s.width() * 2, s.height() * 3 / 2);  // wider and taller than the screen
  TPictureFolder folder({});
  folder.Add(QStringLiteral("big.png"), Qt::darkGreen, big);
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  struct Case {
    const char* Name;
    bool Stretch, Proportional;
    bool Target;
    TFitMode Fit;
  } const cases[] = {
      {"natural", false, false, false, TFitMode::fmWithin},
      {"stretched", true, false, true, TFitMode::fmCover},
      {"proportional", false, true, true, TFitMode::fmWithin},
      {"stretched in proportion", true, true, true, TFitMode::fmWithin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    form.ckStretch->setChecked(c.Stretch);
    form.ckProportional->setChecked(c.Proportional);
    const TPictureTarget target = form.DecodeTarget();
    EXPECT_EQ(target.Size, c.Target ? s : QSize());
    if (c.Target) {
      EXPECT_EQ(target.Fit, c.Fit);
    }
    ASSERT_TRUE(WaitPrepared(form));
    const TGraphic* g = form.Fadrix().Picture().Graphic();
    ASSERT_NE(g, nullptr);
    if (!c.Target) {
      EXPECT_EQ(QSize(g->Width(), g->Height()), big);
    } else if (c.Fit == TFitMode::fmCover) {
      EXPECT_EQ(g->Height(), s.height());
      EXPECT_GE(g->Width(), s.width());
    } else {
      EXPECT_EQ(g->Width(), s.width());
      EXPECT_LE(g->Height(), s.height());
    }
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, DisplaySizeBoxMirrorsAndWritesTheControl) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  EXPECT_EQ(form.ckComposeAtDisplaySize->text(), QStringLiteral("按显示尺寸合成"));
  EXPECT_FALSE(form.ckComposeAtDisplaySize->isChecked());
  EXPECT_FALSE(form.Fadrix().ComposeAtDisplaySize());
  form.ckComposeAtDisplaySize->click();
  EXPECT_TRUE(form.Fadrix().ComposeAtDisplaySize());
  form.ckComposeAtDisplaySize->click();
  EXPECT_FALSE(form.Fadrix().ComposeAtDisplaySize());
}

TEST_F(MainFormTest, StyleChoiceUpdatesLabelAndHintOnlyWhenItChanges) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  form.cbStyle->setCurrentIndex(51);
  form.cbStyleChange();
  EXPECT_EQ(form.Fadrix().Style(), 52);
  EXPECT_EQ(form.lblStyleNo->text(), QStringLiteral("[ #52 ]"));
  EXPECT_EQ(form.cbStyle->toolTip().toStdString(), form.Fadrix().StyleName());
  EXPECT_FALSE(form.cbStyle->toolTip().isEmpty());

  // The active style again: nothing is written, not even the label.
  form.lblStyleNo->setText(QStringLiteral("untouched"));
  form.cbStyle->setToolTip(QStringLiteral("untouched"));
  form.cbStyleChange();
  EXPECT_EQ(form.lblStyleNo->text(), QStringLiteral("untouched"));
  EXPECT_EQ(form.cbStyle->toolTip(), QStringLiteral("untouched"));
}

// The label reads the same at start and after a move, in the language shown.
TEST_F(MainFormTest, DisplayIntervalLabelFollowsTheLocaleAndTheLanguage) {
  TPictureFolder folder({"a.png"});
  struct Case {
    TLanguage Language;
    QLocale Locale;
    int Position;
    const char* Start;
    const char* Label;
  } const cases[] = {
      {TLanguage::lgEnglish, QLocale::c(), 9500, "[ 1.0 Seconds ]", "[ 9.5 Seconds ]"},
      {TLanguage::lgEnglish, QLocale::c(), 2500, "[ 1.0 Seconds ]", "[ 2.5 Seconds ]"},
      {TLanguage::lgEnglish, QLocale(QLocale::German, QLocale::Germany), 9500, "[ 1,0 Seconds ]",
       "[ 9,5 Seconds ]"},
      {TLanguage::lgChinese, QLocale::c(), 9500, "[ 1.0 秒 ]", "[ 9.5 秒 ]"},
      {TLanguage::lgChinese, QLocale(QLocale::German, QLocale::Germany), 2500, "[ 1,0 秒 ]", "[ 2,5 秒 ]"},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(c.Locale);
    InstallLanguage(c.Language);
    TMainForm form({folder.Path()});
    EXPECT_EQ(form.lblDisplayIntervalValue->text().toStdString(), c.Start);
    form.tbDisplayInterval->setValue(c.Position);
    EXPECT_EQ(form.lblDisplayIntervalValue->text().toStdString(), c.Label);
    EXPECT_EQ(form.Timer->interval(), c.Position);
  }
  // Long intervals from the spin box, in locales that group thousands.
  const struct {
    QLocale Locale;
    double Seconds;
    const char* Label;
  } longCases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), 3600, "[ 3600.0 Seconds ]"},
      {QLocale(QLocale::German, QLocale::Germany), 1234.5, "[ 1234,5 Seconds ]"},
  };
  InstallLanguage(TLanguage::lgEnglish);
  for (const auto& c : longCases) {
    QLocale::setDefault(c.Locale);
    TMainForm form({folder.Path()});
    form.edtDisplayInterval->setValue(c.Seconds);
    EXPECT_EQ(form.lblDisplayIntervalValue->text().toStdString(), c.Label);
  }
  InstallLanguage(TLanguage::lgChinese);
}

// The note on a picture left out speaks the interface's language.
TEST_F(MainFormTest, SkippedNoteFollowsTheLanguage) {
  const struct {
    TLanguage Language;
    const char* Text;
  } cases[] = {
      {TLanguage::lgChinese, "无法显示 a.png: broken"},
      {TLanguage::lgEnglish, "Cannot show a.png: broken"},
  };
  for (const auto& c : cases) {
    InstallLanguage(c.Language);
    QStatusBar bar;
    TStatusPanels panels(bar);
    panels.ShowSkipped(QStringLiteral("a.png"), QStringLiteral("broken"));
    EXPECT_EQ(panels.SkippedText().toStdString(), c.Text);
  }
  InstallLanguage(TLanguage::lgChinese);
}

TEST_F(MainFormTest, SpinBoxesKeepStepAndDelayInRange) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  form.edtProgressStep->setValue(40);
  EXPECT_EQ(form.Fadrix().Step(), 25);
  form.edtProgressDelay->setValue(2);
  EXPECT_EQ(form.Fadrix().Delay(), 5);
  form.edtProgressDelay->setValue(5000);
  EXPECT_EQ(form.Fadrix().Delay(), 1000);
  form.edtFrameWidth->setValue(0);
  EXPECT_EQ(form.Fadrix().FrameWidth(), 0);
}

TEST_F(MainFormTest, FolderRules) {
  TPictureFolder pictures({"a.png", "b.png"});
  TPictureFolder empty({});
  empty.AddBytes(QStringLiteral("readme.txt"), "no pictures here");
  TMainForm form({pictures.Path()});

  // An empty folder: the warning, and nothing else changes.
  form.OpenFolder(empty.Path());
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_EQ(Warnings[0], empty.Path() + QStringLiteral("\nThe specified folder does not contain any supported image file."));
  EXPECT_EQ(form.Folder(), pictures.Path());
  EXPECT_EQ(form.FileNames().size(), 2);
  EXPECT_EQ(form.StatusText(3), QStringLiteral("Folder: ") + pictures.Path());

  // A trailing separator is dropped from the folder but shown in the panel.
  TPictureFolder other({"x.png"});
  form.OpenFolder(other.Path() + QStringLiteral("/"));
  EXPECT_EQ(form.Folder(), other.Path());
  EXPECT_EQ(form.StatusText(3), QStringLiteral("Folder: ") + other.Path() + QStringLiteral("/"));
  EXPECT_EQ(form.StatusText(2), QStringLiteral("1 Image(s)"));
  EXPECT_EQ(form.NextName(), QStringLiteral("x.png"));

  // The same folder text again does nothing.
  form.OpenFolder(other.Path());
  EXPECT_EQ(form.StatusText(3), QStringLiteral("Folder: ") + other.Path() + QStringLiteral("/"));

  // A folder that does not exist: an error report; the show is untouched.
  Guarded([&] { form.OpenFolder(other.Path() + QStringLiteral("/missing")); });
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].contains(QLatin1String("missing"))) << Errors[0].toStdString();
  EXPECT_EQ(form.Folder(), other.Path());
}

// With the cycle off, a new folder loads its next picture but starts nothing.
TEST_F(MainFormTest, NewFolderWhileTheCycleIsOffDoesNotStartIt) {
  TPictureFolder first({"a.png"});
  TPictureFolder second({"b.png"});
  TMainForm form({first.Path()});
  form.Timer->stop();
  form.OpenFolder(second.Path());
  EXPECT_EQ(form.NextName(), QStringLiteral("b.png"));
  EXPECT_FALSE(form.Timer->isActive());
  form.UpdateTimer();
  EXPECT_TRUE(form.Timer->isActive());
}

TEST_F(MainFormTest, MissingStartFolderReportsAndLeavesTheTimerOff) {
  TMainForm form({QStringLiteral("/nonexistent/fadrix/photos")});
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].contains(QLatin1String("/nonexistent/fadrix/photos")));
  EXPECT_FALSE(form.Timer->isActive());
  EXPECT_TRUE(form.FileNames().isEmpty());
  EXPECT_EQ(form.StatusText(0), QString());
}

TEST_F(MainFormTest, NextPictureNeverRepeatsTheOneShown) {
  TPictureFolder folder({"a.png", "b.png", "c.png"});
  TMainForm form({folder.Path()});
  form.Timer->stop();
  QSet<QString> seen;
  for (int i = 0; i < 200; ++i) {
    const QString shown = form.NextName();
    // Stand in for the tick: the one prepared becomes the one shown.
    const_cast<QString&>(form.CurrentName()) = shown;
    form.PrepareNextPicture();
    ASSERT_NE(form.NextName(), shown);
    seen.insert(form.NextName());
  }
  EXPECT_EQ(seen.size(), 3);
}

TEST_F(MainFormTest, InOrderChoiceWrapsAndFixedKeepsTheStyle) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  form.Timer->stop();
  f.SetThreaded(false);
  form.edtProgressStep->setValue(25);
  form.edtProgressDelay->setValue(5);
  // No selection at start: the first tick gives style 1.
  ShowNext(form);
  EXPECT_EQ(f.Style(), 1);
  EXPECT_EQ(form.StatusText(0), QStringLiteral("Showing: a.png"));
  form.cbStyle->setCurrentIndex(175);
  form.cbStyleChange();
  EXPECT_EQ(f.Style(), 176);
  ShowNext(form);
  EXPECT_EQ(f.Style(), 1);

  form.rgStyleControlItems->button(2)->setChecked(true);
  ShowNext(form);
  EXPECT_EQ(f.Style(), 1);
  form.rgStyleControlItems->button(1)->setChecked(true);
  QSet<int> styles;
  for (int i = 0; i < 20; ++i) {
    ShowNext(form);
    styles.insert(f.Style());
  }
  EXPECT_GT(styles.size(), 5);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// One picture: every tick is a transition from it to itself.
TEST_F(MainFormTest, OnePictureShowsItselfAgain) {
  TPictureFolder folder({"only.png"});
  TMainForm form({folder.Path()});
  form.tbDisplayInterval->setValue(500);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Fadrix().Busy(); }, 5000));
    EXPECT_EQ(form.CurrentName(), QStringLiteral("only.png"));
    EXPECT_EQ(form.NextName(), QStringLiteral("only.png"));
    ASSERT_TRUE(WaitIdle(form));
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// The display interval runs from the end of a transition, however long the
// transition took.
TEST_F(MainFormTest, TimerCountsFromTheEndOfEachTransition) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  form.tbDisplayInterval->setValue(500);
  form.edtProgressDelay->setValue(40);  // 34 frames of 40 ms: well over the interval
  // Look at the timer right as the transition ends.
  int remainingAtStop = -1;
  bool activeAtStart = true;
  auto formStart = f.OnStart;
  f.OnStart = [&](TObject& sender, TBitmap& picture, TBitmap& screen) {
    formStart(sender, picture, screen);
    activeAtStart = form.Timer->isActive();
  };
  auto formStop = f.OnStop;
  f.OnStop = [&](TObject& sender) {
    formStop(sender);
    remainingAtStop = form.Timer->isActive() ? form.Timer->remainingTime() : -1;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return remainingAtStop >= 0; }, 10000));
  EXPECT_FALSE(activeAtStart);
  EXPECT_GT(remainingAtStop, 450);
  EXPECT_LE(remainingAtStop, 510);
}

TEST_F(MainFormTest, ManualModePausesFollowsTheSliderAndResumes) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  TFadrix& f = form.Fadrix();
  form.Timer->stop();
  ASSERT_FALSE(f.Busy());
  form.rbProgressManual->click();
  EXPECT_TRUE(f.Manual());
  EXPECT_TRUE(f.Busy());  // the paused transition to the loaded picture
  EXPECT_FALSE(form.Timer->isActive());
  EXPECT_TRUE(form.tbProgress->isEnabled());
  EXPECT_FALSE(form.edtProgressStep->isEnabled());
  EXPECT_FALSE(form.ckThreaded->isEnabled());
  EXPECT_EQ(form.tbProgress->pageStep(), 3);
  EXPECT_EQ(f.Progress(), 0);

  form.tbProgress->setValue(40);
  EXPECT_EQ(f.Progress(), 40);
  form.tbProgress->setValue(100);
  EXPECT_EQ(f.Progress(), 100);
  QTest::qWait(100);
  EXPECT_TRUE(f.Busy());  // a paused transition never ends by itself

  form.rbProgressAuto->click();
  EXPECT_FALSE(f.Manual());
  EXPECT_FALSE(form.tbProgress->isEnabled());
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Timer->isActive(); }, 2000));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, ManualModeDuringATransitionPausesIt) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  form.Timer->stop();
  form.edtProgressDelay->setValue(40);
  form.ShowNextPicture();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Progress() >= 15; }, 5000));
  form.rbProgressManual->click();
  const int paused = f.Progress();
  EXPECT_TRUE(f.Busy());
  EXPECT_EQ(form.tbProgress->value(), paused);
  QTest::qWait(150);  // a frame in flight may still land
  const int settled = f.Progress();
  EXPECT_GE(settled, paused);
  QTest::qWait(300);
  EXPECT_EQ(f.Progress(), settled);
  EXPECT_TRUE(f.Busy());
  form.rbProgressAuto->click();
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(f.Progress(), 100);
}

// Unreadable pictures are named in the status bar and left out; the show goes
// on. With nothing readable left, the folder warning and the cycle stops.
TEST_F(MainFormTest, UnreadablePicturesAreSkippedAndTheShowGoesOn) {
  TPictureFolder folder({"good.png"});
  folder.AddBytes(QStringLiteral("broken.jpg"), "not a jpeg at all");
  folder.AddBytes(QStringLiteral("empty.bmp"), {});
  folder.AddBytes(QStringLiteral("noise.emf"), QByteArray(200, '\x33'));
  TMainForm form({folder.Path()});
  form.tbDisplayInterval->setValue(500);
  // However the draws fell, after a few shows only the good picture is left.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Fadrix().Busy(); }, 5000));
    ASSERT_TRUE(WaitIdle(form));
  }
  EXPECT_EQ(form.FileNames(), QStringList{QStringLiteral("good.png")});
  EXPECT_EQ(form.CurrentName(), QStringLiteral("good.png"));
  EXPECT_TRUE(form.SkippedText().startsWith(QStringLiteral("无法显示 "))) << form.SkippedText().toStdString();
  EXPECT_TRUE(Warnings.isEmpty());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Timer->isActive(); }, 2000));

  TPictureFolder bad({});
  bad.AddBytes(QStringLiteral("one.png"), "x");
  bad.AddBytes(QStringLiteral("two.gif"), "y");
  form.OpenFolder(bad.Path());
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.FileNames().isEmpty(); }, 20000));
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].startsWith(bad.Path()));
  EXPECT_EQ(form.NextName(), QString());
  EXPECT_EQ(form.StatusText(1), QStringLiteral("Next: "));
  EXPECT_FALSE(form.Timer->isActive());
  // Opening it again finds nothing new: they stay left out.
  form.OpenFolder(folder.Path());
  form.OpenFolder(bad.Path());
  EXPECT_EQ(Warnings.size(), 2);
}

// The background picture is decoded like the show's: by a helper, off the
// interface thread. A good one appears, a broken one is named in the bar and
// the old one stays, and one that never ends neither stops the window
// answering nor holds up its closing.
TEST_F(MainFormTest, BackgroundPictureComesThroughTheHelper) {
  TPictureFolder folder({"a.png", "b.png"});
  folder.AddBytes(QStringLiteral("broken.png"), "not a png");
  {
    TMainForm form({folder.Path()});
    form.LoadBackground(folder.Path(QStringLiteral("b.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Fadrix().BgPicture().Graphic() != nullptr; }, 10000));
    EXPECT_EQ(form.BgPicturePath(), QFileInfo(folder.Path(QStringLiteral("b.png"))).absoluteFilePath());
    const TGraphic* shown = form.Fadrix().BgPicture().Graphic();
    form.LoadBackground(folder.Path(QStringLiteral("broken.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.SkippedText().contains(QStringLiteral("broken.png")); }, 10000))
        << form.SkippedText().toStdString();
    EXPECT_EQ(form.Fadrix().BgPicture().Graphic(), shown);
    EXPECT_EQ(form.BgPicturePath(), QFileInfo(folder.Path(QStringLiteral("b.png"))).absoluteFilePath());
  }
  const decode::TDecodeOptions before = decode::DefaultOptions();
  decode::TDecodeOptions hanging = before;
  hanging.HelperPath = QStringLiteral(FADRIX_DECODE_TEST_HELPER);
  hanging.DeadlineMs = 120000;  // well beyond the guards below
  hanging.CpuSeconds = 120;
  decode::SetDefaultOptions(hanging);
  folder.AddBytes(QStringLiteral("hang.png"), decode::TestHangingPicture);
  QElapsedTimer closing;
  {
    TMainForm form({folder.Path()});
    form.LoadBackground(folder.Path(QStringLiteral("hang.png")));
    QElapsedTimer answering;
    answering.start();
    QTest::qWait(300);
    EXPECT_LT(answering.elapsed(), 5000);  // a hang guard: the loop ran meanwhile
    EXPECT_EQ(form.Fadrix().BgPicture().Graphic(), nullptr);
    closing.start();
  }
  EXPECT_LT(closing.elapsed(), 30000);  // a hang guard, far below the helper's deadline
  decode::SetDefaultOptions(before);
}

// The picture count in the status bar is the number still in the show.
TEST_F(MainFormTest, ImageCountFollowsPicturesLeftOut) {
  TPictureFolder folder({"good.png", "fine.png"});
  folder.AddBytes(QStringLiteral("broken.jpg"), "not a jpeg at all");
  folder.AddBytes(QStringLiteral("empty.bmp"), {});
  TMainForm form({folder.Path()});
  form.Timer->stop();
  for (int i = 0; i < 100 && form.FileNames().size() > 2; ++i) {
    const_cast<QString&>(form.CurrentName()) = form.NextName();
    form.PrepareNextPicture();
    ASSERT_TRUE(WaitPrepared(form));
    ASSERT_EQ(form.StatusText(2), QString::number(form.FileNames().size()) + QStringLiteral(" Image(s)"));
  }
  EXPECT_EQ(form.FileNames(), QStringList({"fine.png", "good.png"}));
  EXPECT_EQ(form.StatusText(2), QStringLiteral("2 Image(s)"));

  TPictureFolder bad({});
  bad.AddBytes(QStringLiteral("one.png"), "x");
  form.OpenFolder(bad.Path());
  EXPECT_TRUE(WaitPrepared(form));
  EXPECT_EQ(form.StatusText(2), QStringLiteral("0 Image(s)"));
  EXPECT_EQ(Warnings.size(), 1);
}

// The last picture fails while the transition to it starts: the folder
// warning waits until that transition has ended, with the same text.
TEST_F(MainFormTest, FolderWarningWaitsForTheTransitionToEnd) {
  TPictureFolder folder({"only.png"});
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  TFadrix& f = form.Fadrix();
  ASSERT_EQ(form.NextName(), QStringLiteral("only.png"));
  // Loaded already; the load after it, in OnStart, fails.
  folder.AddBytes(QStringLiteral("only.png"), "damaged since");
  bool busyAtWarning = true;
  int progressAtWarning = -1;
  SetWarningReporter([&](const QString& text) {
    Warnings << text;
    busyAtWarning = f.Busy();
    progressAtWarning = f.Progress();
  });
  form.Timer->stop();
  form.edtProgressDelay->setValue(20);
  ShowNext(form);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Warnings.isEmpty(); }, 10000));
  EXPECT_FALSE(busyAtWarning);
  EXPECT_EQ(progressAtWarning, 100);
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_EQ(Warnings[0], folder.Path() + QStringLiteral("\nThe specified folder does not contain any supported image file."));
  EXPECT_TRUE(form.FileNames().isEmpty());
  EXPECT_FALSE(form.Timer->isActive());
  QTest::qWait(50);
  EXPECT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, FullScreenComesAndGoesWithItsSettings) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  form.show();
  TFadrix& f = form.Fadrix();
  TFadrixWindow& w = form.FadrixWindow();
  form.edtFrameWidth->setValue(3);
  form.cbBackgroundMode->setCurrentIndex(int(bmStretched));
  form.cbBackgroundModeChange();

  int escape = 27;
  form.FormKeyDown(escape);  // window mode: Escape passes on
  EXPECT_EQ(escape, 27);
  EXPECT_EQ(f.Align(), alClient);

  QTest::mouseDClick(&w, Qt::LeftButton);
  EXPECT_EQ(f.Align(), alNone);
  EXPECT_TRUE(w.isWindow());
  EXPECT_EQ(w.geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_EQ(f.FrameWidth(), 0);
  EXPECT_EQ(f.BgMode(), bmNone);
  EXPECT_FALSE(f.ShowHint());
  EXPECT_TRUE(w.toolTip().isEmpty());
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(f.Align(), alClient);
  EXPECT_FALSE(w.isWindow());
  EXPECT_EQ(w.parentWidget(), form.centralWidget());
  EXPECT_EQ(f.FrameWidth(), 3);
  EXPECT_EQ(f.BgMode(), bmStretched);
  EXPECT_TRUE(f.ShowHint());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // A double click toggles back and forth; the cursor count stays paired.
  QTest::mouseDClick(&w, Qt::LeftButton);
  QTest::mouseDClick(&w, Qt::LeftButton);
  EXPECT_EQ(f.Align(), alClient);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A transition that runs while the mode changes goes on at the new size.
TEST_F(MainFormTest, RunningTransitionContinuesInFullScreen) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  form.show();
  TFadrix& f = form.Fadrix();
  form.Timer->stop();
  form.edtProgressDelay->setValue(50);
  ShowNext(form);
  ASSERT_TRUE(f.Busy());
  form.ShowFullScreen(true);
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  EXPECT_EQ(f.ClientWidth(), screen.width());
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(f.Progress(), 100);
  // The picture is placed on the whole screen: centred, natural size.
  const TRect d = f.DisplayRect();
  EXPECT_EQ(d.Left, (screen.width() - 60) / 2);
  EXPECT_EQ(d.Top, (screen.height() - 40) / 2);
  form.ShowFullScreen(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The gallery picks through cbStyleChange, as a choice in cbStyle does.
TEST_F(MainFormTest, GalleryClickSetsTheStyleAndTheList) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  form.Timer->stop();
  form.btnStyleGallery->click();
  TEffectGallery* gallery = form.EffectGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gallery));
  EXPECT_EQ(gallery->CurrentStyle(), 0);

  QTest::mouseClick(gallery->Grid(), Qt::LeftButton, {}, gallery->CellRect(52).center());
  EXPECT_EQ(form.Fadrix().Style(), 52);
  EXPECT_EQ(form.cbStyle->currentIndex(), 51);
  EXPECT_EQ(form.lblStyleNo->text(), QStringLiteral("[ #52 ]"));
  EXPECT_EQ(form.cbStyle->toolTip(), QStringLiteral("Expand out from centre"));
  EXPECT_TRUE(gallery->isVisible());

  // A style chosen in the list is marked in the gallery.
  form.cbStyle->setCurrentIndex(9);
  form.cbStyleChange();
  EXPECT_EQ(gallery->CurrentStyle(), 10);

  QTest::mouseDClick(gallery->Grid(), Qt::LeftButton, {}, gallery->CellRect(7).center());
  EXPECT_EQ(form.Fadrix().Style(), 7);
  EXPECT_EQ(form.cbStyle->currentIndex(), 6);
  EXPECT_FALSE(gallery->isVisible());
  form.btnStyleGallery->click();  // the same window again
  EXPECT_EQ(form.EffectGallery(), gallery);
  EXPECT_TRUE(gallery->isVisible());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Arrows step the paused transition by 1 %, Page Up and Down by 10 %; the
// label beside the slider shows the percentage; the slider's own page step
// for clicks stays the control's Step.
TEST_F(MainFormTest, ScrubberKeysStepTheManualTransition) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  ASSERT_TRUE(WaitPrepared(form));
  TFadrix& f = form.Fadrix();
  form.Timer->stop();
  form.rbProgressManual->click();
  ASSERT_TRUE(f.Busy());
  form.tbProgress->setFocus();
  struct Case {
    Qt::Key key;
    int progress;
  } const steps[] = {{Qt::Key_Right, 1},    {Qt::Key_Right, 2},     {Qt::Key_PageUp, 12},
                     {Qt::Key_PageUp, 22},  {Qt::Key_Left, 21},     {Qt::Key_PageDown, 11},
                     {Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 0},  {Qt::Key_End, 100},
                     {Qt::Key_PageUp, 100}, {Qt::Key_PageDown, 90}, {Qt::Key_Home, 0}};
  for (const Case& c : steps) {
    QTest::keyClick(form.tbProgress, c.key);
    EXPECT_EQ(f.Progress(), c.progress) << "after key " << c.key;
    EXPECT_EQ(form.lblProgressValue->text(), QStringLiteral("%1 %").arg(c.progress));
  }
  EXPECT_EQ(form.tbProgress->pageStep(), f.Step());
  EXPECT_TRUE(f.Busy());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// The keys, as the picture receives them: hold and resume, step forward and
// back with the effect left as selected, first and last, the name, full screen.
TEST_F(MainFormTest, KeysHoldStepAndToggleFullScreen) {
  TPictureFolder folder({"a.png", "b.png", "c.png", "d.png"});
  TMainForm form({folder.Path()});
  form.show();
  TFadrix& f = form.Fadrix();
  TFadrixWindow& w = form.FadrixWindow();
  form.edtProgressStep->setValue(25);
  form.edtProgressDelay->setValue(5);
  form.cbStyle->setCurrentIndex(4);
  form.cbStyleChange();
  EXPECT_TRUE(w.toolTip().startsWith(QStringLiteral("Double click for FULL SCREEN\n")));
  EXPECT_TRUE(w.toolTip().contains(KeyHelpText()));

  QTest::keyClick(&w, Qt::Key_Space);
  EXPECT_TRUE(form.Paused());
  EXPECT_EQ(form.PausedText(), QStringLiteral("已暂停"));
  EXPECT_FALSE(form.Timer->isActive());
  EXPECT_TRUE(form.OverlayText().isEmpty());  // the overlay is for full screen

  // Steps while held: each starts its transition at once and the cycle
  // stays held after it.
  QStringList shown;
  for (int i = 0; i < 3; ++i) {
    const QString next = form.NextName();
    QTest::keyClick(&w, i == 1 ? Qt::Key_PageDown : Qt::Key_Right);
    ASSERT_TRUE(WaitIdle(form));
    EXPECT_EQ(form.CurrentName(), next);
    EXPECT_EQ(form.StatusText(0), QStringLiteral("Showing: ") + next);
    shown << next;
  }
  EXPECT_EQ(f.Style(), 5);  // the effect stays as selected
  EXPECT_FALSE(form.Timer->isActive());

  QTest::keyClick(&w, Qt::Key_Left);
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.CurrentName(), shown[1]);
  QTest::keyClick(&w, Qt::Key_PageUp);
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.CurrentName(), shown[0]);
  QTest::keyClick(&w, Qt::Key_Left);  // past the start: nothing
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.CurrentName(), shown[0]);

  QTest::keyClick(&w, Qt::Key_End);
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.CurrentName(), QStringLiteral("d.png"));
  QTest::keyClick(&w, Qt::Key_Home);
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.CurrentName(), QStringLiteral("a.png"));
  QTest::keyClick(&w, Qt::Key_I);
  EXPECT_EQ(form.OverlayText(), QStringLiteral("a.png\n1 / 4"));
  // The note follows a step taken while it shows, and is not kept for later.
  QTest::keyClick(&w, Qt::Key_End);
  // The step starts once the picture is decoded, off the interface thread.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.OverlayText() == QStringLiteral("d.png\n4 / 4"); }, 3000))
      << form.OverlayText().toStdString();
  ASSERT_TRUE(WaitIdle(form));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.OverlayText().isEmpty(); }, 8000));
  QTest::keyClick(&w, Qt::Key_Home);
  EXPECT_TRUE(form.OverlayText().isEmpty());
  ASSERT_TRUE(WaitIdle(form));

  QTest::keyClick(&w, Qt::Key_Space);
  EXPECT_FALSE(form.Paused());
  EXPECT_TRUE(form.PausedText().isEmpty());
  EXPECT_TRUE(form.Timer->isActive());

  for (Qt::Key key : {Qt::Key_F11, Qt::Key_Return, Qt::Key_Enter}) {
    const TAlign before = f.Align();
    QTest::keyClick(&w, key);
    EXPECT_NE(f.Align(), before) << key;
  }
  ASSERT_EQ(f.Align(), alNone);
  QTest::keyClick(&w, Qt::Key_Space);
  EXPECT_EQ(form.OverlayText(), QStringLiteral("已暂停"));
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(f.Align(), alClient);
  // Other keys pass on.
  int other = Qt::Key_A;
  form.FormKeyDown(other);
  EXPECT_EQ(other, int(Qt::Key_A));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, PictureOrderFromThePicturesPage) {
  TPictureFolder folder({"c.png", "a.png", "b.png"});
  TMainForm form({folder.Path()});
  EXPECT_EQ(form.cbPictureOrder->currentIndex(), 0);  // at random
  EXPECT_EQ(form.SlideShow().Order(), TPictureOrder::poRandom);
  form.cbPictureOrder->setCurrentIndex(2);
  form.cbPictureOrderChange();
  ASSERT_EQ(form.SlideShow().Order(), TPictureOrder::poByName);
  form.edtProgressStep->setValue(25);
  form.edtProgressDelay->setValue(5);
  form.Timer->stop();
  form.PrepareNextPicture();
  QStringList shown;
  for (int i = 0; i < 4; ++i) {
    form.StepForward();
    ASSERT_TRUE(WaitIdle(form));
    shown << form.CurrentName();
  }
  EXPECT_EQ(shown, QStringList({"a.png", "b.png", "c.png", "a.png"}));
}

// Full screen covers the monitor that holds the window's centre.
TEST_F(MainFormTest, FullScreenGoesToTheWindowsMonitor) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) GTEST_SKIP() << "one screen only";
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  form.show();
  TFadrixWindow& w = form.FadrixWindow();
  for (QScreen* screen : {screens[1], screens[0], screens[1]}) {
    SCOPED_TRACE(screen->name().toStdString());
    const QRect g = screen->geometry();
    form.move(g.center() - QPoint(form.width() / 2, form.height() / 2));
    ASSERT_EQ(QGuiApplication::screenAt(form.frameGeometry().center()), screen);
    EXPECT_EQ(form.FullScreenTarget(), screen);
    form.ShowFullScreen(true);
    EXPECT_EQ(w.geometry(), g);
    EXPECT_EQ(w.screen(), screen);
    EXPECT_EQ(form.Fadrix().ClientWidth(), g.width());
    form.ShowFullScreen(false);
  }
}

// In the window the slider follows the timer's frames (each move comes once
// its frame is due) forward only, and ends where the transition ends.
TEST_F(MainFormTest, SliderFollowsATimedTransitionToItsEnd) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  ASSERT_TRUE(ShownForFrames(form, 10, 20));
  std::vector<int> seen;
  QObject::connect(form.tbProgress, &QSlider::valueChanged, [&](int v) { seen.push_back(v); });
  ShowNext(form);
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.tbProgress->value() == 100; }, 2000))
      << "the slider stays at " << form.tbProgress->value();
  EXPECT_EQ(f.Progress(), 100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << testing::PrintToString(seen);
  QTest::qWait(100);  // nothing late moves it again
  EXPECT_EQ(form.tbProgress->value(), 100);
}

// The slider behind the full-screen picture is not redrawn for every frame;
// back in the window it shows where the transition is.
TEST_F(MainFormTest, SliderRestsWhileFullScreenAndCatchesUp) {
  TPictureFolder folder({"a.png", "b.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  ASSERT_TRUE(ShownForFrames(form, 10, 5));
  form.ShowFullScreen(true);
  const int before = form.tbProgress->value();
  int moves = 0;
  QObject::connect(form.tbProgress, &QSlider::valueChanged, [&] { ++moves; });
  form.ShowNextPicture();
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(form.tbProgress->value(), before);
  f.SetReverse(true);
  form.ShowNextPicture();
  ASSERT_TRUE(WaitIdle(form));
  form.ShowFullScreen(false);
  EXPECT_EQ(f.Progress(), 0);
  EXPECT_EQ(form.tbProgress->value(), 0);
}

// With subfolders included the names carry their folder, in the status bar
// as in the show; the box off lists the folder's own pictures again.
TEST_F(MainFormTest, SubfoldersFromThePicturesPage) {
  TPictureFolder folder({"top.png"});
  ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("trip/day 2")));
  folder.Add(QStringLiteral("trip/day 2/beach.png"), Qt::blue);
  folder.Add(QStringLiteral("trip/boat.png"), Qt::red);
  TMainForm form({folder.Path()});
  form.Timer->stop();
  EXPECT_FALSE(form.ckIncludeSubfolders->isChecked());
  EXPECT_EQ(form.FileNames(), QStringList{"top.png"});
  form.ckIncludeSubfolders->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.SlideShow().Listing(); }, 10000));
  EXPECT_EQ(form.FileNames(), QStringList({"top.png", "trip/boat.png", "trip/day 2/beach.png"}));
  EXPECT_EQ(form.StatusText(2), QStringLiteral("3 Image(s)"));
  EXPECT_TRUE(form.AsideText().isEmpty());
  form.edtProgressStep->setValue(25);
  form.edtProgressDelay->setValue(5);
  form.StepToLast();
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(form.StatusText(0), QStringLiteral("Showing: trip/day 2/beach.png"));
  form.ckIncludeSubfolders->setChecked(false);
  EXPECT_EQ(form.FileNames(), QStringList{"top.png"});
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

// Pan and zoom: off at start; on, the held picture drifts frame by frame
// inside its place, and the next transition starts from the frame shown.
TEST_F(MainFormTest, PanAndZoomDriftsAndTheNextTransitionStartsThere) {
  TPictureFolder folder({"b.png"});
  QImage gradient(160, 120, QImage::Format_RGB32);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) gradient.setPixel(x, y, qRgb(x, y * 2, (x + y) % 256));
  ASSERT_TRUE(gradient.save(folder.Path(QStringLiteral("a.png"))));
  folder.Backdate(QStringLiteral("a.png"));
  TMainForm form({folder.Path()});
  form.show();
  TFadrix& f = form.Fadrix();
  TFadrixWindow& w = form.FadrixWindow();
  EXPECT_FALSE(form.ckPanZoom->isChecked());
  EXPECT_FALSE(f.ComposeAtDisplaySize());
  form.Timer->stop();
  form.edtProgressStep->setValue(25);
  form.edtProgressDelay->setValue(5);
  form.tbDisplayInterval->setValue(2000);
  form.ckPanZoom->setChecked(true);
  EXPECT_TRUE(f.ComposeAtDisplaySize());
  form.edtPanZoomStrength->setValue(10);
  ASSERT_TRUE(form.SlideShow().PrepareAt(0));
  form.StepForward();
  ASSERT_TRUE(WaitIdle(form));
  ASSERT_EQ(form.CurrentName(), QStringLiteral("a.png"));
  form.Timer->stop();
  const TRect d = f.DisplayRect();
  const QRect place(d.Left, d.Top, d.Width(), d.Height());
  const QImage plainWindow = w.Grab();
  const QImage plain = plainWindow.copy(place);
  QList<QImage> frames;
  for (int i = 0; i < 3; ++i) {
    QTest::qWait(500);
    frames << w.Grab().copy(place);
  }
  EXPECT_NE(frames[0], plain);
  EXPECT_NE(frames[1], frames[0]);
  EXPECT_NE(frames[2], frames[1]);
  // Outside its place nothing moves: the frame and the background stay.
  const QImage later = w.Grab();
  for (const QPoint p : {QPoint(d.Left - 1, d.Top - 1), QPoint(d.Right, d.Bottom), QPoint(2, 2),
                         QPoint(later.width() - 2, later.height() - 2)})
    EXPECT_EQ(later.pixel(p), plainWindow.pixel(p)) << p.x() << "," << p.y();

  // The next transition's old screen is the frame on screen.
  QImage started, firstFrame;
  auto start = f.OnStart;
  f.OnStart = [&](TObject& o, TBitmap& pic, TBitmap& screen) {
    start(o, pic, screen);
    started = ImageFromBitmap(screen);
    firstFrame = ImageFromBitmap(f.Media());  // what the frames build on
  };
  const QImage onScreen = w.Grab();
  EXPECT_NE(onScreen.copy(place), plain);
  form.StepForward();
  ASSERT_TRUE(WaitIdle(form));
  EXPECT_EQ(started.convertToFormat(QImage::Format_RGB32), onScreen.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(firstFrame.convertToFormat(QImage::Format_RGB32), onScreen.convertToFormat(QImage::Format_RGB32));
  f.OnStart = start;

  // Off again: the picture as painting shows it, and the mode as before.
  form.ckPanZoom->setChecked(false);
  EXPECT_FALSE(f.ComposeAtDisplaySize());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace fadrix::app

namespace fadrix::app {
namespace {

bool HasCjk(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) return true;
  return false;
}

// Every text a user can see in the panel: captions, items, tips, titles.
QStringList PanelTexts(const TMainForm& form) {
  QStringList texts{form.windowTitle()};
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    if (w == form.cbStyle) continue;  // the effect names come from the control
    texts << w->toolTip() << w->windowTitle();
    if (auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) texts << s->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    if (auto* t = qobject_cast<const QTabWidget*>(w))
      for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
  }
  texts.removeAll(QString());
  return texts;
}

TEST_F(MainFormTest, EnglishTranslatesEveryTextOfThePanel) {
  TPictureFolder folder({"a.png"});
  InstallLanguage(TLanguage::lgEnglish);
  {
    TMainForm form({folder.Path()});
    const QStringList texts = PanelTexts(form);
    for (const QString& t : texts) EXPECT_FALSE(HasCjk(t)) << t.toStdString();
    // The English texts of the Chinese window stay as they are.
    EXPECT_TRUE(texts.contains(QStringLiteral("Over Draw Images (same size only)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Effect switching")));
    EXPECT_EQ(form.StatusText(2), QStringLiteral("1 Image(s)"));
    EXPECT_EQ(form.Fadrix().Hint(), "Double click for FULL SCREEN");
  }
  InstallLanguage(TLanguage::lgChinese);
}

TEST_F(MainFormTest, ChineseTextsAreTheOriginalOnes) {
  TPictureFolder folder({"a.png"});
  InstallLanguage(TLanguage::lgEnglish);
  InstallLanguage(TLanguage::lgChinese);  // and back
  TMainForm form({folder.Path()});
  const QStringList texts = PanelTexts(form);
  for (const char* text : {"相册特效",
                           "选择图片文件夹",
                           "特效选择",
                           "特效:",
                           "[ #0 ]",
                           "特效切换",
                           "顺序",
                           "随机",
                           "固定",
                           "过程控制",
                           "自动",
                           "步骤 (%):",
                           "间隔 (ms):",
                           "保持准确定时",
                           "使用独立线程",
                           "手动",
                           "布局",
                           " 图片位置",
                           "居中",
                           "拉伸/收缩",
                           "保持长宽比",
                           "背景",
                           "方式:",
                           "无",
                           "瓦片",
                           "拉伸",
                           "修改背景...",
                           "边框",
                           "宽度:",
                           "修改颜色...",
                           "图片",
                           "选择图片文件夹...",
                           "Over Draw Images (same size only)",
                           "展示间隔:",
                           "[ 1.0 秒 ]",
                           "鸣谢"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST_F(MainFormTest, DroppedFolderOrPictureIsShown) {
  TPictureFolder first({"a.png", "b.png"});
  TPictureFolder second({"c.png", "d.png", "e.png"});
  TMainForm form({first.Path()});
  auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    const bool accepted = enter.isAccepted();
    if (accepted) {
      QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&form, &dropped);
    }
    return accepted;
  };
  EXPECT_TRUE(drop({QUrl::fromLocalFile(second.Path())}));
  EXPECT_EQ(form.Folder(), second.Path());
  EXPECT_EQ(form.FileNames().size(), 3);

  // A picture: its folder, that picture next; in the same folder too.
  EXPECT_TRUE(drop({QUrl::fromLocalFile(first.Path(QStringLiteral("b.png")))}));
  EXPECT_EQ(form.Folder(), first.Path());
  EXPECT_EQ(form.NextName(), QStringLiteral("b.png"));
  EXPECT_TRUE(drop({QUrl::fromLocalFile(first.Path(QStringLiteral("a.png")))}));
  EXPECT_EQ(form.NextName(), QStringLiteral("a.png"));

  // Nothing that is no local path is taken.
  EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/x.png"))}));
  EXPECT_FALSE(drop({QUrl::fromLocalFile(QStringLiteral("/no/such/folder"))}));
  EXPECT_EQ(form.Folder(), first.Path());
  EXPECT_TRUE(Warnings.isEmpty() && Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, PictureArgumentOpensItsFolderWithThatPictureFirst) {
  TPictureFolder folder({"a.png", "b.png", "c.png", "d.png"});
  for (const char* name : {"a.png", "c.png", "d.png"}) {
    TMainForm form({folder.Path(QLatin1String(name))});
    ASSERT_TRUE(WaitPrepared(form));
    EXPECT_EQ(form.Folder(), folder.Path());
    EXPECT_EQ(form.NextName(), QLatin1String(name));
    EXPECT_EQ(form.FileNames().size(), 4);
    EXPECT_TRUE(form.Timer->isActive());
    ShowNext(form);
    EXPECT_EQ(form.CurrentName(), QLatin1String(name));
    WaitIdle(form);
  }
  EXPECT_TRUE(Warnings.isEmpty() && Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainFormTest, DisplayIntervalSpinBoxReachesAnHourWithTheSliderInStep) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  EXPECT_DOUBLE_EQ(form.edtDisplayInterval->value(), 1.0);
  struct Case {
    double Seconds;
    int Interval, Slider;
    const char* Label;
  } const cases[] = {
      {0.5, 500, 500, "[ 0.5 秒 ]"},
      {2.5, 2500, 2500, "[ 2.5 秒 ]"},
      {9.5, 9500, 9500, "[ 9.5 秒 ]"},
      {60.0, 60000, 9500, "[ 60.0 秒 ]"},
      {3600.0, 3600000, 9500, "[ 3600.0 秒 ]"},
      {5000.0, 3600000, 9500, "[ 3600.0 秒 ]"},  // the spin box's end
      {0.1, 500, 500, "[ 0.5 秒 ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Seconds);
    form.edtDisplayInterval->setValue(c.Seconds);
    EXPECT_EQ(form.Timer->interval(), c.Interval);
    EXPECT_EQ(form.tbDisplayInterval->value(), c.Slider);
    EXPECT_EQ(form.lblDisplayIntervalValue->text().toStdString(), c.Label);
  }
  // The track bar moves the spin box.
  form.tbDisplayInterval->setValue(3000);
  EXPECT_DOUBLE_EQ(form.edtDisplayInterval->value(), 3.0);
  EXPECT_EQ(form.Timer->interval(), 3000);

  TOptions o;
  o.Path = folder.Path();
  o.IntervalMs = 1800000;
  TMainForm fromOption(o, nullptr);
  EXPECT_EQ(fromOption.Timer->interval(), 1800000);
  EXPECT_DOUBLE_EQ(fromOption.edtDisplayInterval->value(), 1800.0);
  EXPECT_EQ(fromOption.tbDisplayInterval->value(), 9500);
}

TEST_F(MainFormTest, FullScreenShowsBlackOnlyWhenChosen) {
  TPictureFolder folder({"a.png"});
  TMainForm form({folder.Path()});
  TFadrix& f = form.Fadrix();
  EXPECT_FALSE(form.ckFullScreenBlack->isChecked());
  form.ShowFullScreen(true);
  EXPECT_EQ(f.Color(), clYellow);  // the control's Color by default
  form.ShowFullScreen(false);

  form.ckFullScreenBlack->setChecked(true);
  EXPECT_EQ(f.Color(), clYellow);  // in the window nothing changes
  form.ShowFullScreen(true);
  EXPECT_EQ(f.Color(), clBlack);
  form.ckFullScreenBlack->setChecked(false);  // takes effect at once
  EXPECT_EQ(f.Color(), clYellow);
  form.ckFullScreenBlack->setChecked(true);
  EXPECT_EQ(f.Color(), clBlack);
  form.ShowFullScreen(false);
  EXPECT_EQ(f.Color(), clYellow);
}

TEST_F(MainFormTest, FullScreenOptionAndKey) {
  TPictureFolder folder({"a.png"});
  TOptions o;
  o.Path = folder.Path();
  o.FullScreen = true;
  TMainForm form(o, nullptr);
  EXPECT_EQ(form.Fadrix().Align(), alClient);  // once the window runs
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.Fadrix().Align() == alNone; }, 5000));
  QTest::keyClick(&form.FadrixWindow(), Qt::Key_F11);
  EXPECT_EQ(form.Fadrix().Align(), alClient);
  QTest::keyClick(&form, Qt::Key_F11);
  EXPECT_EQ(form.Fadrix().Align(), alNone);
  QTest::keyClick(&form.FadrixWindow(), Qt::Key_Escape);
  EXPECT_EQ(form.Fadrix().Align(), alClient);
}

TEST_F(MainFormTest, StyleOptionsChooseTheEffectAndItsSwitching) {
  TPictureFolder folder({"a.png"});
  struct Case {
    std::optional<int> Style;
    TStyleOrder Order;
    int Expected;
  } const cases[] = {
      {52, TStyleOrder::soFixed, 52},
      {std::nullopt, TStyleOrder::soRandom, 0},
      {std::nullopt, TStyleOrder::soInOrder, 0},
  };
  for (const Case& c : cases) {
    TOptions o;
    o.Path = folder.Path();
    o.Style = c.Style;
    o.StyleOrder = c.Order;
    TMainForm form(o, nullptr);
    EXPECT_EQ(form.Fadrix().Style(), c.Expected);
    EXPECT_EQ(form.rgStyleControlItems->checkedId(), int(c.Order));
    if (c.Order == TStyleOrder::soFixed) {
      form.ShowNextPicture();
      EXPECT_EQ(form.Fadrix().Style(), c.Expected);
      WaitIdle(form);
    }
  }
}

}  // namespace
}  // namespace fadrix::app
