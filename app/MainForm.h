// TMainForm: the slideshow's main window.
//
// The window lays out the settings panel, the picture and the status bar and
// holds the handlers; the show's cycle itself (the folder's pictures, the
// next one loaded ahead, the timer rule, pictures left out) is a TSlideShow
// the window drives. The window timer drives the show: a tick stops a running
// transition, picks the next effect, names the picture in the status bar and
// starts the transition; the control's OnStart switches the timer off and
// loads the picture after it, OnStop switches it on again, so the display
// interval runs from the end of one transition to the start of the next.
//
// Pictures are decoded by the helper program on a worker thread while the
// transition runs; when the display interval ends before the next one is
// ready, the status bar says the show waits for it, and it starts when it
// comes.
//
// A picture that cannot be loaded is named in the status bar with the reason
// and left out of the show for the rest of the run; the picture count follows.
// The show goes on with the others and stops (with the folder warning) only
// when none is left; that warning opens once the transition under way has
// ended, never over one.
//
// The left panel writes the control's settings; at start it shows them
// without raising its handlers, then applies what was remembered and what
// the command line asks for, as a user would. A double click on the picture
// (or F11) shows it over the whole monitor that holds the window, a second
// one or Escape returns. A folder or a picture dropped on the window is shown.
//
// Keys (KeyHelpText): Space holds and resumes the cycle, the arrows and
// Page Up/Down step through the pictures and back through the history, Home
// and End go to the first and last, I names the picture, F11 or Enter toggle
// full screen.
//
// While the show runs by itself the screen saver is kept away (TScreenAwake),
// unless the pictures page's check box says otherwise. With pan and zoom on
// (the layout page) a held picture drifts and zooms slowly (TPanZoom).
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/Options.h"
#include "app/Picture.h"
#include "app/Settings.h"

class QButtonGroup;
class QDoubleSpinBox;
class QSettings;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScreen;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QFrame;

namespace fadrix {
class TBitmap;
class TFadrix;
}

namespace fadrix::media {
struct TExportSettings;
}

namespace fadrix::app {

class TAnimationPlayer;
class TEffectGallery;
struct TExportOutcome;
class TFadrixWindow;
class TPicturePreparer;
class TOverlay;
struct TPanZoomPath;
class TScreenAwake;
class TSlideShow;
class TStatusPanels;

// The application's title, used for its message boxes.
inline constexpr const char* ApplicationTitle = "TFadrix Demo";

// Sizes of the window are designed at 120 pixels per inch; this gives them
// for the screen's logical resolution.
int ScaleToScreen(int designPixels);


class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `arguments`: the command line without the program name; the first one
  // is the folder (or picture) to show. Nothing is remembered.
  explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
  // Starts with what `settings` remembers (none when null) under what the
  // options ask for; the settings of the run are written back to it when
  // the window goes.
  TMainForm(const TOptions& options, QSettings* settings, QWidget* parent = nullptr);
  ~TMainForm() override;

  TFadrix& Fadrix() const;
  TFadrixWindow& FadrixWindow() const { return *FFadrixWindow; }
  TSlideShow& SlideShow() const { return *FShow; }
  // The effect gallery; null until first opened.
  TEffectGallery* EffectGallery() const { return FGallery; }
  TAnimationPlayer& Animation() const { return *FAnimation; }
  TScreenAwake& ScreenAwake() const { return *FAwake; }

  // Routines of the slideshow.
  void OpenFolder(const QString& NewFolder);
  void PrepareNextPicture();
  void ShowNextPicture();
  void UpdateTimer();
  void ShowFullScreen(bool Value);
  // The show's folder as it would play now (the effect choice, step,
  // placement, colours, the display interval as each picture's hold) at the
  // picture's size on screen, written to `out` while the show holds still.
  media::TExportSettings ExportSettings() const;
  TExportOutcome ExportFolder(const QString& out);
  // A folder, or a picture: its folder, that picture shown first.
  void OpenPath(const QString& path);
  // The monitor full screen covers: the one holding the window's centre.
  QScreen* FullScreenTarget() const;
  // The size pictures are decoded for: the screen's pixels where the
  // placement can only show a larger picture smaller (within them when kept
  // in proportion, covering them when stretched alone), else none (native).
  TPictureTarget DecodeTarget() const;
  // The next picture again when it was prepared for another placement:
  // shrunk for one, it would show small at natural size.
  void PrepareForPlacement();

  // The user's hold on the automatic cycle (Space); a transition under way
  // ends, the next one waits.
  void TogglePause();
  bool Paused() const { return FPaused; }
  // Start the transition to a picture now, with the effect selected: the
  // next, the one shown before, the first or last of the order.
  void StepForward();
  void StepBack();
  void StepToFirst();
  void StepToLast();
  // Names the picture shown and its place in the order over the picture.
  void ShowInfo();

  // Handlers, as the controls and the control call them.
  void TimerTimer();
  void FadrixStart();
  void FadrixStop();
  void FadrixProgress();
  void FadrixDblClick();
  void FormKeyDown(int& Key);
  void cbStyleChange();
  void btnStyleGalleryClick();
  void rbProgressAutoClick();
  void rbProgressManualClick();
  void edtProgressStepChange();
  void edtProgressDelayChange();
  void ckExactTimingClick();
  void ckThreadedClick();
  void ckOverDrawClick();
  void ckComposeAtDisplaySizeClick();
  void ckPlayAnimationsClick();
  void ckCenterClick();
  void ckStretchClick();
  void ckProportionalClick();
  void tbProgressChange();
  void tbDisplayIntervalChange();
  void cbBackgroundModeChange();
  void btnChangeBackgroundClick();
  void edtFrameWidthChange();
  void btnChangeFrameColorClick();
  void btnChangePathClick();
  void btnExportClick();
  void edtDisplayIntervalChange();
  void btnChangeBackgroundColorClick();
  void ckFullScreenBlackClick();
  // Puts every setting back to the program's start and forgets the
  // remembered ones; the folder shown stays.
  void btnResetSettingsClick();

  // Loads the background picture; raises on failure, keeping the old one.
  void LoadBackground(const QString& path);
  // The file of the background picture; empty when none was chosen.
  const QString& BgPicturePath() const { return FBgPicturePath; }
  void cbPictureOrderChange();
  void ckKeepAwakeClick();
  void ckIncludeSubfoldersClick();
  void ckPanZoomClick();

  // State of the show.
  const QStringList& FileNames() const;
  const QString& Folder() const;
  const QString& CurrentName() const;
  const QString& NextName() const;
  QString StatusText(int panel) const;
  // A transition is due but its picture is still being decoded.
  bool WaitingForNext() const { return FWaitingForNext; }
  // The report of pictures left out of the show (empty when none).
  QString SkippedText() const;
  QString PausedText() const;
  QString AsideText() const;
  // The note over the picture, empty when none shows.
  QString OverlayText() const;

  // Components, by their names in the window's layout.
  QTimer* Timer;  // the show's display-interval timer
  QFrame* Bevel1;
  QWidget* Panel1;
  QGroupBox* GroupBox1;
  QPushButton* Button1;
  QTabWidget* PageControl;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
  QLabel* lblStyle;
  QLabel* lblStyleNo;
  QComboBox* cbStyle;
  QPushButton* btnStyleGallery;  // opens the effect gallery
  QGroupBox* rgStyleControl;
  QButtonGroup* rgStyleControlItems;
  QGroupBox* gbProgressControl;
  QRadioButton* rbProgressAuto;
  QLabel* lblProgressStep;
  QSpinBox* edtProgressStep;  // edit box and up-down in one
  QLabel* lblProgressDelay;
  QSpinBox* edtProgressDelay;
  QCheckBox* ckExactTiming;
  QCheckBox* ckThreaded;
  QRadioButton* rbProgressManual;
  QSlider* tbProgress;
  QLabel* lblProgressValue;  // the slider's position, "NN %"
  QGroupBox* gbImagePlacement;
  QCheckBox* ckCenter;
  QCheckBox* ckStretch;
  QCheckBox* ckProportional;
  QGroupBox* gbBackground;
  QLabel* lblBackgroundMode;
  QComboBox* cbBackgroundMode;
  QPushButton* btnChangeBackground;
  QGroupBox* gbFrame;
  QLabel* lblFrameWidth;
  QSpinBox* edtFrameWidth;
  QPushButton* btnChangeFrameColor;
  QPushButton* btnChangePath;
  QPushButton* btnExport;
  QCheckBox* ckOverDraw;
  QCheckBox* ckComposeAtDisplaySize;
  QCheckBox* ckPlayAnimations;
  QLabel* lblDisplayInterval;
  QLabel* lblDisplayIntervalValue;
  QSlider* tbDisplayInterval;
  QDoubleSpinBox* edtDisplayInterval;  // seconds, past the track bar's end too
  QPushButton* btnChangeBackgroundColor;
  QCheckBox* ckFullScreenBlack;
  QGroupBox* gbProgram;
  QLabel* lblLanguage;
  QComboBox* cbLanguage;  // TLanguageSetting order
  QLabel* lblLanguageNote;
  QPushButton* btnResetSettings;
  QLabel* lblPictureOrder;
  QComboBox* cbPictureOrder;
  QCheckBox* ckKeepAwake;
  QCheckBox* ckIncludeSubfolders;
  QCheckBox* ckPanZoom;
  QLabel* lblPanZoomStrength;
  QSpinBox* edtPanZoomStrength;
  QLabel* Label1;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void FormCreate(const TOptions& options, QStringList& ignored);
  // Applies what is remembered and the options; notes what was ignored.
  void ApplyStartSettings(const TOptions& options, QStringList& ignored);
  // Black behind the full screen picture, or the control's own Color, by the
  // check box.
  void ApplyFullScreenColor();
  // Keys F11 (full screen); true when the key was used.
  bool ShortcutKey(int key);
  void BuildLayout();
  void BindHandlers();
  void BindShow();
  void ApplyControlSettings();
  // Sets the panel's widgets from the control, raising no handler.
  void ShowControlSettings();
  // Enables the step and timing controls or the progress slider, by the
  // control's Manual.
  void ApplyProgressMode();
  // The folder warning held back while a transition ran.
  void ShowPendingWarning();
  // The prepared picture becomes the one shown and its transition starts.
  void StartPrepared();
  // A key step: as a tick, but with the effect left as selected.
  void StepWith(bool prepared);
  // Pan and zoom over the picture held between transitions: started when a
  // transition ends, one frame per tick of the display's rate, ended when
  // the next one starts, which then starts from the frame on screen.
  void StartPan();
  void PanTick();
  // The pan frame at `t` (0..1) of the path, from Media.
  void DrawPan(double t);
  void StopPan();
  void TakeHeldFrame(TBitmap& Screen);
  void ApplyComposeMode();
  // The screen stays awake while the show runs by itself in a window on
  // screen.
  void UpdateAwake();

  std::unique_ptr<TPicturePreparer> FPreparer;  // before the show, which it serves
  std::unique_ptr<TPicturePreparer> FBgPreparer;  // the background picture's, a helper of its own
  std::uint64_t FBgTicket = 0;  // of the background asked for last; older answers are dropped
  QString FBgPending;           // its path, absolute
  std::unique_ptr<TSlideShow> FShow;
  bool FWaitingForNext = false;  // a tick came before the next picture was ready
  QString FPreparingPath;  // the file the preparer decodes
  TPictureTarget FPreparingTarget;  // the size it decodes it for
  // The frames of the picture held on screen, between transitions in
  // automatic mode.
  std::unique_ptr<TAnimationPlayer> FAnimation;
  QString FLoadedPath;  // the file in the control's Picture
  QString FShownPath;   // the file of the transition under way or last ended
  // Plays the picture on screen when that is wanted.
  void PlayHeldPicture();
  TFadrixWindow* FFadrixWindow;
  QHBoxLayout* FClientLayout;
  std::unique_ptr<TStatusPanels> FStatus;
  std::optional<QString> FPendingWarning;  // the folder of a warning held back
  bool FExporting = false;                 // the show holds still meanwhile
  QString FBgPicturePath;
  std::optional<TColor> FWindowColor;  // the control's Color while full screen shows black
  QSettings* FSettings = nullptr;
  TRemembered FRemembered;    // as read at start
  TRemembered FOptionValues;  // as the command line set them
  TRemembered FDefaults;      // the panel at the program's start, before either
  TEffectGallery* FGallery = nullptr;  // a child window, made when first opened
  TOverlay* FOverlay;
  QString FInfoText;  // the last picture note, to follow the picture while it shows
  std::unique_ptr<TScreenAwake> FAwake;
  QTimer* FPanTimer;
  QTimer* FSliderTimer;  // the slider's move, after the frame it shows
  std::unique_ptr<TPanZoomPath> FPanPath;
  QElapsedTimer FPanClock;
  int FPanDurationMs = 0;
  bool FPanDrawn = false;  // a pan frame is what the window shows
  bool FPictureWhole = false;  // the last transition ran to its end
  bool FPaused = false;
};

}  // namespace fadrix::app
