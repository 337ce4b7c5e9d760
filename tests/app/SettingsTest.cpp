// The remembered settings: a round trip through the file, damaged files read
// value by value, a reset, and the window starting from them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/ErrorReport.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/SlideShow.h"
#include "control/Fadrix.h"

namespace fadrix::app {
namespace {

// Follows remembered values between an ini file, TRemembered and the main window. The fixture
// keeps the settings file and two small pictures in one temporary folder, which also serves as the
// folder to show, and gathers warnings and errors in Reports so that a test can demand silence.
// Most tests write the file in an inner scope, let a window start from it, and read the file again
// once that window is gone. The scopes matter: QSettings writes its changes out at the latest when
// destroyed, and the window leaves its values behind when it closes.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The former reporters are kept for TearDown. These ones capture the fixture and must not stay
    // installed after it is gone.
    FOldWarning = SetWarningReporter([this](const QString& t) { Reports << t; });
    FOldError = SetErrorReporter([this](const QString& t) { Reports << t; });
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // This picture is also the background picture in Everything(). With b.png it makes the two
    // files that a window on this folder lists.
    ASSERT_TRUE(picture.save(PicturePath()));
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(FDir.filePath(QStringLiteral("b.png"))));
  }
  void TearDown() override {
    SetWarningReporter(FOldWarning);
    SetErrorReporter(FOldError);
  }
  QString File() const { return FDir.filePath(QStringLiteral("DODave.conf")); }
  QString PicturePath() const { return FDir.filePath(QStringLiteral("a.png")); }
  QString Folder() const { return FDir.path(); }
  // The file is closed when f goes out of scope, so the text is on disk before the caller opens it
  // as settings.
  void WriteFile(const QByteArray& text) {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  static QString Note(const TMainForm& form) { return form.SkippedText(); }

  // Every value present and none at its start setting.
  TRemembered Everything() const {
    // Values differ from the plain start so that a lost one cannot pass for a default: step 7
    // against 3, frame width 4 against 1, interval 42000 against 1000. A new remembered value
    // needs a line here, or the round trip does not cover it.
    TRemembered v;
    v.Folder = Folder();
    v.Style = 52;
    v.StyleOrder = TStyleOrder::soFixed;
    v.OverDraw = false;
    v.ComposeAtDisplaySize = true;
    v.Step = 7;
    v.Delay = 120;
    v.ExactTiming = false;
    v.Threaded = true;
    v.IntervalMs = 42000;
    v.Center = false;
    v.Stretch = true;
    v.Proportional = false;
    v.BgMode = int(bmCentered);
    v.BgPicture = PicturePath();
    v.Color = RGB(0x12, 0x34, 0x56);
    v.FullScreenBlack = true;
    v.PlayAnimations = false;
    v.FrameWidth = 4;
    v.FrameColor = RGB(0xAB, 0xCD, 0xEF);
    v.Language = TLanguageSetting::lsEnglish;
    v.PictureOrder = TPictureOrder::poByDate;
    v.IncludeSubfolders = true;
    v.KeepAwake = false;
    v.PanZoom = true;
    v.PanZoomStrength = 7;
    return v;
  }

  QStringList Reports;

 private:
  QTemporaryDir FDir;
  TErrorReporter FOldWarning, FOldError;
};

TEST_F(SettingsTest, RoundTripThroughTheFile) {
  const TRemembered all = Everything();
  {
    // The inner scope ends this object, which writes the file, before the next one reads it.
    QSettings s(File(), QSettings::IniFormat);
    WriteRemembered(s, all);
  }
  QSettings s(File(), QSettings::IniFormat);
  QStringList ignored;
  EXPECT_EQ(ReadRemembered(s, &ignored), all);
  EXPECT_TRUE(ignored.isEmpty()) << ignored.join(u' ').toStdString();

  // Absent values remove their keys.
  WriteRemembered(s, TRemembered{});
  s.sync();
  EXPECT_TRUE(s.allKeys().isEmpty()) << s.allKeys().join(u' ').toStdString();
}

TEST_F(SettingsTest, DamagedValuesAreIgnoredOneByOne) {
  // Good and bad values share sections: frame/color is kept while frame/width=-1 is dropped, so a
  // bad value costs only itself. Some miss narrowly: style 177 is one past the last, and the color
  // #12345 has five digits. For a switch, 1 is refused as well as "maybe".
  WriteFile(
      "folder=\n"
      "[effect]\nstyle=177\nswitching=sideways\noverDraw=1\n"
      "[timing]\nstep=0\ndelay=abc\nexactTiming=true\nthreaded=maybe\ndisplayInterval=\"500, 600\"\n"
      "[placement]\ncenter=false\nstretch=\nproportional=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10)\n"
      "[background]\nmode=4\ncolor=#12345\nblackFullScreen=true\npicture=/no/such/picture.png\n"
      "[frame]\nwidth=-1\ncolor=#00ff00\n"
      "[interface]\nlanguage=klingon\n"
      "\x01\x02\xff garbage line without equals\n");
  QSettings s(File(), QSettings::IniFormat);
  QStringList ignored;
  const TRemembered v = ReadRemembered(s, &ignored);
  EXPECT_EQ(v.ExactTiming, true);
  EXPECT_EQ(v.Center, false);
  EXPECT_EQ(v.FullScreenBlack, true);
  EXPECT_EQ(v.FrameColor, RGB(0, 0xFF, 0));
  EXPECT_EQ(v.BgPicture, QStringLiteral("/no/such/picture.png"));  // its file is the window's to check
  // Each key must be among the ignored ones; further entries in the list would not fail the test.
  for (const char* key :
       {"folder", "effect/style", "effect/switching", "effect/overDraw", "timing/step", "timing/delay",
        "timing/threaded", "timing/displayInterval", "placement/stretch", "placement/proportional",
        "background/mode", "background/color", "frame/width", "interface/language"})
    EXPECT_TRUE(ignored.contains(QLatin1String(key))) << key << " in " << ignored.join(u' ').toStdString();
  // This asks whether a value is present, not whether it is zero. A refused value must be absent,
  // not moved into range: step=0 must not come back as 1.
  EXPECT_FALSE(v.Style || v.StyleOrder || v.Step || v.Delay || v.IntervalMs || v.BgMode || v.FrameWidth ||
               v.Language);
}

TEST_F(SettingsTest, FilesThatCannotBeSettingsArePutAsideUnread) {
  // False means that nothing was moved, both for a missing file and, below, for a usable one.
  EXPECT_FALSE(PutAsideUnusableSettings(File()));  // none yet
  WriteFile("[timing]\nstep=7\n");
  EXPECT_FALSE(PutAsideUnusableSettings(File()));
  EXPECT_TRUE(QFile::exists(File()));

  // 2 << 20 is 2097152 bytes, too large to be taken for settings. The file is renamed with its
  // content intact, as the size of the ".unused" one shows.
  WriteFile(QByteArray(2 << 20, 'x'));
  EXPECT_TRUE(PutAsideUnusableSettings(File()));
  EXPECT_FALSE(QFile::exists(File()));
  EXPECT_EQ(QFileInfo(File() + QStringLiteral(".unused")).size(), 2 << 20);

  ASSERT_EQ(::mkfifo(QFile::encodeName(File()).constData(), 0600), 0);  // reading it would wait for ever
  EXPECT_TRUE(PutAsideUnusableSettings(File()));
  EXPECT_FALSE(QFileInfo::exists(File()));
  // The device gives bytes without end yet reports a size of 0, so a limit on size alone would let
  // it through.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), File()));
  EXPECT_TRUE(PutAsideUnusableSettings(File()));
  // exists() follows links and /dev/zero is there, so false means that the link itself is gone.
  EXPECT_FALSE(QFileInfo::exists(File()));
}

TEST_F(SettingsTest, FirstStartAndResetAreThePlainStart) {
  // What the plain start shows, with nothing remembered.
  auto panel = [&](const TOptions& options, QSettings* settings) {
    // The window lives only inside this call. With settings given, it has written them by the time
    // the values are compared.
    TMainForm form(options, settings);
    TRemembered v = PanelValues(form);
    v.Folder.reset();
    return std::make_pair(v, Note(form));
  };
  TOptions inFolder;
  inFolder.Path = Folder();
  // Without settings there is nothing to remember, which makes this the measure for the first
  // start and the reset below.
  const auto plain = panel(inFolder, nullptr);
  EXPECT_EQ(plain.first.IntervalMs, 1000);
  EXPECT_EQ(plain.first.Style, 0);

  {
    QSettings first(File(), QSettings::IniFormat);  // no file yet
    EXPECT_EQ(panel(inFolder, &first), plain);
  }
  {
    QSettings s(File(), QSettings::IniFormat);
    WriteRemembered(s, Everything());
  }
  TOptions reset = inFolder;
  reset.ResetSettings = true;
  QSettings s(File(), QSettings::IniFormat);
  // The file holds Everything() at this point, so any value that slipped past the reset would show
  // as a difference.
  EXPECT_EQ(panel(reset, &s), plain);
  // The run's own settings are what is remembered now.
  QSettings after(File(), QSettings::IniFormat);
  // The start value 3 has replaced the 7 written above, so the reset reaches the file and not just
  // the window.
  EXPECT_EQ(ReadRemembered(after).Step, 3);
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

TEST_F(SettingsTest, WindowStartsFromWhatIsRememberedAndWritesItBack) {
  {
    QSettings s(File(), QSettings::IniFormat);
    WriteRemembered(s, Everything());
  }
  {
    QSettings s(File(), QSettings::IniFormat);
    TMainForm form(TOptions{}, &s);  // no path: the remembered folder
    TFadrix& f = form.Fadrix();
    // With its subfolders, listed in the background.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.SlideShow().Listing(); }, 10000));
    EXPECT_EQ(form.Folder(), Folder());
    EXPECT_EQ(f.Style(), 52);
    EXPECT_EQ(form.lblStyleNo->text(), QStringLiteral("[ #52 ]"));
    EXPECT_EQ(form.rgStyleControlItems->checkedId(), int(TStyleOrder::soFixed));
    EXPECT_FALSE(f.OverDraw());
    EXPECT_TRUE(f.ComposeAtDisplaySize());
    EXPECT_EQ(f.Step(), 7);
    EXPECT_EQ(form.edtProgressStep->value(), 7);
    EXPECT_EQ(f.Delay(), 120);
    EXPECT_FALSE(f.ExactTiming());
    EXPECT_TRUE(f.Threaded());
    EXPECT_EQ(form.Timer->interval(), 42000);
    // The slider stands at 9500 while the timer keeps 42000. The interval written back must
    // therefore not be taken from the slider, or the comparison at the end would fail.
    EXPECT_EQ(form.tbDisplayInterval->value(), 9500);
    EXPECT_FALSE(f.Center());
    EXPECT_TRUE(f.Stretch());
    EXPECT_FALSE(f.Proportional());
    EXPECT_EQ(f.BgMode(), bmCentered);
    EXPECT_EQ(form.cbBackgroundMode->currentIndex(), int(bmCentered));
    // The background picture is loaded while the event loop runs, so it has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.BgPicture().Graphic() != nullptr; }, 10000));
    EXPECT_EQ(f.Color(), RGB(0x12, 0x34, 0x56));
    EXPECT_TRUE(form.ckFullScreenBlack->isChecked());
    EXPECT_FALSE(form.ckPlayAnimations->isChecked());
    EXPECT_EQ(f.FrameWidth(), 4);
    EXPECT_EQ(f.FrameColor(), RGB(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(form.cbLanguage->currentIndex(), int(TLanguageSetting::lsEnglish));
    EXPECT_EQ(form.SlideShow().Order(), TPictureOrder::poByDate);
    EXPECT_TRUE(form.SlideShow().IncludeSubfolders());
    EXPECT_FALSE(form.ckKeepAwake->isChecked());
    EXPECT_TRUE(form.ckPanZoom->isChecked());
    EXPECT_EQ(form.edtPanZoomStrength->value(), 7);
    EXPECT_TRUE(Note(form).isEmpty()) << Note(form).toStdString();
    // The one change made in this run, from 7 to 9. Everything else must return to the file as it
    // was read.
    form.edtProgressStep->setValue(9);
  }
  QSettings s(File(), QSettings::IniFormat);
  TRemembered expected = Everything();
  expected.Step = 9;
  EXPECT_EQ(ReadRemembered(s), expected);
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

TEST_F(SettingsTest, RestoreButtonGivesThePlainStartAndForgets) {
  TOptions inFolder;
  inFolder.Path = Folder();
  TRemembered plain;
  {
    // Taken from a window without settings, before the file is filled, so nothing remembered can
    // colour it.
    TMainForm form(inFolder, nullptr);
    plain = PanelValues(form);
  }
  {
    QSettings s(File(), QSettings::IniFormat);
    WriteRemembered(s, Everything());
  }
  {
    QSettings s(File(), QSettings::IniFormat);
    TOptions o = inFolder;
    // The option puts 20 over the remembered 7. After the button the step must be 3, so neither of
    // them survives.
    o.Step = 20;
    TMainForm form(o, &s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Fadrix().BgPicture().Graphic() != nullptr; }, 10000));
    form.btnResetSettings->click();
    EXPECT_EQ(PanelValues(form), plain);
    EXPECT_EQ(form.Fadrix().Step(), 3);
    EXPECT_EQ(form.Fadrix().BgPicture().Graphic(), nullptr);
    // The unit is in Chinese although the remembered language was English.
    EXPECT_EQ(form.lblDisplayIntervalValue->text(), QStringLiteral("[ 1.0 秒 ]"));
    EXPECT_EQ(form.lblStyleNo->text(), QStringLiteral("[ #0 ]"));
  }
  QSettings s(File(), QSettings::IniFormat);
  TRemembered expected = plain;
  // Read after the window has closed, so closing must not bring the old values back.
  EXPECT_EQ(ReadRemembered(s), expected);
}

TEST_F(SettingsTest, OptionsLastOneRun) {
  {
    QSettings s(File(), QSettings::IniFormat);
    WriteRemembered(s, Everything());
  }
  {
    TOptions o;
    // Each option here differs from its remembered value, so the checks can tell which of the two
    // is in force: step 20 against 7, delay 500 against 120.
    o.Path = Folder();
    o.Step = 20;
    o.Delay = 500;
    o.IntervalMs = 1500;
    o.Style = 3;
    o.StyleOrder = TStyleOrder::soFixed;
    QSettings s(File(), QSettings::IniFormat);
    TMainForm form(o, &s);
    EXPECT_EQ(form.Fadrix().Step(), 20);
    EXPECT_EQ(form.Fadrix().Delay(), 500);
    EXPECT_EQ(form.Timer->interval(), 1500);
    EXPECT_EQ(form.tbDisplayInterval->value(), 1500);
    EXPECT_EQ(form.Fadrix().Style(), 3);
    // The user changes one of them; that one is remembered.
    form.edtProgressDelay->setValue(250);
  }
  QSettings s(File(), QSettings::IniFormat);
  const TRemembered v = ReadRemembered(s);
  // Step, interval and style are back at their remembered values, as the options were not touched
  // in the window. The delay is 250, neither the remembered 120 nor the option's 500, because the
  // user set it.
  EXPECT_EQ(v.Step, 7);
  EXPECT_EQ(v.IntervalMs, 42000);
  EXPECT_EQ(v.Style, 52);
  EXPECT_EQ(v.Delay, 250);
}

TEST_F(SettingsTest, DamagedFileGivesThePlainStartAndANote) {
  struct Case {
    const char* Name;
    // The garbage row gives its length, since it begins with a zero byte at which a plain C string
    // would end.
    QByteArray Text;
    const char* Note;  // part of the note, empty for none
  } const cases[] = {
      {"garbage", QByteArray("\x00\xff\xfe[[[=\n==\n[timing\nstep", 22), ""},
      {"out of range", "[timing]\nstep=99\n[frame]\nwidth=11\n", "timing/step, frame/width"},
      {"picture gone", "[background]\npicture=/no/such/picture.png\n", "background/picture"},
      {"picture not a file", QByteArray("[background]\npicture=/dev/zero\n"), "background/picture"},
      {"folder gone", "folder=/no/such/folder\n", "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(c.Text);
    QSettings s(File(), QSettings::IniFormat);
    TOptions o;
    // The path is given by option, so that every row has pictures to list, even the one whose
    // remembered folder is gone.
    o.Path = Folder();
    TMainForm form(o, &s);
    // Step 99 falls back to the start value 3 and is not cut to the largest step, 25. Likewise the
    // frame width 11 gives 1.
    EXPECT_EQ(form.Fadrix().Step(), 3);
    EXPECT_EQ(form.Fadrix().FrameWidth(), 1);
    EXPECT_EQ(form.Fadrix().BgPicture().Graphic(), nullptr);
    EXPECT_EQ(form.FileNames().size(), 2);
    // The garbage row has an empty text here and makes no claim about the note.
    if (*c.Note) {
      EXPECT_TRUE(Note(form).contains(QLatin1String(c.Note))) << Note(form).toStdString();
    }
  }
  // Damaged settings are told in the window's note alone; no warning or error may be raised for
  // them.
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

}  // namespace
}  // namespace fadrix::app
