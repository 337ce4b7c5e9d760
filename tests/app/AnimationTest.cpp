// Animated pictures held on screen: the player's timing and ending, and the
// window playing a GIF between transitions.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <signal.h>
#include <vector>

#include "app/AnimationPlayer.h"
#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/MainForm.h"
#include "app/Options.h"
#include "app/SlideShow.h"
#include "control/Fadrix.h"
#include "decode/DecodeClient.h"
#include "support/AnimatedGif.h"
#include "support/HelperProcesses.h"

namespace fadrix::app {
namespace {

// Frames of known colours, each staying DelayMs; `failAt` frames in the
// source gives up.
class TScriptedFrames final : public qt::TFrameSource {
 public:
  TScriptedFrames(std::vector<QRgb> colours, int delayMs, int failAt = -1)
      : FColours(std::move(colours)), FDelay(delayMs), FFailAt(failAt) {}
  bool Next(qt::TAnimationFrame& frame) override {
    if (FNext == FFailAt) return false;
    frame.Image = QImage(4, 3, QImage::Format_RGB32);
    frame.Image.fill(FColours[FNext++ % FColours.size()]);
    frame.DelayMs = FDelay;
    return true;
  }

 private:
  std::vector<QRgb> FColours;
  int FDelay, FFailAt, FNext = 0;
};

struct TShown {
  QRgb Colour;
  qint64 AtMs;
};

TEST(AnimationPlayer, FramesFollowTheFirstAtTheirDelaysUntilRefusedOrEnded) {
  struct Case {
    const char* Name;
    int FailAt;       // the source ends there
    int RefuseAfter;  // the screen moves on after this many frames
    int Expected;     // frames shown
  } const cases[] = {
      {"refused", -1, 3, 3},
      {"source ends", 3, 100, 2},  // the first is on screen already: two follow
      {"still picture", 1, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TShown> shown;
    QElapsedTimer clock;
    TAnimationPlayer player(
        [&](const qt::TPictureGraphic& frame) {
          if (int(shown.size()) >= c.RefuseAfter) return false;
          shown.push_back({frame.Bitmap().Pixel(1, 1) & 0xFFFFFF, clock.elapsed()});
          return true;
        },
        [&](const QString&) {
          return std::make_unique<TScriptedFrames>(std::vector<QRgb>{0xFF0000, 0x00FF00, 0x0000FF}, 60, c.FailAt);
        });
    clock.start();
    player.Play(QStringLiteral("any"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 5000));
    ASSERT_EQ(int(shown.size()), c.Expected);
    // The frames after the first, in order.
    const std::uint32_t order[] = {0x00FF00, 0x0000FF, 0xFF0000};
    for (int i = 0; i < c.Expected; ++i) {
      EXPECT_EQ(shown[i].Colour, order[i % 3]) << i;
      // Never early: each stays its delay after the one before.
      EXPECT_GE(shown[i].AtMs, 55 * (i + 1)) << i;
    }
  }
}

TEST(AnimationPlayer, NothingIsShownAfterStopOrDestruction) {
  int shown = 0;
  auto open = [](const QString&) {
    return std::make_unique<TScriptedFrames>(std::vector<QRgb>{0xFF0000, 0x00FF00}, 30);
  };
  {
    TAnimationPlayer player([&](const qt::TPictureGraphic&) { return ++shown, true; }, open);
    player.Play(QStringLiteral("a"));
    player.Stop();
    QTest::qWait(150);
    EXPECT_EQ(shown, 0);
    player.Play(QStringLiteral("b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown >= 2; }, 5000));
  }
  const int before = shown;
  QTest::qWait(100);  // a decoding in flight lands nowhere
  EXPECT_EQ(shown, before);
}

// Frames through a helper: when it dies mid-animation the frame on screen
// stays, and the picture is named once however often it fails.
TEST(AnimationPlayer, AHelperThatDiesMidAnimationStopsItOnTheLastFrame) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("moving.gif"));
  const std::string gif = test::AnimatedGif(8, 6, {{0xFF0000, 6}, {0x00FF00, 6}, {0x0000FF, 6}});
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(gif.data(), qint64(gif.size()));
  f.close();
  decode::TDecodeOptions options = decode::DefaultOptions();
  options.RecentSeconds = 0;
  auto client = std::make_shared<decode::TDecodeClient>(options);
  int shown = 0;
  QStringList failures;
  TAnimationPlayer player([&](const qt::TPictureGraphic&) { return ++shown, true; },
                          [client](const QString& p) { return OpenStreamedFrames(client, p); });
  player.OnFailed = [&](const QString& p, const QString& reason) { failures << p + QStringLiteral(": ") + reason; };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    shown = 0;
    player.Play(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown >= 2; }, 10000));
    kill(client->HelperPid(), SIGABRT);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.Playing(); }, 10000));
    const int last = shown;
    QTest::qWait(200);
    EXPECT_EQ(shown, last) << "the frame on screen stays";
  }
  ASSERT_EQ(failures.size(), 1) << failures.join(u'\n').toStdString();
  EXPECT_TRUE(failures[0].startsWith(path + QStringLiteral(": the decoder crashed on it")))
      << failures[0].toStdString();
}

class AnimationFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FOldWarning = SetWarningReporter([this](const QString& t) { Reports << t; });
    FOldError = SetErrorReporter([this](const QString& t) { Reports << t; });
    // Three frames, red, green, blue, of 150 ms each; named .png: the
    // content counts.
    const std::string gif =
        test::AnimatedGif(24, 16, {{0xFF0000, 15}, {0x00FF00, 15}, {0x0000FF, 15}});
    QFile f(FDir.filePath(QStringLiteral("moving.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gif.data(), qint64(gif.size()));
  }
  void TearDown() override {
    SetWarningReporter(FOldWarning);
    SetErrorReporter(FOldError);
  }

  // A window on the folder with quick inline transitions that hold each
  // picture for a minute.
  std::unique_ptr<TMainForm> Form(bool noAnimation = false) {
    TOptions options;
    options.Path = FDir.path();
    options.NoAnimation = noAnimation;
    options.Step = 25;
    options.Delay = 5;
    options.IntervalMs = 60000;
    // Files written moments ago would wait to be sure they are complete.
    for (const QString& name : QDir(FDir.path()).entryList(QDir::Files)) {
      QFile f(FDir.filePath(name));
      if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    }
    auto form = std::make_unique<TMainForm>(options, nullptr);
    form->ckThreaded->setChecked(false);
    // The first picture is decoded in the background.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->SlideShow().NextReady() || form->FileNames().isEmpty(); }, 20000));
    return form;
  }

  static std::uint32_t Centre(TMainForm& form) {
    TFadrix& f = form.Fadrix();
    std::lock_guard lock(f.FrameLock());
    return f.Media().Empty() ? 0 : f.Media().Pixel(12, 8) & 0xFFFFFF;
  }

  static constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF;
  QStringList Reports;

 private:
  QTemporaryDir FDir;
  TErrorReporter FOldWarning, FOldError;
};

// Held on screen the frames follow one another; the next transition starts
// from the frame that is showing.
TEST_F(AnimationFormTest, FramesAdvanceWhileHeldAndTheTransitionStartsFromTheFrameShown) {
  auto form = Form();
  EXPECT_TRUE(form->ckPlayAnimations->isChecked()) << "on at start";
  form->cbStyle->setCurrentIndex(0);
  form->ShowNextPicture();
  ASSERT_FALSE(form->Fadrix().Busy());
  EXPECT_EQ(Centre(*form), Red);
  std::vector<std::uint32_t> seen{Red};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        if (Centre(*form) != seen.back()) seen.push_back(Centre(*form));
        return seen.size() >= 4;
      },
      5000));
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{Red, Green, Blue, Red})) << "in order, looping";

  ASSERT_TRUE(QTest::qWaitFor([&] { return Centre(*form) == Green; }, 5000));
  std::uint32_t start = 0;
  form->Fadrix().OnBeforeNewFrame = [&](TObject&, TBitmap&, TBitmap& screen) {
    if (!start) start = screen.Pixel(12, 8) & 0xFFFFFF;
  };
  form->ShowNextPicture();
  EXPECT_EQ(start, Green);
  form->Fadrix().OnBeforeNewFrame = nullptr;
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

// Under pan and zoom the frames still advance in Media, which each pan
// frame is drawn from, and the window shows the current frame panned.
TEST_F(AnimationFormTest, PanAndZoomTakesTheCurrentFrame) {
  auto form = Form();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->ckPanZoom->setChecked(true);
  form->cbStyle->setCurrentIndex(0);
  form->ShowNextPicture();
  ASSERT_FALSE(form->Fadrix().Busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Centre(*form) == Green; }, 5000));
  const TRect d = form->Fadrix().DisplayRect();
  const QPoint middle((d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage shown = form->FadrixWindow().Grab();
        const qreal ratio = shown.devicePixelRatio();
        return (shown.pixel(QPoint(int(middle.x() * ratio), int(middle.y() * ratio))) & 0xFFFFFF) == Green;
      },
      2000));
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

// A helper that dies mid-animation: the frame showing stays, the show goes
// on, and the status bar names the picture as it names bad ones.
TEST_F(AnimationFormTest, AnAnimationThatBreaksOffIsNamedInTheStatusBar) {
  auto form = Form();
  form->cbStyle->setCurrentIndex(0);
  form->ShowNextPicture();
  ASSERT_FALSE(form->Fadrix().Busy());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Centre(*form) == Green; }, 5000));
  // The player's helper started last: the show's came for the first picture.
  const std::vector<pid_t> helpers = test::RunningHelpers();
  ASSERT_GE(helpers.size(), 2u);
  kill(helpers.back(), SIGABRT);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Animation().Playing(); }, 5000));
  const std::uint32_t resting = Centre(*form);
  QTest::qWait(400);
  EXPECT_EQ(Centre(*form), resting) << "it rests on the frame it had";
  EXPECT_TRUE(form->SkippedText().contains(QLatin1String("moving.png")))
      << form->SkippedText().toStdString();
  EXPECT_TRUE(form->SkippedText().contains(QLatin1String("the decoder crashed on it")))
      << form->SkippedText().toStdString();
  EXPECT_TRUE(Reports.isEmpty()) << Reports.join(u'\n').toStdString();
}

// Off (the check box, --no-animation) and in manual mode the first frame
// stays.
TEST_F(AnimationFormTest, TheFirstFrameStaysWhenAnimationIsOffOrProgressIsManual) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    auto form = Form(variant == 1);
    EXPECT_EQ(form->ckPlayAnimations->isChecked(), variant != 1);
    if (variant == 0) form->ckPlayAnimations->setChecked(false);
    form->cbStyle->setCurrentIndex(0);
    form->ShowNextPicture();
    if (variant == 2) form->rbProgressManual->click();
    EXPECT_FALSE(QTest::qWaitFor([&] { return Centre(*form) != Red; }, 500));
  }
}

}  // namespace
}  // namespace fadrix::app
