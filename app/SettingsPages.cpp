/*
 * Four builders assemble the settings panel's tabs from small shared helpers for caption rows,
 * spin boxes, track bars and two-row groups. Each builder starts with a page that has no parent,
 * fills a vertical layout from top to bottom and ends in AddPage, which hands the page to the
 * form's tab widget. PageControl must therefore exist before the first call, and the order of the
 * calls is the order of the tabs. Start values are set with no signal connected here, so keeping
 * paired widgets in agreement, such as the interval's label, track bar and input, is up to the
 * numbers in the builder.
 */
#include "app/SettingsPages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/MainForm.h"
#include "app/Options.h"
#include "app/PanZoom.h"
#include "effects/Effect.h"

namespace fadrix::app {

namespace {

// Layout numbers below are pixels at 120 dpi.
int S(int v) { return ScaleToScreen(v); }

// A caption on the left and a value label on the right, in one row.
QHBoxLayout* CaptionRow(QLabel* caption, QLabel* value) {
  // The row is returned without a parent, so the caller must add it to a page's layout, which then
  // owns it. The stretch between the two labels pushes the value to the right edge.
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* row = new QHBoxLayout;
  row->addWidget(caption);
  row->addStretch(1);
  row->addWidget(value);
  return row;
}

// A null parent is allowed when a layout takes the box over afterwards, as happens with the frame
// width.
QSpinBox* SpinBox(QWidget* parent, int min, int max, int step, int value) {
  auto* box = new QSpinBox(parent);
  // The range goes first because a new QSpinBox allows 0 to 99 and clamps what it is given: a
  // value of 500 set before the range would become 99.
  box->setRange(min, max);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

// A group box with a labelled input in the first row and a button across
// the second; the group takes the three widgets over.
QGroupBox* InputGroup(const QString& title, QWidget* page, QLabel* label, QWidget* input, QPushButton* button) {
  // The grid is installed on the group at once, so each addWidget below also makes the group the
  // widget's parent.
  auto* group = new QGroupBox(title, page);
  auto* grid = new QGridLayout(group);
  grid->addWidget(label, 0, 0);
  grid->addWidget(input, 0, 1);
  // The button spans both columns. Rows 0 and 1 are now taken, so a caller that adds to this grid
  // has to start at row 2.
  grid->addWidget(button, 1, 0, 1, 2);
  return group;
}

// A horizontal track bar with its ticks below.
QSlider* TrackBar(QWidget* parent, int min, int max, int lineStep, int pageStep, int tickInterval) {
  // A new slider stands at 0 and setRange clamps that, so a bar whose minimum is above 0 rests at
  // the minimum until the caller sets a value.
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
  // The bar is the parent, so the filter lives as long as the bar and the caller need not keep the
  // pointer.
  TKeyPageStep(QSlider* bar, int step) : QObject(bar), FStep(step) { bar->installEventFilter(this); }

 protected:
  // Returning true keeps the key from the slider, which would otherwise add its own page step to
  // this one. The cast to QSlider holds because the constructor installs the filter on its bar and
  // nowhere else. setValue clamps at the ends: with a step of 10 and a range up to 100, Page Up at
  // 95 asks for 105 and gives 100.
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

// The page's controls sit at its top.
void AddPage(TMainForm& form, QWidget* page, QVBoxLayout* layout, const QString& caption) {
  // The stretch takes up the spare height, so this call has to come last: a widget added to the
  // layout later would land below the gap. addTab makes the tab widget the owner of the page.
  layout->addStretch(1);
  form.PageControl->addTab(page, caption);
}

}  // namespace

// Dividing by 1000.0 keeps the fraction: 1500 gives 1.5, where a division of integers would give
// 1. The number is formatted before it goes into the translated text, so a locale with a decimal
// comma shows 1,5.
QString DisplayIntervalText(int ms) {
  return TMainForm::tr("[ %1 秒 ]").arg(QLocale().toString(ms / 1000.0, 'f', 1));
}

// The effect list gets its widget here but no items, and the number label starts at #0, the number
// that stands for no effect chosen.
void BuildEffectPage(TMainForm& form) {
  auto* page = form.TabSheet1 = new QWidget;
  auto* p1 = new QVBoxLayout(page);
  form.lblStyle = new QLabel(TMainForm::tr("特效:"), page);
  form.lblStyleNo = new QLabel(QStringLiteral("[ #0 ]"), page);
  p1->addLayout(CaptionRow(form.lblStyle, form.lblStyleNo));
  form.cbStyle = new QComboBox(page);
  form.cbStyle->setMaxVisibleItems(20);
  form.lblStyle->setBuddy(form.cbStyle);
  form.btnStyleGallery = new QPushButton(TMainForm::tr("预览全部..."), page);
  auto* styleRow = new QHBoxLayout;
  // The stretch of 1 gives the list the spare width, while the button keeps its natural size.
  styleRow->addWidget(form.cbStyle, 1);
  styleRow->addWidget(form.btnStyleGallery);
  p1->addLayout(styleRow);

  auto* styleControl = form.rgStyleControl = new QGroupBox(TMainForm::tr("特效切换"), page);
  form.rgStyleControlItems = new QButtonGroup(styleControl);
  auto* rg = new QHBoxLayout(styleControl);
  // The macro only marks the texts for the translation tool; the lookup happens in tr inside the
  // loop. Its context must be the full name of TMainForm, because that is where TMainForm::tr
  // searches.
  const char* const switching[] = {QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "顺序"),
                                   QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "随机"),
                                   QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "固定")};
  for (int i = 0; i < 3; ++i) {
    auto* rb = new QRadioButton(TMainForm::tr(switching[i]), styleControl);
    // The loop index becomes the button's id: 0 in order, 1 random, 2 fixed. Code that reads
    // checkedId depends on this order, so a new choice belongs at the end.
    form.rgStyleControlItems->addButton(rb, i);
    rg->addWidget(rb);
  }
  form.rgStyleControlItems->button(0)->setChecked(true);
  p1->addWidget(styleControl);

  auto* box = form.gbProgressControl = new QGroupBox(TMainForm::tr("过程控制"), page);
  auto* pc = new QVBoxLayout(box);
  // Both start unchecked: the form checks the one the control's mode gives.
  // They exclude each other through the form's handlers.
  form.rbProgressAuto = new QRadioButton(TMainForm::tr("自动"), box);
  form.rbProgressManual = new QRadioButton(TMainForm::tr("手动"), box);
  // Both buttons share a parent, so Qt would otherwise treat them as one exclusive set and refuse
  // to uncheck the checked one from code. With this off, a click on the checked button can also
  // uncheck it, and the handlers have to deal with that.
  form.rbProgressAuto->setAutoExclusive(false);
  form.rbProgressManual->setAutoExclusive(false);
  pc->addWidget(form.rbProgressAuto);
  auto* timing = new QFormLayout;
  // The indent shows the step and delay as details of the automatic mode above them; the check
  // boxes below get the same one.
  timing->setContentsMargins(S(20), 0, 0, 0);
  form.lblProgressStep = new QLabel(TMainForm::tr("步骤 (%):"), box);
  form.edtProgressStep = SpinBox(box, StepRange.Min, StepRange.Max, 1, 1);
  form.lblProgressStep->setBuddy(form.edtProgressStep);
  timing->addRow(form.lblProgressStep, form.edtProgressStep);
  form.lblProgressDelay = new QLabel(TMainForm::tr("间隔 (ms):"), box);
  // From a minimum of 5 the arrows walk 5, 10, 15 and so on, but a typed value may lie between
  // these.
  form.edtProgressDelay = SpinBox(box, DelayRange.Min, DelayRange.Max, 5, 5);
  form.lblProgressDelay->setBuddy(form.edtProgressDelay);
  timing->addRow(form.lblProgressDelay, form.edtProgressDelay);
  pc->addLayout(timing);
  form.ckExactTiming = new QCheckBox(TMainForm::tr("保持准确定时"), box);
  form.ckThreaded = new QCheckBox(TMainForm::tr("使用独立线程"), box);
  auto* checks = new QVBoxLayout;
  checks->setContentsMargins(S(20), 0, 0, 0);
  checks->addWidget(form.ckExactTiming);
  checks->addWidget(form.ckThreaded);
  pc->addLayout(checks);
  pc->addWidget(form.rbProgressManual);
  // Three step sizes meet here: the arrow keys move the bar by 1, a click beside the handle by 5,
  // and the filter on the next line makes Page Up and Page Down move it by 10, which is one tick.
  form.tbProgress = TrackBar(box, 0, 100, 1, 5, 10);
  new TKeyPageStep(form.tbProgress, 10);
  form.lblProgressValue = new QLabel(QStringLiteral("0 %"), box);
  form.lblProgressValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The label is kept as wide as its longest text, so the track bar beside it does not change
  // length while the value runs from 0 % to 100 %.
  form.lblProgressValue->setMinimumWidth(form.lblProgressValue->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(form.tbProgress, 1);
  progressRow->addWidget(form.lblProgressValue);
  pc->addLayout(progressRow);
  p1->addWidget(box);
  AddPage(form, page, p1, TMainForm::tr("特效选择"));
}

void BuildLayoutPage(TMainForm& form) {
  auto* page = form.TabSheet2 = new QWidget;
  auto* p2 = new QVBoxLayout(page);
  auto* placement = form.gbImagePlacement = new QGroupBox(TMainForm::tr(" 图片位置"), page);
  auto* ip = new QVBoxLayout(placement);
  form.ckCenter = new QCheckBox(TMainForm::tr("居中"), placement);
  form.ckStretch = new QCheckBox(TMainForm::tr("拉伸/收缩"), placement);
  form.ckProportional = new QCheckBox(TMainForm::tr("保持长宽比"), placement);
  ip->addWidget(form.ckCenter);
  ip->addWidget(form.ckStretch);
  ip->addWidget(form.ckProportional);
  // An addition of this program, off at start.
  form.ckPanZoom = new QCheckBox(TMainForm::tr("平移缩放"), placement);
  ip->addWidget(form.ckPanZoom);
  form.lblPanZoomStrength = new QLabel(TMainForm::tr("强度:"), placement);
  // The limits and the start value come from TPanZoom itself, so a change of its range reaches the
  // panel without an edit here.
  form.edtPanZoomStrength = SpinBox(placement, TPanZoom::MinStrength, TPanZoom::MaxStrength, 1,
                                    TPanZoom::DefaultStrength);
  form.lblPanZoomStrength->setBuddy(form.edtPanZoomStrength);
  auto* strength = new QHBoxLayout;
  strength->setContentsMargins(S(20), 0, 0, 0);
  strength->addWidget(form.lblPanZoomStrength);
  strength->addWidget(form.edtPanZoomStrength, 1);
  ip->addLayout(strength);
  p2->addWidget(placement);

  // These widgets start without a parent. They belong to nobody until InputGroup puts them into
  // its grid, so that call must follow.
  form.lblBackgroundMode = new QLabel(TMainForm::tr("方式:"));
  form.cbBackgroundMode = new QComboBox;
  // The item's index is the mode's number: 0 none, 1 tiles, 2 stretched, 3 centred. The settings
  // file keeps the mode as such a number, so reordering the items would change what a remembered
  // value means.
  for (const char* item : {QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "无"),
                           QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "瓦片"),
                           QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "拉伸"),
                           QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "居中")})
    form.cbBackgroundMode->addItem(TMainForm::tr(item));
  form.lblBackgroundMode->setBuddy(form.cbBackgroundMode);
  form.btnChangeBackground = new QPushButton(TMainForm::tr("修改背景..."));
  form.gbBackground = InputGroup(TMainForm::tr("背景"), page, form.lblBackgroundMode, form.cbBackgroundMode,
                                 form.btnChangeBackground);
  // The control's colour, around the picture and in full screen.
  auto* background = static_cast<QGridLayout*>(form.gbBackground->layout());
  // Rows 2 and 3 continue the grid below the two rows InputGroup filled. The cast above relies on
  // InputGroup installing a QGridLayout.
  form.btnChangeBackgroundColor = new QPushButton(TMainForm::tr("修改背景颜色..."), form.gbBackground);
  background->addWidget(form.btnChangeBackgroundColor, 2, 0, 1, 2);
  form.ckFullScreenBlack = new QCheckBox(TMainForm::tr("全屏时使用黑色背景"), form.gbBackground);
  background->addWidget(form.ckFullScreenBlack, 3, 0, 1, 2);
  p2->addWidget(form.gbBackground);

  form.lblFrameWidth = new QLabel(TMainForm::tr("宽度:"));
  form.edtFrameWidth = SpinBox(nullptr, FrameWidthRange.Min, FrameWidthRange.Max, 1, 1);
  form.btnChangeFrameColor = new QPushButton(TMainForm::tr("修改颜色..."));
  form.gbFrame = InputGroup(TMainForm::tr("边框"), page, form.lblFrameWidth, form.edtFrameWidth,
                            form.btnChangeFrameColor);
  p2->addWidget(form.gbFrame);
  AddPage(form, page, p2, TMainForm::tr("布局"));
}

void BuildPicturesPage(TMainForm& form) {
  auto* page = form.TabSheet3 = new QWidget;
  auto* p3 = new QVBoxLayout(page);
  form.btnChangePath = new QPushButton(TMainForm::tr("选择图片文件夹..."), page);
  p3->addWidget(form.btnChangePath);
  form.btnExport = new QPushButton(TMainForm::tr("导出..."), page);
  p3->addWidget(form.btnExport);
  form.ckOverDraw = new QCheckBox(QStringLiteral("Over Draw Images (same size only)"), page);
  p3->addWidget(form.ckOverDraw);
  // Off by default: transitions then run between the pictures' own sizes.
  form.ckComposeAtDisplaySize = new QCheckBox(TMainForm::tr("按显示尺寸合成"), page);
  p3->addWidget(form.ckComposeAtDisplaySize);
  // On at start: only pictures beyond the classic kinds move.
  form.ckPlayAnimations = new QCheckBox(TMainForm::tr("播放动画"), page);
  form.ckPlayAnimations->setChecked(true);
  p3->addWidget(form.ckPlayAnimations);
  form.lblDisplayInterval = new QLabel(TMainForm::tr("展示间隔:"), page);
  // The label, the track bar and the input all start at one second, written as 1000, 1000 and 1.0.
  // Change the three together, or the page opens with values that disagree.
  form.lblDisplayIntervalValue = new QLabel(DisplayIntervalText(1000), page);
  p3->addLayout(CaptionRow(form.lblDisplayInterval, form.lblDisplayIntervalValue));
  form.tbDisplayInterval = TrackBar(page, IntervalSliderRange.Min, IntervalSliderRange.Max, 500, 500, 500);
  form.tbDisplayInterval->setValue(1000);
  // Beside the track bar, for the intervals past its end.
  form.edtDisplayInterval = new QDoubleSpinBox(page);
  // This box counts in seconds while the track bar and the label's function take milliseconds, so
  // values are divided by 1000 on the way in, 500 becoming 0.5, and must be multiplied on the way
  // out.
  form.edtDisplayInterval->setRange(IntervalRange.Min / 1000.0, IntervalRange.Max / 1000.0);
  // One decimal makes 0.1 seconds, or 100 ms, the finest interval that can be typed.
  form.edtDisplayInterval->setDecimals(1);
  form.edtDisplayInterval->setSingleStep(0.5);
  form.edtDisplayInterval->setSuffix(TMainForm::tr(" 秒"));
  form.edtDisplayInterval->setValue(1.0);
  // With tracking off, typing 12 does not report 1 on the way; the value is reported on Enter or
  // when the box loses the focus.
  form.edtDisplayInterval->setKeyboardTracking(false);
  form.lblDisplayInterval->setBuddy(form.edtDisplayInterval);
  auto* interval = new QHBoxLayout;
  interval->addWidget(form.tbDisplayInterval, 1);
  interval->addWidget(form.edtDisplayInterval);
  p3->addLayout(interval);

  // Additions of this program: how the show goes through the pictures.
  form.lblPictureOrder = new QLabel(TMainForm::tr("图片顺序:"), page);
  form.cbPictureOrder = new QComboBox(page);
  // Items in the order of TPictureOrder; the first is the draw at random.
  form.cbPictureOrder->addItems({TMainForm::tr("随机"), TMainForm::tr("洗牌 (每张一次)"), TMainForm::tr("按名称"),
                                 TMainForm::tr("按拍摄日期")});
  form.lblPictureOrder->setBuddy(form.cbPictureOrder);
  auto* order = new QHBoxLayout;
  order->addWidget(form.lblPictureOrder);
  order->addWidget(form.cbPictureOrder, 1);
  p3->addLayout(order);
  form.ckIncludeSubfolders = new QCheckBox(TMainForm::tr("包括子文件夹"), page);
  p3->addWidget(form.ckIncludeSubfolders);
  form.ckKeepAwake = new QCheckBox(TMainForm::tr("放映时保持屏幕常亮"), page);
  form.ckKeepAwake->setChecked(true);
  p3->addWidget(form.ckKeepAwake);

  // The program itself: its language and its remembered settings.
  auto* program = form.gbProgram = new QGroupBox(TMainForm::tr("程序"), page);
  auto* pg = new QGridLayout(program);
  form.lblLanguage = new QLabel(TMainForm::tr("语言:"), program);
  form.cbLanguage = new QComboBox(program);
  // The items stand in the order of TLanguageSetting: 0 system, 1 Chinese, 2 English. The last one
  // carries no translation mark, and tr gives a text back unchanged when it finds no translation.
  for (const char* item : {QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "跟随系统"),
                           QT_TRANSLATE_NOOP("fadrix::app::TMainForm", "中文"), "English"})
    form.cbLanguage->addItem(TMainForm::tr(item));
  form.lblLanguage->setBuddy(form.cbLanguage);
  form.lblLanguageNote = new QLabel(TMainForm::tr("(下次启动时生效)"), program);
  form.btnResetSettings = new QPushButton(TMainForm::tr("恢复默认设置"), program);
  pg->addWidget(form.lblLanguage, 0, 0);
  pg->addWidget(form.cbLanguage, 0, 1);
  pg->addWidget(form.lblLanguageNote, 1, 1);
  pg->addWidget(form.btnResetSettings, 2, 0, 1, 2);
  p3->addWidget(program);
  AddPage(form, page, p3, TMainForm::tr("图片"));
}

void BuildCreditsPage(TMainForm& form) {
  auto* page = form.TabSheet4 = new QWidget;
  auto* p4 = new QVBoxLayout(page);
  // The count is filled in after the translation lookup, so a translated text has to keep the %1.
  form.Label1 = new QLabel(TMainForm::tr("Fadrix 相册特效\n\n"
                                         "%1 种过渡特效,逐帧绘制。\n\n"
                                         "图片由 Qt、libjpeg-turbo、\nlibwmf 和 libemf2svg 解码。")
                               .arg(EffectCount),
                           page);
  // Wrapping lets the label get narrower than its longest line, so a long translation does not
  // force the panel wider.
  form.Label1->setWordWrap(true);
  form.Label1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  p4->addWidget(form.Label1);
  AddPage(form, page, p4, TMainForm::tr("鸣谢"));
}

}  // namespace fadrix::app
