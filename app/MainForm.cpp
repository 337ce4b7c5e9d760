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

#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/PicturePreparer.h"
#include "app/Picture.h"
#include "app/SettingsPages.h"
#include "app/SlideShow.h"
#include "app/StatusPanels.h"
#include "control/Fadrix.h"
#include "platform/Random.h"

namespace fadrix::app {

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
  return {};
}

}  // namespace

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : TMainForm(PathOption(arguments), nullptr, parent) {}

TMainForm::TMainForm(const TOptions& options, QSettings* settings, QWidget* parent)
    : QMainWindow(parent), FSettings(settings) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(tr("相册特效"));
  setAcceptDrops(true);
  setFont(FormFont(14));
  InstallPictureLoader();
  FPreparer = std::make_unique<TPicturePreparer>();
  FShow = std::make_unique<TSlideShow>(
      PictureNameFilters(), [this](const QString&, const QByteArray& rawPath, std::uint64_t ticket) {
        FPreparer->Prepare(ticket, rawPath, DecodeTarget());
      });
  FPreparer->OnPrepared = [this](TPreparedPicture& prepared) {
    Guarded([&] {
      if (prepared.Graphic && prepared.Ticket == FShow->LoadingTicket())
        Fadrix().Picture().SetGraphic(std::move(prepared.Graphic));
      FShow->Loaded(prepared.Ticket, prepared.Error, prepared.TryLater);
    });
  };
  Timer = &FShow->Timer();
  BuildLayout();
  ApplyControlSettings();
  BindShow();
  BindHandlers();
  resize(S(911), S(683));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    move(r.center() - rect().center());
  }
  QStringList ignored;
  Guarded([&] { FormCreate(options, ignored); });
  // After the folder: opening one clears the bar's note.
  if (ignored.contains(QStringLiteral("*")))
    FStatus->ShowNote(tr("设置文件已损坏,已忽略。"));
  else if (!ignored.isEmpty())
    FStatus->ShowNote(tr("设置中无法使用的值已忽略:%1").arg(ignored.join(QStringLiteral(", "))));
  if (options.FullScreen) QTimer::singleShot(0, this, [this] { Guarded([&] { ShowFullScreen(true); }); });
}

TMainForm::~TMainForm() {
  Timer->stop();
  if (Fadrix().Align() == alNone) ShowFullScreen(false);
  if (FSettings) {
    Guarded([&] {
      TRemembered now = PanelValues(*this);
      KeepRemembered(now, FRemembered, FOptionValues);
      if (!now.Folder) now.Folder = FRemembered.Folder;
      WriteRemembered(*FSettings, now);
      FSettings->sync();
    });
  }
  // The control goes first: its window outlives it.
  delete FFadrixWindow;
}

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
  BuildEffectPage(*this);
  BuildLayoutPage(*this);
  BuildPicturesPage(*this);
  BuildCreditsPage(*this);
  PageControl->setCurrentIndex(0);

  // The picture fills the rest of the window.
  FFadrixWindow = new TFadrixWindow(central);
  FFadrixWindow->setObjectName(QStringLiteral("Fadrix"));
  FClientLayout->addWidget(FFadrixWindow, 1);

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
  f.OnStart = [this](TObject&, TBitmap&, TBitmap&) { FadrixStart(); };
  f.OnStop = [this](TObject&) { FadrixStop(); };
  f.OnProgress = [this](TObject&) { FadrixProgress(); };
  f.OnDblClick = [this](TObject&) { FadrixDblClick(); };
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
    connect(sender, signal, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
  };
  auto bindChecked = [this](QAbstractButton* sender, void (TMainForm::*handler)()) {
    connect(sender, &QAbstractButton::toggled, this, [this, handler](bool checked) {
      if (checked) Guarded([&] { (this->*handler)(); });
    });
  };
  bind(Timer, &QTimer::timeout, &TMainForm::TimerTimer);
  bind(cbStyle, &QComboBox::activated, &TMainForm::cbStyleChange);
  bindChecked(rbProgressAuto, &TMainForm::rbProgressAutoClick);
  bindChecked(rbProgressManual, &TMainForm::rbProgressManualClick);
  // The two mode buttons exclude each other.
  connect(rbProgressAuto, &QAbstractButton::toggled, this, [this](bool c) {
    if (c) rbProgressManual->setChecked(false);
  });
  connect(rbProgressManual, &QAbstractButton::toggled, this, [this](bool c) {
    if (c) rbProgressAuto->setChecked(false);
  });
  connect(rbProgressAuto, &QAbstractButton::clicked, this, [this] { rbProgressAuto->setChecked(true); });
  connect(rbProgressManual, &QAbstractButton::clicked, this, [this] { rbProgressManual->setChecked(true); });
  bind(edtProgressStep, &QSpinBox::valueChanged, &TMainForm::edtProgressStepChange);
  bind(edtProgressDelay, &QSpinBox::valueChanged, &TMainForm::edtProgressDelayChange);
  bind(ckExactTiming, &QCheckBox::toggled, &TMainForm::ckExactTimingClick);
  bind(ckThreaded, &QCheckBox::toggled, &TMainForm::ckThreadedClick);
  bind(ckOverDraw, &QCheckBox::toggled, &TMainForm::ckOverDrawClick);
  bind(ckComposeAtDisplaySize, &QCheckBox::toggled, &TMainForm::ckComposeAtDisplaySizeClick);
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
  bind(edtDisplayInterval, &QDoubleSpinBox::valueChanged, &TMainForm::edtDisplayIntervalChange);
  bind(btnChangeBackgroundColor, &QPushButton::clicked, &TMainForm::btnChangeBackgroundColorClick);
  bind(ckFullScreenBlack, &QCheckBox::toggled, &TMainForm::ckFullScreenBlackClick);
  bind(btnResetSettings, &QPushButton::clicked, &TMainForm::btnResetSettingsClick);
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate(const TOptions& options, QStringList& ignored) {
  SetRandSeed(ClockSeed());
  TFadrix& f = Fadrix();
  std::vector<std::string> names;
  f.GetStyleNames(names);
  for (const std::string& name : names) cbStyle->addItem(FromUtf8(name));

  ShowControlSettings();
  ApplyProgressMode();
  FDefaults = PanelValues(*this);
  FDefaults.Folder.reset();
  ApplyStartSettings(options, ignored);

  if (!options.Path.isEmpty()) {
    OpenPath(options.Path);
  } else if (FRemembered.Folder) {
    OpenFolder(*FRemembered.Folder);
  } else {
    OpenFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Photos"));
  }
  UpdateTimer();
}

void TMainForm::ApplyStartSettings(const TOptions& options, QStringList& ignored) {
  if (FSettings) {
    if (options.ResetSettings) FSettings->clear();
    FRemembered = ReadRemembered(*FSettings, &ignored);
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
  std::vector<QSignalBlocker> blockers;
  blockers.reserve(std::size(panel));
  for (QObject* widget : panel) blockers.emplace_back(widget);

  cbStyle->setCurrentIndex(f.Style() - 1);
  rbProgressAuto->setChecked(!f.Manual());
  rbProgressManual->setChecked(f.Manual());
  edtProgressStep->setValue(f.Step());
  edtProgressDelay->setValue(f.Delay());
  ckExactTiming->setChecked(f.ExactTiming());
  ckThreaded->setChecked(f.Threaded());
  tbProgress->setValue(f.Progress());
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
    if (std::exchange(FWaitingForNext, false)) ShowNextPicture();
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

void TMainForm::ShowPendingWarning() {
  if (!FPendingWarning) return;
  const QString folder = *std::exchange(FPendingWarning, std::nullopt);
  ShowWarning(FolderWarning(folder));
}

const QStringList& TMainForm::FileNames() const { return FShow->FileNames(); }
const QString& TMainForm::Folder() const { return FShow->Folder(); }
const QString& TMainForm::CurrentName() const { return FShow->CurrentName(); }
const QString& TMainForm::NextName() const { return FShow->NextName(); }
QString TMainForm::StatusText(int panel) const { return FStatus->Text(panel); }
QString TMainForm::SkippedText() const { return FStatus->SkippedText(); }

void TMainForm::OpenFolder(const QString& NewFolder) { FShow->OpenFolder(NewFolder); }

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
  if (!FShow->NextReady()) {
    // It starts when it comes; the window stays responsive meanwhile.
    FWaitingForNext = true;
    FStatus->ShowNote(tr("正在准备下一张图片:%1").arg(NextName()));
    return;
  }
  FWaitingForNext = false;
  const int count = cbStyle->count();
  switch (rgStyleControlItems->checkedId()) {
    case 0:
      cbStyle->setCurrentIndex((cbStyle->currentIndex() + 1) % count);
      break;
    case 1:
      cbStyle->setCurrentIndex(Random(count));
      break;
    default:
      break;
  }
  cbStyleChange();
  FShow->Advance();
  FStatus->ShowCurrent(CurrentName());
  f.Execute();
}

void TMainForm::UpdateTimer() {
  FShow->UpdateTimer(Fadrix().Busy() || FWaitingForNext, rbProgressAuto->isChecked());
}

QSize TMainForm::DecodeTarget() const {
  // Only a picture kept in proportion is sure to need no more than fits the
  // screen: stretched alone, one side may need more, and at natural size
  // every pixel shows.
  if (!Fadrix().Proportional()) return {};
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return screen->geometry().size() * screen->devicePixelRatio();
}

void TMainForm::TimerTimer() { ShowNextPicture(); }

void TMainForm::FadrixStart() {
  UpdateTimer();
  PrepareNextPicture();
}

void TMainForm::FadrixStop() {
  UpdateTimer();
  // Out of the control's event: the box opens from the event loop.
  if (FPendingWarning) QTimer::singleShot(0, this, [this] { Guarded([&] { ShowPendingWarning(); }); });
}

void TMainForm::FadrixProgress() {
  // Under the full-screen picture nobody sees the slider: it is not redrawn
  // for every frame, and takes the progress when the window comes back.
  if (Fadrix().Align() == alNone) return;
  tbProgress->setValue(Fadrix().Progress());
}

// ---------------------------------------------------------------- settings panel

void TMainForm::cbStyleChange() {
  TFadrix& f = Fadrix();
  if (cbStyle->currentIndex() + 1 == f.Style()) return;
  f.SetStyle(cbStyle->currentIndex() + 1);
  lblStyleNo->setText(QString::asprintf("[ #%d ]", int(f.Style())));
  lblStyleNo->repaint();
  cbStyle->setToolTip(FromUtf8(f.StyleName()));
  // A hint on show still names the old effect: take it away, so the new name
  // comes when the pointer next rests there.
  const QPoint p = cbStyle->parentWidget()->mapFromGlobal(QCursor::pos());
  if (cbStyle->geometry().contains(p)) QToolTip::hideText();
}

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
}

void TMainForm::rbProgressManualClick() {
  TFadrix& f = Fadrix();
  f.SetManual(true);
  ApplyProgressMode();
  tbProgress->setPageStep(f.Step());
  tbProgress->setValue(f.Progress());
  UpdateTimer();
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
  Fadrix().SetComposeAtDisplaySize(ckComposeAtDisplaySize->isChecked());
}
void TMainForm::ckCenterClick() { Fadrix().SetCenter(ckCenter->isChecked()); }
void TMainForm::ckStretchClick() { Fadrix().SetStretch(ckStretch->isChecked()); }
void TMainForm::ckProportionalClick() { Fadrix().SetProportional(ckProportional->isChecked()); }

void TMainForm::tbProgressChange() {
  TFadrix& f = Fadrix();
  if (f.Manual()) f.SetProgress(std::uint8_t(tbProgress->value()));
}

void TMainForm::tbDisplayIntervalChange() {
  Timer->setInterval(tbDisplayInterval->value());
  lblDisplayIntervalValue->setText(DisplayIntervalText(Timer->interval()));
  const QSignalBlocker blocker(edtDisplayInterval);
  edtDisplayInterval->setValue(Timer->interval() / 1000.0);
}

void TMainForm::edtDisplayIntervalChange() {
  Timer->setInterval(int(std::lround(edtDisplayInterval->value() * 1000.0)));
  lblDisplayIntervalValue->setText(DisplayIntervalText(Timer->interval()));
  // Past its end the track bar stays there.
  const QSignalBlocker blocker(tbDisplayInterval);
  tbDisplayInterval->setValue(
      std::clamp(Timer->interval(), IntervalSliderRange.Min, IntervalSliderRange.Max));
}

void TMainForm::cbBackgroundModeChange() {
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
  Fadrix().BgPicture().LoadFromFile(path.toStdString());
  FBgPicturePath = QFileInfo(path).absoluteFilePath();
}

void TMainForm::btnChangeBackgroundColorClick() {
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
  Fadrix().BgPicture().SetGraphic(nullptr);
  FBgPicturePath.clear();
  if (FSettings) FSettings->clear();
  FRemembered = {};
  FOptionValues = {};
}

void TMainForm::ckFullScreenBlackClick() {
  if (Fadrix().Align() == alNone) ApplyFullScreenColor();
}

void TMainForm::ApplyFullScreenColor() {
  TFadrix& f = Fadrix();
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

void TMainForm::btnChangePathClick() {
  const QString start = QDir(Folder()).exists() ? Folder() : QString();
  const QString folder = QFileDialog::getExistingDirectory(
      this, QStringLiteral("Select folder of images for slide show:"), start, QFileDialog::ShowDirsOnly);
  if (!folder.isEmpty()) OpenFolder(folder);
}

// ---------------------------------------------------------------- full screen

void TMainForm::ShowFullScreen(bool Value) {
  TFadrix& f = Fadrix();
  if (Value && f.Align() == alClient) {
    FFadrixWindow->setFocus();
    f.SetAlign(alNone);
    f.SetBgMode(bmNone);
    f.SetFrameWidth(0);
    f.SetShowHint(false);
    ApplyFullScreenColor();
    FClientLayout->removeWidget(FFadrixWindow);
    FFadrixWindow->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QScreen* screen = QGuiApplication::primaryScreen();
    FFadrixWindow->setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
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
    tbProgress->setValue(f.Progress());
    QGuiApplication::restoreOverrideCursor();
  }
}

void TMainForm::FadrixDblClick() { ShowFullScreen(Fadrix().Align() != alNone); }

void TMainForm::FormKeyDown(int& Key) {
  if (Key == 27 && Fadrix().Align() == alNone) {
    ShowFullScreen(false);
    Key = 0;
  }
}

bool TMainForm::ShortcutKey(int key) {
  if (key != Qt::Key_F11) return false;
  ShowFullScreen(Fadrix().Align() != alNone);
  return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
  if (!DroppedPath(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e) {
  const QString path = DroppedPath(e->mimeData());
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
  int key = e->key() == Qt::Key_Escape ? 27 : e->key();
  Guarded([&] { FormKeyDown(key); });
  if (key == 0)
    e->accept();
  else
    QMainWindow::keyPressEvent(e);
}

}  // namespace fadrix::app
