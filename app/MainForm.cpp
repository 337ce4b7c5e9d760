/*
 * Runs the slideshow's main window and ties the settings panel, the picture show and the TFadrix
 * control together. FShow asks for a picture, FPreparer decodes it, the result goes into the
 * control's Picture, and StartPrepared runs the transition to it. The control's events then carry
 * the cycle on: the start asks for the following picture, the stop sets the timer again and begins
 * animation and pan. The control's Align tells the two display modes apart throughout, alClient
 * inside the window and alNone in full screen.
 */
#include "app/MainForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "app/AnimationPlayer.h"
#include "app/EffectGallery.h"
#include "app/ErrorReport.h"
#include "app/ExportDialog.h"
#include "app/FadrixWindow.h"
#include "app/PicturePreparer.h"
#include "app/Installation.h"
#include "app/Keys.h"
#include "app/Overlay.h"
#include "app/PanZoom.h"
#include "app/Picture.h"
#include "app/ScreenAwake.h"
#include "app/SettingsPages.h"
#include "app/SlideShow.h"
#include "app/StatusPanels.h"
#include "control/Fadrix.h"
#include "control/StyleChoice.h"
#include "platform/Random.h"

namespace fadrix::app {

// At 96 dpi, also assumed when there is no primary screen, a design width of 320 becomes 256.
int ScaleToScreen(int designPixels) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return qRound(designPixels * dpi / 120.0);
}


namespace {

// Layout numbers below are pixels at 120 dpi.
int S(int v) { return ScaleToScreen(v); }

QFont FormFont(int height, bool bold = false) {
  QFont f(QStringList{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
  // The floor keeps small text legible: height 14 gives 11 pixels at 96 dpi, while at 72 dpi it
  // would give 8 and is raised to 9.
  f.setPixelSize(std::max(S(height), 9));
  f.setBold(bold);
  return f;
}

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QColor ToQColor(TColor c) {
  TColor rgb = ColorToRGB(c);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The low 32 bits of the monotonic high-resolution clock.
std::uint32_t ClockSeed() {
  return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

QString FolderWarning(const QString& folder) {
  return folder + QStringLiteral("\nThe specified folder does not contain any supported image file.");
}

}  // namespace

namespace {

// An empty list leaves Path empty. The constructor that uses this passes no settings either, so
// FormCreate then ends up at the default Photos folder.
TOptions PathOption(const QStringList& arguments) {
  TOptions options;
  if (!arguments.isEmpty()) options.Path = arguments.first();
  return options;
}

// The first local file or folder among the dragged items.
QString DroppedPath(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile())) return url.toLocalFile();
  // The drag and drop handlers take an empty path as a refusal.
  return {};
}

}  // namespace

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : TMainForm(PathOption(arguments), nullptr, parent) {}

// The order follows what the steps need: Timer points into FShow, BuildLayout makes the window
// that Fadrix() dereferences and the status panels, and both Bind calls come before FormCreate, so
// that opening the first folder already reaches the status bar.
TMainForm::TMainForm(const TOptions& options, QSettings* settings, QWidget* parent)
    : QMainWindow(parent), FSettings(settings) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(tr("相册特效"));
  setAcceptDrops(true);
  setFont(FormFont(14));
  InstallPictureLoader();
  FPreparer = std::make_unique<TPicturePreparer>();
  FShow = std::make_unique<TSlideShow>(
      PictureNameFilters(), [this](const QString& path, const QByteArray& rawPath, std::uint64_t ticket) {
        // Kept until the result comes: the path becomes FLoadedPath, and the target lets
        // PrepareForPlacement see whether a changed placement calls for another decode.
        FPreparingPath = path;
        FPreparingTarget = DecodeTarget();
        FPreparer->Prepare(ticket, rawPath, FPreparingTarget.Size, FPreparingTarget.Fit);
      });
  FPreparer->OnPrepared = [this](TPreparedPicture& prepared) {
    Guarded([&] {
      // A picture whose ticket is no longer the one being loaded is dropped. The graphic has to be
      // in Picture before Loaded runs, because the show may then report itself ready and
      // StartPrepared may start the transition at once.
      if (prepared.Graphic && prepared.Ticket == FShow->LoadingTicket()) {
        Fadrix().Picture().SetGraphic(std::move(prepared.Graphic));
        FLoadedPath = FPreparingPath;
      }
      FShow->Loaded(prepared.Ticket, prepared.Error, prepared.TryLater);
    });
  };
  FBgPreparer = std::make_unique<TPicturePreparer>();
  FBgPreparer->OnPrepared = [this](TPreparedPicture& prepared) {
    Guarded([&] {
      // LoadBackground and the reset button both raise FBgTicket, so an earlier, slower decode
      // that arrives afterwards ends here.
      if (prepared.Ticket != FBgTicket) return;
      if (prepared.TryLater) {
        const std::uint64_t ticket = FBgTicket;
        // Half a second later another background may have been chosen and FBgPending may name that
        // one. The ticket is therefore copied into the timer's lambda and compared again before
        // the retry.
        QTimer::singleShot(500, this, [this, ticket] {
          if (ticket == FBgTicket) FBgPreparer->Prepare(ticket, QFile::encodeName(FBgPending), {});
        });
      } else if (prepared.Graphic) {
        // The path is recorded only together with a picture that is in place; a failed load leaves
        // the old background and its path as they were.
        Fadrix().BgPicture().SetGraphic(std::move(prepared.Graphic));
        FBgPicturePath = FBgPending;
      } else {
        FStatus->ShowSkipped(QFileInfo(FBgPending).fileName(), prepared.Error);
      }
    });
  };
  // Not a second timer: stopping it or setting its interval here acts on the one FShow works with.
  Timer = &FShow->Timer();
  FAwake = std::make_unique<TScreenAwake>();
  BuildLayout();
  FAwake->OnUnavailable = [this](const QString& reason) {
    FStatus->ShowAside(tr("无法阻止屏幕保护: %1").arg(reason));
  };
  ApplyControlSettings();
  FAnimation = std::make_unique<TAnimationPlayer>(
      [this](const TPictureGraphic& frame) {
        // Over a pan the pan draws each frame: at its next tick, or here
        // once it has come to its end.
        if (!FPanDrawn) return Fadrix().ShowFrame(frame);
        if (!Fadrix().ShowFrame(frame, false)) return false;
        if (!FPanTimer->isActive()) DrawPan(1);
        return true;
      });
  // The picture stays, resting on its last good frame; the bar says why.
  FAnimation->OnFailed = [this](const QString& path, const QString& reason) {
    FStatus->ShowSkipped(QFileInfo(path).fileName(), reason);
  };
  BindShow();
  BindHandlers();
  resize(S(911), S(683));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    // rect() is measured from the window's own corner, so the resize has to come first for the
    // window to land in the middle.
    move(r.center() - rect().center());
  }
  QStringList ignored;
  // FormCreate fills the list with the names of settings that could not be used. A "*" among them
  // stands for the settings as a whole and takes precedence over single names.
  Guarded([&] { FormCreate(options, ignored); });
  // After the folder: opening one clears the bar's note.
  if (ignored.contains(QStringLiteral("*")))
    FStatus->ShowNote(tr("设置文件已损坏,已忽略。"));
  else if (!ignored.isEmpty())
    FStatus->ShowNote(tr("设置中无法使用的值已忽略:%1").arg(ignored.join(QStringLiteral(", "))));
  // Put off to the event loop, so that the constructor has returned and the main window can have
  // its place on a screen by the time FullScreenTarget looks for it.
  if (options.FullScreen) QTimer::singleShot(0, this, [this] { Guarded([&] { ShowFullScreen(true); }); });
}

// Whatever could still drive the control is stopped first. Full screen is left before the panel's
// values are read, which gives the control back its window colour, frame width and background mode
// and restores the cursor.
TMainForm::~TMainForm() {
  Timer->stop();
  FAnimation->Stop();
  FPanTimer->stop();
  FAwake->SetWanted(false);
  if (Fadrix().Align() == alNone) ShowFullScreen(false);
  if (FSettings) {
    Guarded([&] {
      TRemembered now = PanelValues(*this);
      KeepRemembered(now, FRemembered, FOptionValues);
      // When the panel's values carry no folder, the one read at the start is written again
      // instead of being lost.
      if (!now.Folder) now.Folder = FRemembered.Folder;
      WriteRemembered(*FSettings, now);
      FSettings->sync();
    });
  }
  // The control goes first: its window outlives it.
  delete FFadrixWindow;
}

// Usable only once BuildLayout has made the picture window, and no longer after the destructor has
// deleted it.
TFadrix& TMainForm::Fadrix() const { return FFadrixWindow->Control(); }

// ---------------------------------------------------------------- layout

void TMainForm::BuildLayout() {
  auto* central = new QWidget(this);
  FClientLayout = new QHBoxLayout(central);
  FClientLayout->setContentsMargins(0, 0, 0, 0);
  FClientLayout->setSpacing(0);
  setCentralWidget(central);

  Bevel1 = new QFrame(central);
  Bevel1->setFrameShape(QFrame::VLine);
  Bevel1->setFrameShadow(QFrame::Raised);
  Bevel1->setLineWidth(1);
  FClientLayout->addWidget(Bevel1);

  Panel1 = new QWidget(central);
  Panel1->setFixedWidth(S(320));
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(S(4), S(4), S(4), S(4));
  FClientLayout->addWidget(Panel1);

  GroupBox1 = new QGroupBox(Panel1);
  GroupBox1->setFixedHeight(S(49));
  auto* g1 = new QHBoxLayout(GroupBox1);
  g1->setContentsMargins(S(8), S(6), S(8), S(6));
  Button1 = new QPushButton(tr("选择图片文件夹"), GroupBox1);
  Button1->setFont(FormFont(13, true));
  g1->addWidget(Button1);
  panelLayout->addWidget(GroupBox1);

  PageControl = new QTabWidget(Panel1);
  panelLayout->addWidget(PageControl, 1);
  // cbStyle, tbProgress and the other panel widgets have to exist before BindHandlers connects
  // them and ShowControlSettings fills them in, so the pages are built here, ahead of both.
  BuildEffectPage(*this);
  BuildLayoutPage(*this);
  BuildPicturesPage(*this);
  BuildCreditsPage(*this);
  PageControl->setCurrentIndex(0);

  // The picture fills the rest of the window.
  FFadrixWindow = new TFadrixWindow(central);
  FFadrixWindow->setObjectName(QStringLiteral("Fadrix"));
  FClientLayout->addWidget(FFadrixWindow, 1);

  // A child of the picture window rather than of the form, so it goes along when ShowFullScreen
  // takes that window out of the layout.
  FOverlay = new TOverlay(FFadrixWindow);
  FPanTimer = new QTimer(this);
  FPanTimer->setTimerType(Qt::PreciseTimer);
  FSliderTimer = new QTimer(this);
  // FadrixProgress starts it anew for a frame that is not due yet. Being single shot, it moves the
  // slider at most once per start.
  FSliderTimer->setSingleShot(true);
  FSliderTimer->setTimerType(Qt::PreciseTimer);
  FFadrixWindow->SetHintFooter(KeyHelpText());

  FStatus = std::make_unique<TStatusPanels>(*statusBar());
}

// The control's settings of the main window; the rest are its defaults.
void TMainForm::ApplyControlSettings() {
  TFadrix& f = Fadrix();
  f.SetAlign(alClient);
  f.SetCenter(true);
  f.SetColor(clYellow);
  f.SetDelay(30);
  f.SetExactTiming(true);
  f.SetFrameColor(clGray);
  f.SetFrameWidth(1);
  f.SetProportional(true);
  f.SetStep(3);
  f.SetStyle(0);
  f.SetShowHint(true);
  f.SetHint("Double click for FULL SCREEN");
  // TakeHeldFrame goes first: it copies what is on screen into the transition's bitmaps and stops
  // the pan, before FadrixStart ends the animation and asks for the next picture.
  f.OnStart = [this](TObject&, TBitmap&, TBitmap& Screen) {
    TakeHeldFrame(Screen);
    FadrixStart();
  };
  f.OnStop = [this](TObject&) { FadrixStop(); };
  // Cleared again by TakeHeldFrame when the next transition begins. In between it tells StartPan
  // that the picture really arrived and was not cut short by a Stop.
  f.OnComplete = [this](TObject&) { FPictureWhole = true; };
  f.OnProgress = [this](TObject&) { FadrixProgress(); };
  f.OnDblClick = [this](TObject&) { FadrixDblClick(); };
  // A key set to 0 counts as handled. F11 is tried first because FormKeyDown has no case for it.
  FFadrixWindow->OnKeyDown = [this](int& key) {
    if (ShortcutKey(key))
      key = 0;
    else
      FormKeyDown(key);
  };
}

void TMainForm::BindHandlers() {
  // Every handler runs guarded: an error it raises is reported and the
  // program goes on.
  auto bind = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
    // The lambda takes no arguments, so it also fits signals that carry a value, such as
    // valueChanged; the handlers read the widget instead.
    connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
  };
  auto bindChecked = [this](QAbstractButton* sender, void (TMainForm::*handler)()) {
    // Only the button that comes on runs its handler. Otherwise a change from automatic to manual
    // would run the handlers of both modes.
    connect(sender, &QAbstractButton::toggled, this, [this, handler](bool checked) {
      if (checked) Guarded([&] { (this->*handler)(); });
    });
  };
  bind(Timer, &QTimer::timeout, &TMainForm::TimerTimer);
  connect(FSliderTimer, &QTimer::timeout, this, [this] {
    Guarded([&] {
      // Full screen may have begun while this timer was waiting, so the mode is checked again when
      // it fires.
      if (Fadrix().Align() != alNone) tbProgress->setValue(Fadrix().Progress());
    });
  });
  bind(cbStyle, &QComboBox::activated, &TMainForm::cbStyleChange);
  bind(btnStyleGallery, &QPushButton::clicked, &TMainForm::btnStyleGalleryClick);
  connect(tbProgress, &QSlider::valueChanged, lblProgressValue,
          [this](int v) { lblProgressValue->setText(QStringLiteral("%1 %").arg(v)); });
  bindChecked(rbProgressAuto, &TMainForm::rbProgressAutoClick);
  bindChecked(rbProgressManual, &TMainForm::rbProgressManualClick);
  // The two mode buttons exclude each other.
  connect(rbProgressAuto, &QAbstractButton::toggled, this, [this](bool c) {
    if (c) rbProgressManual->setChecked(false);
  });
  connect(rbProgressManual, &QAbstractButton::toggled, this, [this](bool c) {
    if (c) rbProgressAuto->setChecked(false);
  });
  // A click leaves its button on even if it was on before, so clicking cannot switch both modes
  // off.
  connect(rbProgressAuto, &QAbstractButton::clicked, this, [this] { rbProgressAuto->setChecked(true); });
  connect(rbProgressManual, &QAbstractButton::clicked, this, [this] { rbProgressManual->setChecked(true); });
  bind(edtProgressStep, &QSpinBox::valueChanged, &TMainForm::edtProgressStepChange);
  bind(edtProgressDelay, &QSpinBox::valueChanged, &TMainForm::edtProgressDelayChange);
  bind(ckExactTiming, &QCheckBox::toggled, &TMainForm::ckExactTimingClick);
  bind(ckThreaded, &QCheckBox::toggled, &TMainForm::ckThreadedClick);
  bind(ckOverDraw, &QCheckBox::toggled, &TMainForm::ckOverDrawClick);
  bind(ckComposeAtDisplaySize, &QCheckBox::toggled, &TMainForm::ckComposeAtDisplaySizeClick);
  bind(ckPlayAnimations, &QCheckBox::toggled, &TMainForm::ckPlayAnimationsClick);
  bind(ckCenter, &QCheckBox::toggled, &TMainForm::ckCenterClick);
  bind(ckStretch, &QCheckBox::toggled, &TMainForm::ckStretchClick);
  bind(ckProportional, &QCheckBox::toggled, &TMainForm::ckProportionalClick);
  bind(tbProgress, &QSlider::valueChanged, &TMainForm::tbProgressChange);
  bind(tbDisplayInterval, &QSlider::valueChanged, &TMainForm::tbDisplayIntervalChange);
  bind(cbBackgroundMode, &QComboBox::activated, &TMainForm::cbBackgroundModeChange);
  bind(btnChangeBackground, &QPushButton::clicked, &TMainForm::btnChangeBackgroundClick);
  bind(edtFrameWidth, &QSpinBox::valueChanged, &TMainForm::edtFrameWidthChange);
  bind(btnChangeFrameColor, &QPushButton::clicked, &TMainForm::btnChangeFrameColorClick);
  bind(btnChangePath, &QPushButton::clicked, &TMainForm::btnChangePathClick);
  bind(Button1, &QPushButton::clicked, &TMainForm::btnChangePathClick);
  bind(btnExport, &QPushButton::clicked, &TMainForm::btnExportClick);
  bind(edtDisplayInterval, &QDoubleSpinBox::valueChanged, &TMainForm::edtDisplayIntervalChange);
  bind(btnChangeBackgroundColor, &QPushButton::clicked, &TMainForm::btnChangeBackgroundColorClick);
  bind(ckFullScreenBlack, &QCheckBox::toggled, &TMainForm::ckFullScreenBlackClick);
  bind(btnResetSettings, &QPushButton::clicked, &TMainForm::btnResetSettingsClick);
  bind(cbPictureOrder, &QComboBox::activated, &TMainForm::cbPictureOrderChange);
  bind(ckKeepAwake, &QCheckBox::toggled, &TMainForm::ckKeepAwakeClick);
  bind(ckIncludeSubfolders, &QCheckBox::toggled, &TMainForm::ckIncludeSubfoldersClick);
  bind(ckPanZoom, &QCheckBox::toggled, &TMainForm::ckPanZoomClick);
  bind(FPanTimer, &QTimer::timeout, &TMainForm::PanTick);
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate(const TOptions& options, QStringList& ignored) {
  // Seeded before a folder is opened and before any effect is chosen, so that two runs differ in
  // what they draw at random.
  SetRandSeed(ClockSeed());
  TFadrix& f = Fadrix();
  std::vector<std::string> names;
  f.GetStyleNames(names);
  // List index i stands for style i + 1, the offset that cbStyleChange, ShowNextPicture and the
  // gallery's OnPick also apply. Names must go in unsorted and without gaps.
  for (const std::string& name : names) cbStyle->addItem(FromUtf8(name));

  ShowControlSettings();
  ApplyProgressMode();
  // Taken while the control still has its built-in values and before remembered ones are applied,
  // as the reset button returns to these. The folder is left out, so a reset does not change which
  // one is shown.
  FDefaults = PanelValues(*this);
  FDefaults.Folder.reset();
  ApplyStartSettings(options, ignored);

  // A path given for this run comes before the remembered folder, and that comes before the
  // default one.
  if (!options.Path.isEmpty()) {
    OpenPath(options.Path);
  } else if (FRemembered.Folder) {
    OpenFolder(*FRemembered.Folder);
  } else {
    OpenFolder(DefaultPhotosFolder(QCoreApplication::applicationDirPath()));
  }
  UpdateTimer();
}

// Lays the options over the remembered values and applies the result to the panel. The two sources
// are also kept apart in FRemembered and FOptionValues, because the destructor needs both when it
// decides what to write.
void TMainForm::ApplyStartSettings(const TOptions& options, QStringList& ignored) {
  if (FSettings) {
    // Cleared before the read, so that nothing of the old settings comes back in this run.
    if (options.ResetSettings) FSettings->clear();
    FRemembered = ReadRemembered(*FSettings, &ignored);
    // A remembered folder that is gone, say on a drive not plugged in, is reported among the
    // ignored values and dropped; FormCreate then falls through to the default.
    if (FRemembered.Folder && !QFileInfo(*FRemembered.Folder).isDir()) {
      ignored << QStringLiteral("folder");
      FRemembered.Folder.reset();
    }
  }
  FOptionValues = FromOptions(options);
  TRemembered start = FRemembered;
  Overlay(start, FOptionValues);
  start.Folder.reset();  // opened by FormCreate
  ApplyToPanel(*this, start, &ignored);
}

void TMainForm::ShowControlSettings() {
  const TFadrix& f = Fadrix();
  // The handlers would only write the same values back.
  QObject* const panel[] = {cbStyle,           rbProgressAuto,         rbProgressManual, edtProgressStep,
                            edtProgressDelay,  ckExactTiming,          ckThreaded,       tbProgress,
                            ckOverDraw,        ckComposeAtDisplaySize, ckCenter,         ckStretch,
                            ckProportional,    cbBackgroundMode,       edtFrameWidth,    tbDisplayInterval,
                            edtDisplayInterval};
  // The signals stay blocked until this vector is destroyed at the end of the function.
  std::vector<QSignalBlocker> blockers;
  blockers.reserve(std::size(panel));
  for (QObject* widget : panel) blockers.emplace_back(widget);

  // Style 0, as set by ApplyControlSettings, gives index -1: no effect is selected in the box yet.
  cbStyle->setCurrentIndex(f.Style() - 1);
  rbProgressAuto->setChecked(!f.Manual());
  rbProgressManual->setChecked(f.Manual());
  edtProgressStep->setValue(f.Step());
  edtProgressDelay->setValue(f.Delay());
  ckExactTiming->setChecked(f.ExactTiming());
  ckThreaded->setChecked(f.Threaded());
  tbProgress->setValue(f.Progress());
  // Written by hand because the slider's signal, which otherwise sets this label, is blocked here.
  lblProgressValue->setText(QStringLiteral("%1 %").arg(f.Progress()));
  ckOverDraw->setChecked(f.OverDraw());
  ckComposeAtDisplaySize->setChecked(f.ComposeAtDisplaySize());
  ckCenter->setChecked(f.Center());
  ckStretch->setChecked(f.Stretch());
  ckProportional->setChecked(f.Proportional());
  cbBackgroundMode->setCurrentIndex(int(f.BgMode()));
  edtFrameWidth->setValue(f.FrameWidth());
  tbDisplayInterval->setValue(Timer->interval());
  edtDisplayInterval->setValue(Timer->interval() / 1000.0);
  tbProgress->setRange(0, 100);
  tbProgress->setTickInterval(10);
}

// ---------------------------------------------------------------- the show

void TMainForm::BindShow() {
  TSlideShow& show = *FShow;
  show.OnOpen = [this](const QString& shownAs) {
    FStatus->ShowCount(FShow->FileNames().size());
    FStatus->ShowFolder(shownAs);
    FStatus->ClearSkipped();
    FPendingWarning.reset();  // about the folder shown before
  };
  show.OnNext = [this] { FStatus->ShowNext(FShow->NextName()); };
  show.OnReady = [this] {
    // The flag is cleared before the call, since StartPrepared sets it again if the picture turns
    // out not to be ready after all.
    if (std::exchange(FWaitingForNext, false)) StartPrepared();
  };
  show.OnGrow = [this] {
    FStatus->ShowCount(FShow->FileNames().size());
    FStatus->ShowAside(tr("正在列出子文件夹…"));
  };
  show.OnListed = [this](const TWalkResult& result) {
    FStatus->ShowCount(FShow->FileNames().size());
    if (result.Bounded)
      FStatus->ShowAside(tr("列出 %1 张图片后停止: 文件夹太大").arg(result.Files));
    else if (result.UnreadableFolders > 0)
      FStatus->ShowAside(tr("跳过了 %1 个无法读取的文件夹").arg(result.UnreadableFolders));
    else
      FStatus->ShowAside(QString());
  };
  show.OnSkip = [this](const QString& name, const QString& reason) {
    FStatus->ShowSkipped(name, reason);
    FStatus->ShowCount(FShow->FileNames().size());
  };
  // A modal box must not hold a transition half-way: while one runs, the
  // warning waits for its end.
  show.OnEmpty = [this](const QString& folder) {
    if (Fadrix().Busy())
      FPendingWarning = folder;
    else
      ShowWarning(FolderWarning(folder));
  };
}

// Posted by FadrixStop, so by the time it runs OnOpen may have withdrawn the warning; then there
// is nothing to show.
void TMainForm::ShowPendingWarning() {
  if (!FPendingWarning) return;
  // Emptied before the box opens: a modal box runs an event loop of its own, and a second call
  // from there must not show the same warning again.
  const QString folder = *std::exchange(FPendingWarning, std::nullopt);
  ShowWarning(FolderWarning(folder));
}

const QStringList& TMainForm::FileNames() const { return FShow->FileNames(); }
const QString& TMainForm::Folder() const { return FShow->Folder(); }
const QString& TMainForm::CurrentName() const { return FShow->CurrentName(); }
const QString& TMainForm::NextName() const { return FShow->NextName(); }
QString TMainForm::StatusText(int panel) const { return FStatus->Text(panel); }
QString TMainForm::SkippedText() const { return FStatus->SkippedText(); }
QString TMainForm::PausedText() const { return FStatus->PausedText(); }
QString TMainForm::AsideText() const { return FStatus->AsideText(); }
QString TMainForm::OverlayText() const { return FOverlay->Shown(); }

void TMainForm::OpenFolder(const QString& NewFolder) {
  FShow->OpenFolder(NewFolder);
  if (FShow->Listing()) FStatus->ShowAside(tr("正在列出子文件夹…"));
}

void TMainForm::ckIncludeSubfoldersClick() {
  FShow->SetIncludeSubfolders(ckIncludeSubfolders->isChecked());
  FShow->Reload();
  if (FShow->Listing()) FStatus->ShowAside(tr("正在列出子文件夹…"));
}

// A file opens its folder with that file named as the one to begin with. Anything else, a path
// that does not exist included, is treated as a folder.
void TMainForm::OpenPath(const QString& path) {
  const QFileInfo info(path);
  if (info.isFile())
    FShow->OpenFolder(info.absolutePath(), info.fileName());
  else
    OpenFolder(path);
}

void TMainForm::PrepareNextPicture() { FShow->PrepareNextPicture(); }

void TMainForm::ShowNextPicture() {
  Timer->stop();
  if (FileNames().isEmpty()) return;
  TFadrix& f = Fadrix();
  if (f.Busy()) f.Stop();
  const int id = rgStyleControlItems->checkedId();
  // Button 0 is in order and 1 is random; any other id, also the -1 of no checked button, keeps
  // the effect. ExportSettings repeats this mapping and has to change with it.
  const TStyleChoice choice = id == 0 ? scInOrder : id == 1 ? scRandom : scFixed;
  // The list counts from 0 and styles from 1: index 4 is passed as style 5, and an answer of 6
  // selects index 5.
  cbStyle->setCurrentIndex(NextStyle(choice, TShowStyle(cbStyle->currentIndex() + 1)) - 1);
  // Called by hand, because a combo box sends activated only for a choice made by the user, not
  // for setCurrentIndex.
  cbStyleChange();
  StartPrepared();
}

void TMainForm::StartPrepared() {
  if (!FShow->NextReady()) {
    // It starts when it comes; the window stays responsive meanwhile.
    FWaitingForNext = true;
    FStatus->ShowNote(tr("正在准备下一张图片:%1").arg(NextName()));
    return;
  }
  FWaitingForNext = false;
  // From here on CurrentName is the picture about to appear, which the status bar and the overlay
  // below rely on. Execute stays last: it sets off FadrixStart, which asks for the picture after
  // this one.
  FShow->Advance();
  FStatus->ShowCurrent(CurrentName());
  // Only an information text still on show is renewed for the new picture; another text, such as
  // the pause notice, stays.
  if (!FInfoText.isEmpty() && FOverlay->Shown() == FInfoText) ShowInfo();
  Fadrix().Execute();
}

// The first argument gathers what occupies the show (a transition, an export, a picture still
// awaited), the second whether it may go on by itself. FPaused and FExporting notify nobody, so
// code that changes them has to call this afterwards.
void TMainForm::UpdateTimer() {
  FShow->UpdateTimer(Fadrix().Busy() || FExporting || FWaitingForNext, rbProgressAuto->isChecked() && !FPaused);
  UpdateAwake();
}

TPictureTarget TMainForm::DecodeTarget() const {
  // Kept in proportion, a picture shows within the screen; stretched alone
  // it fills the screen, each side scaled on its own, so a smaller copy must
  // still cover the screen on both sides. At natural size every pixel shows.
  const bool proportional = Fadrix().Proportional();
  if (!proportional && !Fadrix().Stretch()) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // Device pixels, not logical ones: a screen of 1280x720 at a ratio of 1.5 asks for 1920x1080. A
  // copy decoded at the logical size would have to be enlarged.
  return {screen->geometry().size() * screen->devicePixelRatio(),
          proportional ? TFitMode::fmWithin : TFitMode::fmCover};
}

// Decodes the waiting picture again only if the target really changed. Toggling Stretch while
// Proportional is on, for example, gives the same target and returns here.
void TMainForm::PrepareForPlacement() {
  if (NextName().isEmpty() || DecodeTarget() == FPreparingTarget) return;
  // PositionOf counts from 1, with 0 for a name not in the sequence, while PrepareAt counts from
  // 0: position 3 becomes index 2.
  if (const int at = FShow->PositionOf(NextName()); at > 0) FShow->PrepareAt(at - 1);
}

// The screen is kept on only while pictures change by themselves in a window that can be seen.
// Visibility and minimising send no signal, so the three event handlers below call this again,
// after the base class has dealt with the event.
void TMainForm::UpdateAwake() {
  FAwake->SetWanted(ckKeepAwake->isChecked() && !Fadrix().Manual() && !FPaused &&
                    !FileNames().isEmpty() && isVisible() && !isMinimized());
}

void TMainForm::ckKeepAwakeClick() { UpdateAwake(); }

void TMainForm::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) UpdateAwake();
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  UpdateAwake();
}

void TMainForm::hideEvent(QHideEvent* e) {
  QMainWindow::hideEvent(e);
  UpdateAwake();
}

// ---------------------------------------------------------------- pan and zoom

// A transition starts from the screen only when composed at the display's
// size; pan and zoom needs that.
void TMainForm::ApplyComposeMode() {
  Fadrix().SetComposeAtDisplaySize(ckComposeAtDisplaySize->isChecked() || ckPanZoom->isChecked());
}

void TMainForm::ckPanZoomClick() {
  ApplyComposeMode();
  if (ckPanZoom->isChecked()) {
    StartPan();
    return;
  }
  StopPan();
  if (FPanDrawn) {
    FPanDrawn = false;
    FFadrixWindow->InvalidateRect(nullptr, false);  // the picture as painting shows it
  }
}

void TMainForm::StartPan() {
  StopPan();
  TFadrix& f = Fadrix();
  // A transition stopped half-way leaves the screen as it was in Media,
  // not the picture: nothing to pan over then.
  if (!ckPanZoom->isChecked() || !FPictureWhole || f.Busy() || f.Manual() || f.Media().Empty() ||
      f.DisplayRect().IsEmpty())
    return;
  FPanPath = std::make_unique<TPanZoomPath>(
      TPanZoom::ChoosePath(f.Media().Width(), f.Media().Height(), edtPanZoomStrength->value()));
  // The drift lasts as long as the picture is held, a little longer while
  // the show is held.
  FPanDurationMs = std::max(Timer->interval(), 1000);
  const QScreen* screen = FFadrixWindow->screen();
  // A screen that reports no usable rate counts as 60 Hz. That gives a tick of 16 ms and 144 Hz
  // one of 6 ms; the lower bound of 1 prevents an interval of 0, which would fire whenever the
  // event loop is idle.
  const qreal rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
  FPanTimer->setInterval(std::max(1, int(1000.0 / rate)));
  FPanClock.start();
  FPanTimer->start();
}

void TMainForm::StopPan() { FPanTimer->stop(); }

void TMainForm::PanTick() {
  TFadrix& f = Fadrix();
  if (!FPanPath || f.Busy() || f.Media().Empty()) {
    StopPan();
    return;
  }
  // The position comes from elapsed time and not from a count of ticks: 1250 ms of 5000 is 0.25. A
  // late tick makes the drift skip ahead, not last longer.
  const double t = double(FPanClock.elapsed()) / FPanDurationMs;
  // Drawn before the check for the end, so the tick that reaches it still puts its frame on
  // screen.
  DrawPan(t);
  if (t >= 1) StopPan();
}

void TMainForm::DrawPan(double t) {
  TFadrix& f = Fadrix();
  if (!FPanPath || f.Media().Empty()) return;
  HDC dc = FFadrixWindow->GetDC();
  TPanZoom::DrawFrame(dc, f.DisplayRect(), f.Media(), TPanZoom::At(*FPanPath, t));
  FFadrixWindow->ReleaseDC(dc);
  // Tells the others that the screen no longer shows what plain painting would: the animation's
  // frame callback, ckPanZoomClick and TakeHeldFrame act on it.
  FPanDrawn = true;
}

// The transition about to run starts from what the window shows. Composed
// at the display's size, its old screen and its first frame (Media, a copy
// of the old screen until the first frame) are bitmaps of the client's size;
// both take the pan frame on screen. The timer has not started yet.
void TMainForm::TakeHeldFrame(TBitmap& Screen) {
  StopPan();
  FPictureWhole = false;
  TFadrix& f = Fadrix();
  // The exchange clears the mark even when nothing is copied, as the transition now takes over the
  // screen.
  if (!std::exchange(FPanDrawn, false) || !f.ComposeAtDisplaySize()) return;
  TBitmap& surface = FFadrixWindow->Surface();
  TCanvasLock lock(surface.Canvas());
  const int w = surface.Width(), h = surface.Height();
  // Taken after the surface's lock, and both are held until the pixels are copied. Code that needs
  // the two together should keep this order, or two threads could wait for each other.
  std::lock_guard frame(f.FrameLock());
  // A bitmap of another size than the surface is left alone, because the copy is 1:1 and does not
  // scale.
  for (TBitmap* to : {&Screen, &f.Media()})
    if (to->Width() == w && to->Height() == h)
      BitBlt(to->Canvas().Handle(), 0, 0, w, h, surface.Canvas().Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------- keys

void TMainForm::TogglePause() {
  FPaused = !FPaused;
  FStatus->ShowPaused(FPaused);
  // In full screen the status bar is out of sight, so the notice goes over the picture as well.
  if (Fadrix().Align() == alNone) {
    if (FPaused)
      FOverlay->ShowText(tr("已暂停"));
    else
      FOverlay->ShowText(tr("继续"), 1000);
  }
  // A pause holds the timer and gives up keeping the screen on; a transition already running still
  // goes to its end.
  UpdateTimer();
}

// `prepare` loads the picture to go to; false leaves things as they are.
void TMainForm::StepWith(bool prepared) {
  // Unlike ShowNextPicture this leaves the effect as it is, and it works during a pause too.
  if (!prepared || FileNames().isEmpty()) return;
  Timer->stop();
  TFadrix& f = Fadrix();
  if (f.Busy()) f.Stop();
  StartPrepared();
}

void TMainForm::StepForward() { StepWith(!NextName().isEmpty()); }
void TMainForm::StepBack() { StepWith(FShow->PrepareBack()); }
void TMainForm::StepToFirst() { StepWith(FShow->PrepareAt(0)); }
void TMainForm::StepToLast() { StepWith(FShow->PrepareAt(int(FShow->Sequence().size()) - 1)); }

void TMainForm::ShowInfo() {
  if (CurrentName().isEmpty()) return;
  // For the third of twelve pictures this reads as the name and, below it, "3 / 12". The text is
  // kept so that StartPrepared can recognise it on the overlay and renew it.
  FInfoText = QStringLiteral("%1\n%2 / %3")
                  .arg(CurrentName())
                  .arg(FShow->PositionOf(CurrentName()))
                  .arg(FShow->Sequence().size());
  FOverlay->ShowText(FInfoText, 4000);
}

void TMainForm::TimerTimer() { ShowNextPicture(); }

void TMainForm::FadrixStart() {
  // The transition has taken the frame on screen as its start.
  FAnimation->Stop();
  // Set aside before the next picture is asked for, since its arrival overwrites FLoadedPath while
  // this one is still being shown and PlayHeldPicture needs its path.
  FShownPath = FLoadedPath;
  UpdateTimer();
  PrepareNextPicture();
}

void TMainForm::FadrixStop() {
  // Reached after an early Stop as well as after a full run. StartPan tells the two apart by
  // FPictureWhole.
  UpdateTimer();
  PlayHeldPicture();
  StartPan();
  // Out of the control's event: the box opens from the event loop.
  if (FPendingWarning) QTimer::singleShot(0, this, [this] { Guarded([&] { ShowPendingWarning(); }); });
}

void TMainForm::FadrixProgress() {
  // Under the full-screen picture nobody sees the slider: it is not redrawn
  // for every frame, and takes the progress when the window comes back.
  if (Fadrix().Align() == alNone) return;
  // A frame of the timer waits in the window for its due time. Redrawing the
  // panel meanwhile would hold it up: the slider moves right after it.
  TFrameClock::time_point due;
  {
    // The lock covers only the reading of the due time, so the composing of frames is not held up
    // while the panel is redrawn.
    std::lock_guard lock(Fadrix().FrameLock());
    due = Fadrix().FrameTimes().Scheduled;
  }
  // Rounded up: 2.3 ms becomes 3, so the slider does not move just before the frame it belongs to.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - TFrameClock::now());
  // A due time already past moves the slider at once, and so does one a second or more away, which
  // is not worth waiting for.
  if (wait.count() > 0 && wait.count() < 1000) {
    FSliderTimer->start(int(wait.count()));
    return;
  }
  FSliderTimer->stop();
  tbProgress->setValue(Fadrix().Progress());
}

// Decides afresh from the present state, so the tick box, the switch to automatic and the end of a
// transition can simply call it. Manual mode has no animation, because there the slider determines
// the frame.
void TMainForm::PlayHeldPicture() {
  const TFadrix& f = Fadrix();
  if (ckPlayAnimations->isChecked() && !f.Busy() && !f.Manual() && !FShownPath.isEmpty())
    FAnimation->Play(FShownPath);
  else
    FAnimation->Stop();
}

// ---------------------------------------------------------------- settings panel

void TMainForm::cbStyleChange() {
  TFadrix& f = Fadrix();
  // ShowNextPicture and the gallery call this without knowing whether the style changes; the same
  // style ends here.
  if (cbStyle->currentIndex() + 1 == f.Style()) return;
  f.SetStyle(cbStyle->currentIndex() + 1);
  lblStyleNo->setText(QString::asprintf("[ #%d ]", int(f.Style())));
  // Painted at once: an ordinary update would wait for the event loop, by which time
  // ShowNextPicture has already started the transition.
  lblStyleNo->repaint();
  cbStyle->setToolTip(FromUtf8(f.StyleName()));
  if (FGallery) FGallery->SetCurrentStyle(f.Style());
  // A hint on show still names the old effect: take it away, so the new name
  // comes when the pointer next rests there.
  const QPoint p = cbStyle->parentWidget()->mapFromGlobal(QCursor::pos());
  if (cbStyle->geometry().contains(p)) QToolTip::hideText();
}

// The gallery plays between the picture shown and the next one.
void TMainForm::btnStyleGalleryClick() {
  // Made on first use and then kept, with the form as its parent; later clicks only give it the
  // present pictures and style.
  if (!FGallery) {
    FGallery = new TEffectGallery(this);
    FGallery->OnPick = [this](int style) {
      Guarded([&] {
        cbStyle->setCurrentIndex(style - 1);
        cbStyleChange();
      });
    };
  }
  // An empty name stays an empty path instead of being joined to the folder.
  auto path = [this](const QString& name) { return name.isEmpty() ? QString() : FShow->PathOf(name); };
  FGallery->SetPictureFiles(path(CurrentName()), path(NextName()));
  FGallery->SetCurrentStyle(Fadrix().Style());
  FGallery->show();
  FGallery->raise();
  FGallery->activateWindow();
}

// In manual mode the slider is the input and the step and timing controls have no effect; in
// automatic mode the slider only displays.
void TMainForm::ApplyProgressMode() {
  const bool manual = Fadrix().Manual();
  for (QWidget* w : std::initializer_list<QWidget*>{lblProgressStep, edtProgressStep, lblProgressDelay,
                                                    edtProgressDelay, ckExactTiming, ckThreaded})
    w->setEnabled(!manual);
  tbProgress->setEnabled(manual);
}

void TMainForm::rbProgressAutoClick() {
  Fadrix().SetManual(false);
  ApplyProgressMode();
  UpdateTimer();
  PlayHeldPicture();
}

void TMainForm::rbProgressManualClick() {
  TFadrix& f = Fadrix();
  // Comes before the slider is set below, because tbProgressChange passes a value on only in
  // manual mode.
  f.SetManual(true);
  FAnimation->Stop();
  ApplyProgressMode();
  tbProgress->setPageStep(f.Step());
  tbProgress->setValue(f.Progress());
  UpdateTimer();
  // With no transition under way the slider would have nothing to move, so one is started if there
  // is a picture. The repaint first brings the window up to date, since that is what the
  // transition starts from.
  if (!f.Busy() && !f.Empty()) {
    FFadrixWindow->repaint();
    f.Execute();
  }
}

void TMainForm::edtProgressStepChange() { Fadrix().SetStep(std::uint16_t(edtProgressStep->value())); }
void TMainForm::edtProgressDelayChange() { Fadrix().SetDelay(std::uint16_t(edtProgressDelay->value())); }
void TMainForm::ckExactTimingClick() { Fadrix().SetExactTiming(ckExactTiming->isChecked()); }
void TMainForm::ckThreadedClick() { Fadrix().SetThreaded(ckThreaded->isChecked()); }
void TMainForm::ckOverDrawClick() { Fadrix().SetOverDraw(ckOverDraw->isChecked()); }
void TMainForm::ckComposeAtDisplaySizeClick() {
  // Not passed to the control directly: while pan and zoom is on, composing at display size has to
  // stay on whatever this box says.
  ApplyComposeMode();
}
void TMainForm::ckPlayAnimationsClick() { PlayHeldPicture(); }
void TMainForm::ckCenterClick() { Fadrix().SetCenter(ckCenter->isChecked()); }
void TMainForm::ckStretchClick() {
  Fadrix().SetStretch(ckStretch->isChecked());
  // Comes after the setter, as DecodeTarget reads the placement from the control and not from the
  // box.
  PrepareForPlacement();
}
void TMainForm::ckProportionalClick() {
  Fadrix().SetProportional(ckProportional->isChecked());
  PrepareForPlacement();
}

void TMainForm::tbProgressChange() {
  TFadrix& f = Fadrix();
  // In automatic mode FadrixProgress moves the slider itself; without this check its moves would
  // be sent back to the control as commands.
  if (f.Manual()) f.SetProgress(std::uint8_t(tbProgress->value()));
}

void TMainForm::tbDisplayIntervalChange() {
  Timer->setInterval(tbDisplayInterval->value());
  lblDisplayIntervalValue->setText(DisplayIntervalText(Timer->interval()));
  // Without the blocker the box would answer through edtDisplayIntervalChange and set the timer
  // again from its own, possibly rounded, value.
  const QSignalBlocker blocker(edtDisplayInterval);
  edtDisplayInterval->setValue(Timer->interval() / 1000.0);
}

void TMainForm::edtDisplayIntervalChange() {
  // 2.5 seconds become 2500 ms. Rounding matters because a decimal fraction may be stored slightly
  // too small, and cutting it off would lose a millisecond.
  Timer->setInterval(int(std::lround(edtDisplayInterval->value() * 1000.0)));
  lblDisplayIntervalValue->setText(DisplayIntervalText(Timer->interval()));
  // Past its end the track bar stays there.
  const QSignalBlocker blocker(tbDisplayInterval);
  tbDisplayInterval->setValue(
      std::clamp(Timer->interval(), IntervalSliderRange.Min, IntervalSliderRange.Max));
}

void TMainForm::cbBackgroundModeChange() {
  // The list's order has to follow TBackgroundMode, since the index is cast to it here, in
  // ShowControlSettings the other way round, and again when full screen ends.
  Fadrix().SetBgMode(TBackgroundMode(cbBackgroundMode->currentIndex()));
}

void TMainForm::btnChangeBackgroundClick() {
  QFileDialog dialog(this, QStringLiteral("Select Background Image"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Pictures (%1)").arg(PictureNameFilters().join(QLatin1Char(' '))));
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  LoadBackground(dialog.selectedFiles().first());
}

void TMainForm::LoadBackground(const QString& path) {
  // Through a helper and off this thread, as the show's pictures: a chosen or
  // remembered file may be as hostile as any in a folder. The picture shown
  // stays until the new one is ready.
  FBgPending = QFileInfo(path).absoluteFilePath();
  // The raised ticket makes the result and any pending retry of an earlier choice stale.
  FBgPreparer->Prepare(++FBgTicket, QFile::encodeName(FBgPending), {});
}

void TMainForm::btnChangeBackgroundColorClick() {
  // While full screen is black the control's own colour is not the user's, so the dialog opens
  // with the one set aside.
  const TColor current = FWindowColor.value_or(Fadrix().Color());
  const QColor c = QColorDialog::getColor(ToQColor(current), this);
  if (!c.isValid()) return;
  const TColor chosen = RGB(c.red(), c.green(), c.blue());
  if (FWindowColor)
    FWindowColor = chosen;  // shown when full screen ends
  else
    Fadrix().SetColor(chosen);
}

void TMainForm::btnResetSettingsClick() {
  ApplyToPanel(*this, FDefaults, nullptr);
  ++FBgTicket;  // a background still on its way is not wanted any more
  Fadrix().BgPicture().SetGraphic(nullptr);
  FBgPicturePath.clear();
  if (FSettings) FSettings->clear();
  // Emptied along with the stored settings: the destructor reads both again, and old values left
  // here could be written back on exit.
  FRemembered = {};
  FOptionValues = {};
}

void TMainForm::ckFullScreenBlackClick() {
  // Inside the window the box only records the wish; ShowFullScreen applies it on entry.
  if (Fadrix().Align() == alNone) ApplyFullScreenColor();
}

void TMainForm::ApplyFullScreenColor() {
  TFadrix& f = Fadrix();
  // FWindowColor has a value exactly while black stands in for the user's colour. Yellow is set
  // aside once; a second call changes nothing, where it would otherwise store black and lose the
  // yellow.
  if (ckFullScreenBlack->isChecked() && !FWindowColor) {
    FWindowColor = f.Color();
    f.SetColor(clBlack);
  } else if (!ckFullScreenBlack->isChecked() && FWindowColor) {
    f.SetColor(*std::exchange(FWindowColor, std::nullopt));
  }
}

void TMainForm::edtFrameWidthChange() { Fadrix().SetFrameWidth(edtFrameWidth->value()); }

void TMainForm::btnChangeFrameColorClick() {
  const QColor c = QColorDialog::getColor(ToQColor(Fadrix().FrameColor()), this);
  if (c.isValid()) Fadrix().SetFrameColor(RGB(c.red(), c.green(), c.blue()));
}

void TMainForm::cbPictureOrderChange() { FShow->SetOrder(TPictureOrder(cbPictureOrder->currentIndex())); }

void TMainForm::btnChangePathClick() {
  const QString start = QDir(Folder()).exists() ? Folder() : QString();
  const QString folder = QFileDialog::getExistingDirectory(
      this, QStringLiteral("Select folder of images for slide show:"), start, QFileDialog::ShowDirsOnly);
  if (!folder.isEmpty()) OpenFolder(folder);
}

media::TExportSettings TMainForm::ExportSettings() const {
  TFadrix& f = Fadrix();
  media::TExportSettings s;
  // 4:2:0 video wants even sides.
  s.Width = std::max(2, f.ClientWidth() & ~1);
  s.Height = std::max(2, f.ClientHeight() & ~1);
  // A delay of 30 ms gives 33 frames a second and one of 10 ms is held at 60. A delay of 0 cannot
  // be divided by and also gives 60.
  s.Fps = f.Delay() > 0 ? std::clamp(int(std::lround(1000.0 / f.Delay())), 1, 60) : 60;
  s.HoldSeconds = Timer->interval() / 1000.0;
  s.Step = f.Step();
  const int id = rgStyleControlItems->checkedId();
  s.Choice = id == 0 ? scInOrder : id == 1 ? scRandom : scFixed;
  s.Style = f.Style();
  s.Center = f.Center();
  s.Stretch = f.Stretch();
  s.Proportional = f.Proportional();
  s.OverDraw = f.OverDraw();
  s.ComposeAtDisplaySize = f.ComposeAtDisplaySize();
  s.Color = f.Color();
  s.FrameWidth = f.FrameWidth();
  s.FrameColor = f.FrameColor();
  s.BgMode = f.BgMode();
  // A copy, so the export does not depend on what happens to the control's own background.
  if (const TGraphic* bg = f.BgPicture().Graphic()) s.BgPicture = CopyGraphic(*bg);
  s.Seed = RandSeed();
  return s;
}

TExportOutcome TMainForm::ExportFolder(const QString& out) {
  TFadrix& f = Fadrix();
  std::vector<std::string> pictures;
  for (const QString& name : FileNames()) pictures.push_back(FShow->PathOf(name).toStdString());
  // The show holds still: no tick, a transition under way paused where it is.
  FExporting = true;
  UpdateTimer();
  // Only a running automatic transition is switched to manual and back. One that is already manual
  // stands still by itself and must not come out of the export as automatic. The radio buttons are
  // left untouched.
  const bool paused = f.Busy() && !f.Manual();
  if (paused) f.SetManual(true);
  TExportOutcome outcome = ExportShow(this, ExportSettings(), pictures, out);
  FExporting = false;
  if (paused) f.SetManual(false);
  UpdateTimer();
  return outcome;
}

void TMainForm::btnExportClick() {
  if (FileNames().isEmpty()) return;
  const QString out = AskExportFile(this, Folder());
  if (out.isEmpty()) return;
  ReportExport(this, ExportFolder(out));
}

// ---------------------------------------------------------------- full screen

void TMainForm::ShowFullScreen(bool Value) {
  // Both branches check the present mode, so asking for the mode already on does nothing. That
  // also keeps the override cursor set and restored in pairs, which Qt's cursor stack requires.
  TFadrix& f = Fadrix();
  if (Value && f.Align() == alClient) {
    FFadrixWindow->setFocus();
    f.SetAlign(alNone);
    // Only the control is changed here. cbBackgroundMode and edtFrameWidth keep the window's
    // values, and the way back reads them from there.
    f.SetBgMode(bmNone);
    f.SetFrameWidth(0);
    f.SetShowHint(false);
    ApplyFullScreenColor();
    FClientLayout->removeWidget(FFadrixWindow);
    // Without a parent and with the Window flag the widget becomes a top-level window. Qt hides a
    // widget when its parent changes, hence the show calls here and on the way back.
    FFadrixWindow->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QScreen* screen = FullScreenTarget();
    if (screen) FFadrixWindow->setScreen(screen);
    FFadrixWindow->setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    // A Wayland client cannot place its own window: the compositor puts it
    // full screen on the output the window is on.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
      FFadrixWindow->showFullScreen();
    else
      FFadrixWindow->show();
    FFadrixWindow->raise();
    FFadrixWindow->activateWindow();
    FFadrixWindow->setFocus();
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
  } else if (!Value && f.Align() == alNone) {
    FFadrixWindow->setParent(centralWidget(), Qt::Widget);
    FClientLayout->addWidget(FFadrixWindow, 1);
    FFadrixWindow->show();
    f.SetAlign(alClient);
    f.SetBgMode(TBackgroundMode(cbBackgroundMode->currentIndex()));
    f.SetFrameWidth(edtFrameWidth->value());
    f.SetShowHint(true);
    if (FWindowColor) f.SetColor(*std::exchange(FWindowColor, std::nullopt));
    // FadrixProgress left the slider alone during full screen, so it catches up here.
    tbProgress->setValue(f.Progress());
    QGuiApplication::restoreOverrideCursor();
  }
}

QScreen* TMainForm::FullScreenTarget() const {
  // The screen under the middle of the form wins. If the middle lies off the screens, the form's
  // own screen is taken, then the primary one; the result can still be null, for which
  // ShowFullScreen has a fixed size.
  if (QScreen* screen = QGuiApplication::screenAt(frameGeometry().center())) return screen;
  if (QScreen* screen = this->screen()) return screen;
  return QGuiApplication::primaryScreen();
}

void TMainForm::FadrixDblClick() { ShowFullScreen(Fadrix().Align() != alNone); }

void TMainForm::FormKeyDown(int& Key) {
  // 27 is what keyPressEvent passes for Escape. Inside the window it finds no case below and stays
  // unhandled.
  if (Key == 27 && Fadrix().Align() == alNone) {
    ShowFullScreen(false);
    Key = 0;
    return;
  }
  switch (Key) {
    case Qt::Key_Space:
      TogglePause();
      break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      StepForward();
      break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      StepBack();
      break;
    case Qt::Key_Home:
      StepToFirst();
      break;
    case Qt::Key_End:
      StepToLast();
      break;
    case Qt::Key_I:
      ShowInfo();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ShowFullScreen(Fadrix().Align() != alNone);
      break;
    default:
      // Returns with Key unchanged, which tells keyPressEvent to hand the key to the base class.
      return;
  }
  Key = 0;
}

bool TMainForm::ShortcutKey(int key) {
  if (key != Qt::Key_F11) return false;
  ShowFullScreen(Fadrix().Align() != alNone);
  return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
  // Qt delivers a drop only where the drag was accepted, so a drag without an existing local path
  // is turned away here.
  if (!DroppedPath(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e) {
  const QString path = DroppedPath(e->mimeData());
  // Looked up again, because the file may have disappeared since the drag came in.
  if (path.isEmpty()) return;
  e->acceptProposedAction();
  Guarded([&] {
    OpenPath(path);
    UpdateTimer();
  });
}

void TMainForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F11) {
    Guarded([&] { ShortcutKey(Qt::Key_F11); });
    e->accept();
    return;
  }
  // FormKeyDown knows Escape as 27 and the other keys by their Qt codes.
  int key = e->key() == Qt::Key_Escape ? 27 : e->key();
  Guarded([&] { FormKeyDown(key); });
  if (key == 0)
    e->accept();
  else
    QMainWindow::keyPressEvent(e);
}

}  // namespace fadrix::app
