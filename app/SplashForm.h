// TSplashForm: the small window that opens the program.
//
// It shows exactly what was on the screen beneath it, reveals the title
// picture with a random effect, holds it for two seconds and takes it away
// again with a second random effect played backwards.
#pragma once

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace fadrix {
class TFadrix;
}

namespace fadrix::qt {
class TPictureGraphic;
}

namespace fadrix::app {

class TFadrixWindow;

class TSplashForm : public QWidget {
  Q_OBJECT

 public:
  TSplashForm();
  ~TSplashForm() override;

  TFadrix& Fadrix() const;
  TFadrixWindow& FadrixWindow() const { return *FFadrixWindow; }

  // Centres the window and copies the screen beneath it into the control's
  // background; where the platform allows no capture, the window's colour
  // stands in.
  void CaptureScreen();
  void FadrixProgress();
  // Gives the control the title at the window's size in device pixels.
  void FitPicture();

  // How long the whole picture is held between the two effects.
  int HoldMs = 2000;

 private:
  TFadrixWindow* FFadrixWindow;
};

using qt::TPictureGraphic;

// The title picture, a progressive JPEG of 450 x 260 built into the program;
// scale 2: the same title drawn at 900 x 520, for scaled screens.
QByteArray SplashPictureData(int scale = 1);
// The title at `device` pixels: the 450 x 260 picture itself at that size,
// else the double-size one scaled smoothly to it.
std::unique_ptr<TPictureGraphic> SplashPicture(QSize device);

// Creates the splash window; without command-line arguments shows and plays
// it. The caller frees it once the main window exists. holdMs and afterMs
// set the two waits of the play.
std::unique_ptr<TSplashForm> ShowSplash(const QStringList& arguments, int holdMs = 2000, int afterMs = 500);

}  // namespace fadrix::app
