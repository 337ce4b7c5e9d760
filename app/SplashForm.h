// TSplashForm: the small window that opens the program.
//
// It shows exactly what was on the screen beneath it, reveals the title
// picture with a random effect, holds it for two seconds and takes it away
// again with a second random effect played backwards.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

namespace fadrix {
class TFadrix;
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

  // How long the whole picture is held between the two effects.
  int HoldMs = 2000;

 private:
  TFadrixWindow* FFadrixWindow;
};

// The title picture, a progressive JPEG built into the program.
QByteArray SplashPictureData();

// Creates the splash window; without command-line arguments shows and plays
// it. The caller frees it once the main window exists. holdMs and afterMs
// set the two waits of the play.
std::unique_ptr<TSplashForm> ShowSplash(const QStringList& arguments, int holdMs = 2000, int afterMs = 500);

}  // namespace fadrix::app
