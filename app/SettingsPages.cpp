#include "app/SettingsPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "effects/Effect.h"

namespace fadrix::app {

namespace {

// Layout numbers below are pixels at 120 dpi.
int S(int v) { return ScaleToScreen(v); }

// A caption on the left and a value label on the right, in one row.
QHBoxLayout* CaptionRow(QLabel* caption, QLabel* value) {
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addStretch(1);
  row->addWidget(value);
  return row;
}

QSpinBox* SpinBox(QWidget* parent, int min, int max, int step, int value) {
  auto* box = new QSpinBox(parent);
  box->setRange(min, max);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

// A group box with a labelled input in the first row and a button across
// the second; the group takes the three widgets over.
QGroupBox* InputGroup(const QString& title, QWidget* page, QLabel* label, QWidget* input, QPushButton* button) {
  auto* group = new QGroupBox(title, page);
  auto* grid = new QGridLayout(group);
  grid->addWidget(label, 0, 0);
  grid->addWidget(input, 0, 1);
  grid->addWidget(button, 1, 0, 1, 2);
  return group;
}

// A horizontal track bar with its ticks below.
QSlider* TrackBar(QWidget* parent, int min, int max, int lineStep, int pageStep, int tickInterval) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setRange(min, max);
  bar->setSingleStep(lineStep);
  bar->setPageStep(pageStep);
  bar->setTickInterval(tickInterval);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}

// Page Up and Page Down move a track bar by `step` from the keyboard, while
// its own page step stays what a click beside the handle moves it by.
class TKeyPageStep : public QObject {
 public:
  TKeyPageStep(QSlider* bar, int step) : QObject(bar), FStep(step) { bar->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown) return false;
    auto* bar = static_cast<QSlider*>(watched);
    bar->setValue(bar->value() + (key == Qt::Key_PageUp ? FStep : -FStep));
    return true;
  }

 private:
  int FStep;
};

QString Tr(const char* chinese) { return QCoreApplication::translate("fadrix::app::TMainForm", chinese); }

// The page's controls sit at its top.
void AddPage(TMainForm& form, QWidget* page, QVBoxLayout* layout, const QString& caption) {
  layout->addStretch(1);
  form.PageControl->addTab(page, caption);
}

}  // namespace

void BuildEffectPage(TMainForm& form) {
  auto* page = form.TabSheet1 = new QWidget;
  auto* p1 = new QVBoxLayout(page);
  form.lblStyle = new QLabel(QStringLiteral("特效:"), page);
  form.lblStyleNo = new QLabel(QStringLiteral("[ #0 ]"), page);
  p1->addLayout(CaptionRow(form.lblStyle, form.lblStyleNo));
  form.cbStyle = new QComboBox(page);
  form.cbStyle->setMaxVisibleItems(20);
  form.lblStyle->setBuddy(form.cbStyle);
  form.btnStyleGallery = new QPushButton(Tr("预览全部..."), page);
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(form.cbStyle, 1);
  styleRow->addWidget(form.btnStyleGallery);
  p1->addLayout(styleRow);

  auto* styleControl = form.rgStyleControl = new QGroupBox(QStringLiteral("特效切换"), page);
  form.rgStyleControlItems = new QButtonGroup(styleControl);
  auto* rg = new QHBoxLayout(styleControl);
  const char* const switching[] = {"顺序", "随机", "固定"};
  for (int i = 0; i < 3; ++i) {
    auto* rb = new QRadioButton(QString::fromUtf8(switching[i]), styleControl);
    form.rgStyleControlItems->addButton(rb, i);
    rg->addWidget(rb);
  }
  form.rgStyleControlItems->button(0)->setChecked(true);
  p1->addWidget(styleControl);

  auto* box = form.gbProgressControl = new QGroupBox(QStringLiteral("过程控制"), page);
  auto* pc = new QVBoxLayout(box);
  // Both start unchecked: the form checks the one the control's mode gives.
  // They exclude each other through the form's handlers.
  form.rbProgressAuto = new QRadioButton(QStringLiteral("自动"), box);
  form.rbProgressManual = new QRadioButton(QStringLiteral("手动"), box);
  form.rbProgressAuto->setAutoExclusive(false);
  form.rbProgressManual->setAutoExclusive(false);
  pc->addWidget(form.rbProgressAuto);
  auto* timing = new QFormLayout;
  timing->setContentsMargins(S(20), 0, 0, 0);
  form.lblProgressStep = new QLabel(QStringLiteral("步骤 (%):"), box);
  form.edtProgressStep = SpinBox(box, 1, 25, 1, 1);
  form.lblProgressStep->setBuddy(form.edtProgressStep);
  timing->addRow(form.lblProgressStep, form.edtProgressStep);
  form.lblProgressDelay = new QLabel(QStringLiteral("间隔 (ms):"), box);
  form.edtProgressDelay = SpinBox(box, 5, 1000, 5, 5);
  form.lblProgressDelay->setBuddy(form.edtProgressDelay);
  timing->addRow(form.lblProgressDelay, form.edtProgressDelay);
  pc->addLayout(timing);
  form.ckExactTiming = new QCheckBox(QStringLiteral("保持准确定时"), box);
  form.ckThreaded = new QCheckBox(QStringLiteral("使用独立线程"), box);
  auto* checks = new QVBoxLayout;
  checks->setContentsMargins(S(20), 0, 0, 0);
  checks->addWidget(form.ckExactTiming);
  checks->addWidget(form.ckThreaded);
  pc->addLayout(checks);
  pc->addWidget(form.rbProgressManual);
  form.tbProgress = TrackBar(box, 0, 100, 1, 5, 10);
  new TKeyPageStep(form.tbProgress, 10);
  form.lblProgressValue = new QLabel(QStringLiteral("0 %"), box);
  form.lblProgressValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form.lblProgressValue->setMinimumWidth(form.lblProgressValue->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(form.tbProgress, 1);
  progressRow->addWidget(form.lblProgressValue);
  pc->addLayout(progressRow);
  p1->addWidget(box);
  AddPage(form, page, p1, QStringLiteral("特效选择"));
}

void BuildLayoutPage(TMainForm& form) {
  auto* page = form.TabSheet2 = new QWidget;
  auto* p2 = new QVBoxLayout(page);
  auto* placement = form.gbImagePlacement = new QGroupBox(QStringLiteral(" 图片位置"), page);
  auto* ip = new QVBoxLayout(placement);
  form.ckCenter = new QCheckBox(QStringLiteral("居中"), placement);
  form.ckStretch = new QCheckBox(QStringLiteral("拉伸/收缩"), placement);
  form.ckProportional = new QCheckBox(QStringLiteral("保持长宽比"), placement);
  ip->addWidget(form.ckCenter);
  ip->addWidget(form.ckStretch);
  ip->addWidget(form.ckProportional);
  p2->addWidget(placement);

  form.lblBackgroundMode = new QLabel(QStringLiteral("方式:"));
  form.cbBackgroundMode = new QComboBox;
  for (const char* item : {"无", "瓦片", "拉伸", "居中"}) form.cbBackgroundMode->addItem(QString::fromUtf8(item));
  form.lblBackgroundMode->setBuddy(form.cbBackgroundMode);
  form.btnChangeBackground = new QPushButton(QStringLiteral("修改背景..."));
  form.gbBackground = InputGroup(QStringLiteral("背景"), page, form.lblBackgroundMode, form.cbBackgroundMode,
                                 form.btnChangeBackground);
  p2->addWidget(form.gbBackground);

  form.lblFrameWidth = new QLabel(QStringLiteral("宽度:"));
  form.edtFrameWidth = SpinBox(nullptr, 0, 10, 1, 1);
  form.btnChangeFrameColor = new QPushButton(QStringLiteral("修改颜色..."));
  form.gbFrame = InputGroup(QStringLiteral("边框"), page, form.lblFrameWidth, form.edtFrameWidth,
                            form.btnChangeFrameColor);
  p2->addWidget(form.gbFrame);
  AddPage(form, page, p2, QStringLiteral("布局"));
}

void BuildPicturesPage(TMainForm& form) {
  auto* page = form.TabSheet3 = new QWidget;
  auto* p3 = new QVBoxLayout(page);
  form.btnChangePath = new QPushButton(QStringLiteral("选择图片文件夹..."), page);
  p3->addWidget(form.btnChangePath);
  form.ckOverDraw = new QCheckBox(QStringLiteral("Over Draw Images (same size only)"), page);
  p3->addWidget(form.ckOverDraw);
  // Off by default: transitions then run between the pictures' own sizes.
  form.ckComposeAtDisplaySize = new QCheckBox(QStringLiteral("按显示尺寸合成"), page);
  p3->addWidget(form.ckComposeAtDisplaySize);
  form.lblDisplayInterval = new QLabel(QStringLiteral("展示间隔:"), page);
  form.lblDisplayIntervalValue = new QLabel(QStringLiteral("[ 1.0 秒 ]"), page);
  p3->addLayout(CaptionRow(form.lblDisplayInterval, form.lblDisplayIntervalValue));
  form.tbDisplayInterval = TrackBar(page, 500, 9500, 500, 500, 500);
  form.tbDisplayInterval->setValue(1000);
  p3->addWidget(form.tbDisplayInterval);
  AddPage(form, page, p3, QStringLiteral("图片"));
}

void BuildCreditsPage(TMainForm& form) {
  auto* page = form.TabSheet4 = new QWidget;
  auto* p4 = new QVBoxLayout(page);
  form.Label1 = new QLabel(QStringLiteral("Fadrix 相册特效\n\n"
                                          "%1 transition effects, drawn frame by frame.\n\n"
                                          "Pictures decoded by Qt, libjpeg-turbo,\nlibwmf and libemf2svg.")
                               .arg(EffectCount),
                           page);
  form.Label1->setWordWrap(true);
  form.Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  p4->addWidget(form.Label1);
  AddPage(form, page, p4, QStringLiteral("鸣谢"));
}

}  // namespace fadrix::app
