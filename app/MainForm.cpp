#include "app/MainForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <chrono>
#include <vector>

#include "app/ErrorReport.h"
#include "app/FadrixWindow.h"
#include "app/Installation.h"
#include "app/Picture.h"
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

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("相册特效"));
  setFont(FormFont(14));
  InstallPictureLoader();
  BuildLayout();
  ApplyControlSettings();
  BindHandlers();
  resize(S(911), S(683));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    move(r.center() - rect().center());
  }
  Guarded([&] { FormCreate(arguments); });
}

TMainForm::~TMainForm() {
  Timer->stop();
  if (Fadrix().Align() == alNone) ShowFullScreen(false);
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
  Button1 = new QPushButton(QStringLiteral("选择图片文件夹"), GroupBox1);
  Button1->setFont(FormFont(13, true));
  g1->addWidget(Button1);
  panelLayout->addWidget(GroupBox1);

  PageControl = new QTabWidget(Panel1);
  panelLayout->addWidget(PageControl, 1);

  // Page 1: the effect and the progress control.
  TabSheet1 = new QWidget;
  auto* p1 = new QVBoxLayout(TabSheet1);
  auto* styleRow = new QHBoxLayout;
  lblStyle = new QLabel(QStringLiteral("特效:"), TabSheet1);
  lblStyleNo = new QLabel(QStringLiteral("[ #0 ]"), TabSheet1);
  lblStyleNo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  styleRow->addWidget(lblStyle);
  styleRow->addStretch(1);
  styleRow->addWidget(lblStyleNo);
  p1->addLayout(styleRow);
  cbStyle = new QComboBox(TabSheet1);
  cbStyle->setMaxVisibleItems(20);
  lblStyle->setBuddy(cbStyle);
  p1->addWidget(cbStyle);

  rgStyleControl = new QGroupBox(QStringLiteral("特效切换"), TabSheet1);
  rgStyleControlItems = new QButtonGroup(rgStyleControl);
  auto* rg = new QHBoxLayout(rgStyleControl);
  const char* const switching[] = {"顺序", "随机", "固定"};
  for (int i = 0; i < 3; ++i) {
    auto* rb = new QRadioButton(QString::fromUtf8(switching[i]), rgStyleControl);
    rgStyleControlItems->addButton(rb, i);
    rg->addWidget(rb);
  }
  rgStyleControlItems->button(0)->setChecked(true);
  p1->addWidget(rgStyleControl);

  gbProgressControl = new QGroupBox(QStringLiteral("过程控制"), TabSheet1);
  auto* pc = new QVBoxLayout(gbProgressControl);
  // Both start unchecked: FormCreate checks the one the control's mode gives.
  auto* modeGroup = new QButtonGroup(gbProgressControl);
  modeGroup->setExclusive(false);
  rbProgressAuto = new QRadioButton(QStringLiteral("自动"), gbProgressControl);
  rbProgressManual = new QRadioButton(QStringLiteral("手动"), gbProgressControl);
  rbProgressAuto->setAutoExclusive(false);
  rbProgressManual->setAutoExclusive(false);
  pc->addWidget(rbProgressAuto);
  auto* timing = new QFormLayout;
  timing->setContentsMargins(S(20), 0, 0, 0);
  lblProgressStep = new QLabel(QStringLiteral("步骤 (%):"), gbProgressControl);
  edtProgressStep = new QSpinBox(gbProgressControl);
  edtProgressStep->setRange(1, 25);
  edtProgressStep->setSingleStep(1);
  edtProgressStep->setValue(1);
  lblProgressStep->setBuddy(edtProgressStep);
  timing->addRow(lblProgressStep, edtProgressStep);
  lblProgressDelay = new QLabel(QStringLiteral("间隔 (ms):"), gbProgressControl);
  edtProgressDelay = new QSpinBox(gbProgressControl);
  edtProgressDelay->setRange(5, 1000);
  edtProgressDelay->setSingleStep(5);
  edtProgressDelay->setValue(5);
  lblProgressDelay->setBuddy(edtProgressDelay);
  timing->addRow(lblProgressDelay, edtProgressDelay);
  pc->addLayout(timing);
  ckExactTiming = new QCheckBox(QStringLiteral("保持准确定时"), gbProgressControl);
  ckThreaded = new QCheckBox(QStringLiteral("使用独立线程"), gbProgressControl);
  auto* checks = new QVBoxLayout;
  checks->setContentsMargins(S(20), 0, 0, 0);
  checks->addWidget(ckExactTiming);
  checks->addWidget(ckThreaded);
  pc->addLayout(checks);
  pc->addWidget(rbProgressManual);
  tbProgress = new QSlider(Qt::Horizontal, gbProgressControl);
  tbProgress->setRange(0, 100);
  tbProgress->setPageStep(5);
  tbProgress->setTickInterval(10);
  tbProgress->setTickPosition(QSlider::TicksBelow);
  pc->addWidget(tbProgress);
  p1->addWidget(gbProgressControl);
  p1->addStretch(1);
  PageControl->addTab(TabSheet1, QStringLiteral("特效选择"));

  // Page 2: placement, background and frame.
  TabSheet2 = new QWidget;
  auto* p2 = new QVBoxLayout(TabSheet2);
  gbImagePlacement = new QGroupBox(QStringLiteral(" 图片位置"), TabSheet2);
  auto* ip = new QVBoxLayout(gbImagePlacement);
  ckCenter = new QCheckBox(QStringLiteral("居中"), gbImagePlacement);
  ckStretch = new QCheckBox(QStringLiteral("拉伸/收缩"), gbImagePlacement);
  ckProportional = new QCheckBox(QStringLiteral("保持长宽比"), gbImagePlacement);
  ip->addWidget(ckCenter);
  ip->addWidget(ckStretch);
  ip->addWidget(ckProportional);
  p2->addWidget(gbImagePlacement);
  gbBackground = new QGroupBox(QStringLiteral("背景"), TabSheet2);
  auto* bg = new QGridLayout(gbBackground);
  lblBackgroundMode = new QLabel(QStringLiteral("方式:"), gbBackground);
  cbBackgroundMode = new QComboBox(gbBackground);
  for (const char* item : {"无", "瓦片", "拉伸", "居中"}) cbBackgroundMode->addItem(QString::fromUtf8(item));
  lblBackgroundMode->setBuddy(cbBackgroundMode);
  btnChangeBackground = new QPushButton(QStringLiteral("修改背景..."), gbBackground);
  bg->addWidget(lblBackgroundMode, 0, 0);
  bg->addWidget(cbBackgroundMode, 0, 1);
  bg->addWidget(btnChangeBackground, 1, 0, 1, 2);
  p2->addWidget(gbBackground);
  gbFrame = new QGroupBox(QStringLiteral("边框"), TabSheet2);
  auto* fr = new QGridLayout(gbFrame);
  lblFrameWidth = new QLabel(QStringLiteral("宽度:"), gbFrame);
  edtFrameWidth = new QSpinBox(gbFrame);
  edtFrameWidth->setRange(0, 10);
  edtFrameWidth->setValue(1);
  btnChangeFrameColor = new QPushButton(QStringLiteral("修改颜色..."), gbFrame);
  fr->addWidget(lblFrameWidth, 0, 0);
  fr->addWidget(edtFrameWidth, 0, 1);
  fr->addWidget(btnChangeFrameColor, 1, 0, 1, 2);
  p2->addWidget(gbFrame);
  p2->addStretch(1);
  PageControl->addTab(TabSheet2, QStringLiteral("布局"));

  // Page 3: pictures and the display interval.
  TabSheet3 = new QWidget;
  auto* p3 = new QVBoxLayout(TabSheet3);
  btnChangePath = new QPushButton(QStringLiteral("选择图片文件夹..."), TabSheet3);
  p3->addWidget(btnChangePath);
  ckOverDraw = new QCheckBox(QStringLiteral("Over Draw Images (same size only)"), TabSheet3);
  p3->addWidget(ckOverDraw);
  auto* intervalRow = new QHBoxLayout;
  lblDisplayInterval = new QLabel(QStringLiteral("展示间隔:"), TabSheet3);
  lblDisplayIntervalValue = new QLabel(QStringLiteral("[ 1.0 秒 ]"), TabSheet3);
  lblDisplayIntervalValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  intervalRow->addWidget(lblDisplayInterval);
  intervalRow->addStretch(1);
  intervalRow->addWidget(lblDisplayIntervalValue);
  p3->addLayout(intervalRow);
  tbDisplayInterval = new QSlider(Qt::Horizontal, TabSheet3);
  tbDisplayInterval->setRange(500, 9500);
  tbDisplayInterval->setSingleStep(500);
  tbDisplayInterval->setPageStep(500);
  tbDisplayInterval->setTickInterval(500);
  tbDisplayInterval->setTickPosition(QSlider::TicksBelow);
  tbDisplayInterval->setValue(1000);
  p3->addWidget(tbDisplayInterval);
  p3->addStretch(1);
  PageControl->addTab(TabSheet3, QStringLiteral("图片"));

  // Page 4: acknowledgements.
  TabSheet4 = new QWidget;
  auto* p4 = new QVBoxLayout(TabSheet4);
  Label1 = new QLabel(QStringLiteral("Fadrix 相册特效\n\n"
                                     "176 transition effects, drawn frame by frame.\n\n"
                                     "Pictures decoded by Qt, libjpeg-turbo,\nlibwmf and libemf2svg."),
                      TabSheet4);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  p4->addWidget(Label1);
  p4->addStretch(1);
  PageControl->addTab(TabSheet4, QStringLiteral("鸣谢"));
  PageControl->setCurrentIndex(0);

  // The picture fills the rest of the window.
  FFadrixWindow = new TFadrixWindow(central);
  FFadrixWindow->setObjectName(QStringLiteral("Fadrix"));
  FClientLayout->addWidget(FFadrixWindow, 1);

  auto* bar = statusBar();
  const int widths[4] = {150, 150, 100, 50};
  for (int i = 0; i < 4; ++i) {
    FStatusPanels[i] = new QLabel(bar);
    FStatusPanels[i]->setFrameShape(QFrame::Panel);
    FStatusPanels[i]->setFrameShadow(QFrame::Sunken);
    if (i < 3) {
      FStatusPanels[i]->setFixedWidth(S(widths[i]));
    } else {
      // The last panel takes the rest of the bar, cutting a long folder name.
      FStatusPanels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      FStatusPanels[i]->setMinimumWidth(S(widths[i]));
    }
    bar->addWidget(FStatusPanels[i], i == 3 ? 1 : 0);
  }
  FStatusPanels[2]->setAlignment(Qt::AlignCenter);
  // Pictures left out of the show; shares the rest of the bar while shown.
  FSkipped = new QLabel(bar);
  FSkipped->setStyleSheet(QStringLiteral("color: #b00000"));
  FSkipped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FSkipped->hide();
  bar->addWidget(FSkipped, 1);

  Timer = new QTimer(this);
  Timer->setInterval(1000);
  Timer->setTimerType(Qt::PreciseTimer);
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
  FFadrixWindow->OnKeyDown = [this](int& key) { FormKeyDown(key); };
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
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate(const QStringList& arguments) {
  SetRandSeed(ClockSeed());
  TFadrix& f = Fadrix();
  std::vector<std::string> names;
  f.GetStyleNames(names);
  for (const std::string& name : names) cbStyle->addItem(FromUtf8(name));

  // Show the control's settings; the changed boxes raise their handlers,
  // which write the same values back (and apply the progress mode).
  cbStyle->setCurrentIndex(f.Style() - 1);
  rbProgressAuto->setChecked(!f.Manual());
  rbProgressManual->setChecked(f.Manual());
  edtProgressStep->setValue(f.Step());
  edtProgressDelay->setValue(f.Delay());
  ckExactTiming->setChecked(f.ExactTiming());
  ckThreaded->setChecked(f.Threaded());
  tbProgress->setValue(f.Progress());
  ckOverDraw->setChecked(f.OverDraw());
  ckCenter->setChecked(f.Center());
  ckStretch->setChecked(f.Stretch());
  ckProportional->setChecked(f.Proportional());
  cbBackgroundMode->setCurrentIndex(int(f.BgMode()));
  edtFrameWidth->setValue(f.FrameWidth());
  tbDisplayInterval->setValue(Timer->interval());
  tbProgress->setRange(0, 100);
  tbProgress->setTickInterval(10);

  if (!arguments.isEmpty())
    OpenFolder(arguments.first());
  else
    OpenFolder(DefaultPhotosFolder(QCoreApplication::applicationDirPath()));
  UpdateTimer();
}

// ---------------------------------------------------------------- the show

QString TMainForm::StatusText(int panel) const { return FStatusPanels[panel]->text(); }
QString TMainForm::SkippedText() const { return FSkipped->text(); }

void TMainForm::OpenFolder(const QString& NewFolder) {
  if (NewFolder == FFolder) return;
  QDir dir(NewFolder);
  if (NewFolder.isEmpty() || !dir.exists())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": it does not exist.").arg(NewFolder).toStdString());
  if (!dir.isReadable())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": access denied.").arg(NewFolder).toStdString());
  // Hidden files and anything but plain files stay out; letter case is
  // ignored in the patterns and in the order.
  QStringList names = dir.entryList(PictureNameFilters(), QDir::Files | QDir::NoDotAndDotDot,
                                    QDir::Name | QDir::IgnoreCase);
  names.removeIf([&](const QString& name) { return FUnreadable.contains(dir.filePath(name)); });
  if (names.isEmpty()) {
    ShowWarning(FolderWarning(NewFolder));
    return;
  }
  FFileNames = names;
  FFolder = NewFolder.endsWith(QLatin1Char('/')) ? NewFolder.chopped(1) : NewFolder;
  FStatusPanels[2]->setText(QString::number(names.size()) + QStringLiteral(" Image(s)"));
  FStatusPanels[3]->setText(QStringLiteral("Folder: ") + NewFolder);
  FStatusPanels[3]->setToolTip(NewFolder);
  FSkipped->clear();
  FSkipped->hide();
  PrepareNextPicture();
}

void TMainForm::ReportSkipped(const QString& name, const QString& reason) {
  const QString text = QStringLiteral("Cannot show %1: %2").arg(name, reason);
  FSkipped->setText(text);
  FSkipped->setToolTip(text);
  FSkipped->show();
}

void TMainForm::PrepareNextPicture() {
  FNextName.clear();
  bool skipped = false;
  while (!FFileNames.isEmpty()) {
    int i = Random(int(FFileNames.size()));
    if (FFileNames.size() >= 2)
      while (FFileNames[i] == FCurrentName) i = Random(int(FFileNames.size()));
    FNextName = FFileNames[i];
    const QString path = FFolder + QLatin1Char('/') + FNextName;
    try {
      Fadrix().Picture().LoadFromFile(path.toStdString());
      break;
    } catch (const std::exception& e) {
      // This picture is left out for the rest of the run; the show goes on
      // with another.
      QString reason = QString::fromUtf8(e.what());
      if (reason.startsWith(path + QStringLiteral(": "))) reason = reason.mid(path.size() + 2);
      ReportSkipped(FNextName, reason);
      FUnreadable.insert(path);
      FFileNames.removeAt(i);
      FNextName.clear();
      skipped = true;
    }
  }
  FStatusPanels[1]->setText(QStringLiteral("Next: ") + FNextName);
  if (skipped && FFileNames.isEmpty()) {
    UpdateTimer();
    ShowWarning(FolderWarning(FFolder));
  }
}

void TMainForm::ShowNextPicture() {
  Timer->stop();
  if (FFileNames.isEmpty()) return;
  TFadrix& f = Fadrix();
  if (f.Busy()) f.Stop();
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
  FCurrentName = FNextName;
  FStatusPanels[0]->setText(QStringLiteral("Showing: ") + FCurrentName);
  f.Execute();
}

void TMainForm::UpdateTimer() {
  const bool run = !Fadrix().Busy() && rbProgressAuto->isChecked() && !FFileNames.isEmpty();
  if (!run)
    Timer->stop();
  else if (!Timer->isActive())
    Timer->start();
}

void TMainForm::TimerTimer() { ShowNextPicture(); }

void TMainForm::FadrixStart() {
  UpdateTimer();
  PrepareNextPicture();
}

void TMainForm::FadrixStop() { UpdateTimer(); }

void TMainForm::FadrixProgress() { tbProgress->setValue(Fadrix().Progress()); }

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
void TMainForm::ckCenterClick() { Fadrix().SetCenter(ckCenter->isChecked()); }
void TMainForm::ckStretchClick() { Fadrix().SetStretch(ckStretch->isChecked()); }
void TMainForm::ckProportionalClick() { Fadrix().SetProportional(ckProportional->isChecked()); }

void TMainForm::tbProgressChange() {
  TFadrix& f = Fadrix();
  if (f.Manual()) f.SetProgress(std::uint8_t(tbProgress->value()));
}

void TMainForm::tbDisplayIntervalChange() {
  Timer->setInterval(tbDisplayInterval->value());
  lblDisplayIntervalValue->setText(
      QStringLiteral("[ %1 Seconds ]").arg(QLocale().toString(Timer->interval() / 1000.0, 'f', 1)));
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
  Fadrix().BgPicture().LoadFromFile(dialog.selectedFiles().first().toStdString());
}

void TMainForm::edtFrameWidthChange() { Fadrix().SetFrameWidth(edtFrameWidth->value()); }

void TMainForm::btnChangeFrameColorClick() {
  const QColor c = QColorDialog::getColor(ToQColor(Fadrix().FrameColor()), this);
  if (c.isValid()) Fadrix().SetFrameColor(RGB(c.red(), c.green(), c.blue()));
}

void TMainForm::btnChangePathClick() {
  const QString start = QDir(FFolder).exists() ? FFolder : QString();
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

void TMainForm::keyPressEvent(QKeyEvent* e) {
  int key = e->key() == Qt::Key_Escape ? 27 : e->key();
  Guarded([&] { FormKeyDown(key); });
  if (key == 0)
    e->accept();
  else
    QMainWindow::keyPressEvent(e);
}

}  // namespace fadrix::app
