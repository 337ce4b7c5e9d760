/*
 * Shows a frameless 450 by 260 window in the middle of the primary screen and runs a transition
 * over a capture of the screen behind it. ShowSplash sets the order: the capture is taken before
 * the window is shown, or it would contain the splash itself, and Execute comes last.
 * FadrixProgress, called as the transition advances, turns it round at 100.
 */
#include "app/SplashForm.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <chrono>

#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/Picture.h"
#include "control/Fadrix.h"
#include "effects/Effect.h"
#include "platform/Random.h"

namespace fadrix::app {

namespace {

constexpr int SplashWidth = 450;
constexpr int SplashHeight = 260;

}  // namespace

QByteArray SplashPictureData(int scale) {
  QFile f(scale == 2 ? QStringLiteral(":/fadrix/Splash-2x.jpg") : QStringLiteral(":/fadrix/Splash.jpg"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

std::unique_ptr<TPictureGraphic> SplashPicture(QSize device) {
  // At a pixel ratio of 1.5 the window is 675 by 390 and the double-size drawing is scaled to
  // that. If that drawing cannot be decoded, the single-size one below is used.
  if (device != QSize(SplashWidth, SplashHeight) && !device.isEmpty()) {
    // Brought down (or up) from the double-size drawing, so that text and
    // edges stay as sharp as the screen can show them.
    QImage title;
    if (title.loadFromData(SplashPictureData(2), "JPEG"))
      return std::make_unique<TPictureGraphic>(
          title.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
  return LoadPictureData(SplashPictureData(), QStringLiteral("jpg"), QStringLiteral("splash picture"));
}

TSplashForm::TSplashForm()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(SplashWidth, SplashHeight);
  FFadrixWindow = new TFadrixWindow(this);
  FFadrixWindow->setObjectName(QStringLiteral("Fadrix"));
  FFadrixWindow->setGeometry(0, 0, SplashWidth, SplashHeight);
  TFadrix& f = Fadrix();
  f.SetColor(clBtnFace);
  f.SetBgMode(bmCentered);
  f.SetDelay(30);
  f.SetStep(6);
  f.SetStyle(52);
  f.SetThreaded(false);
  FitPicture();
  f.OnProgress = [this](TObject&) { FadrixProgress(); };
}

TSplashForm::~TSplashForm() = default;

TFadrix& TSplashForm::Fadrix() const { return FFadrixWindow->Control(); }

void TSplashForm::FitPicture() {
  const QSize device(FFadrixWindow->ClientWidth(), FFadrixWindow->ClientHeight());
  TPicture& picture = Fadrix().Picture();
  // Lets CaptureScreen call this again without a new load when the size has not changed.
  if (picture.Graphic() && QSize(picture.Width(), picture.Height()) == device) return;
  Guarded([&] { picture.SetGraphic(SplashPicture(device)); });
}

void TSplashForm::CaptureScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, SplashWidth, SplashHeight);
  // Centred: on a screen 1920 wide, (1920 - 450) / 2 = 735 from its left edge.
  const int left = area.left() + (area.width() - width()) / 2;
  const int top = area.top() + (area.height() - height()) / 2;
  move(left, top);
  FitPicture();  // the screen there may have another pixel ratio
  const int w = FFadrixWindow->ClientWidth(), h = FFadrixWindow->ClientHeight();
  QImage shot;
  // grabWindow counts from the screen's own corner, so the screen's offset is taken off again.
  if (screen) shot = screen->grabWindow(0, left - area.left(), top - area.top(), width(), height()).toImage();
  auto capture = std::make_unique<TBitmap>(w, h);
  // Without a shot that covers the window, a plain area in the control's colour serves as
  // background.
  if (shot.isNull() || shot.width() < w || shot.height() < h) {
    TCanvas& c = capture->Canvas();
    c.Brush.Color = Fadrix().Color();
    c.FillRect({0, 0, w, h});
  } else {
    capture = BitmapFromImage(shot.copy(0, 0, w, h));
  }
  Fadrix().BgPicture().SetGraphic(std::move(capture));
}

void TSplashForm::FadrixProgress() {
  TFadrix& f = Fadrix();
  // The test of Reverse keeps the way back from being turned round again. The sleep blocks this
  // thread, which holds the full picture for HoldMs.
  if (f.Progress() == 100 && !f.Reverse()) {
    f.SetStyle(Random(EffectCount) + 1);
    f.SetReverse(true);
    QThread::msleep(HoldMs);
  }
}

std::unique_ptr<TSplashForm> ShowSplash(const QStringList& arguments, int holdMs, int afterMs) {
  auto splash = std::make_unique<TSplashForm>();
  splash->HoldMs = holdMs;
  // With any argument the form is returned neither shown nor run.
  if (!arguments.isEmpty()) return splash;
  splash->CaptureScreen();
  splash->show();
  splash->repaint();
  QCoreApplication::processEvents();
  // Seeded before the draw below, so that the first style varies with the clock.
  SetRandSeed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  splash->Fadrix().SetStyle(Random(EffectCount) + 1);
  Guarded([&] { splash->Fadrix().Execute(); });
  QThread::msleep(afterMs);
  return splash;
}

}  // namespace fadrix::app
