/*
 * Builds the labels of a status bar once and afterwards changes just their text, tooltips and
 * visibility. The constructor creates each label as a child of the bar and adds it from left to
 * right, which fixes the order on screen. Skipped pictures and general notes share one label, so a
 * newer message replaces the older one until ClearSkipped hides it. The getters read straight from
 * the labels, which hold the only copy of each text.
 */
#include "app/StatusPanels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include "app/MainForm.h"

namespace fadrix::app {

TStatusPanels::TStatusPanels(QStatusBar& bar) {
  const int widths[4] = {150, 150, 100, 50};
  for (int i = 0; i < 4; ++i) {
    FPanels[i] = new QLabel(&bar);
    FPanels[i]->setFrameShape(QFrame::Panel);
    FPanels[i]->setFrameShadow(QFrame::Sunken);
    if (i < 3) {
      FPanels[i]->setFixedWidth(ScaleToScreen(widths[i]));
    } else {
      // The last panel takes the rest of the bar, cutting a long folder name.
      FPanels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      // The Ignored policy drops the text's own width from the layout, so this minimum is what
      // keeps the folder panel from being squeezed away.
      FPanels[i]->setMinimumWidth(ScaleToScreen(widths[i]));
    }
    bar.addWidget(FPanels[i], i == 3 ? 1 : 0);
  }
  FPanels[2]->setAlignment(Qt::AlignCenter);
  // Shares the rest of the bar while shown.
  FSkipped = new QLabel(&bar);
  FSkipped->setStyleSheet(QStringLiteral("color: #b00000"));
  FSkipped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FSkipped->hide();
  bar.addWidget(FSkipped, 1);
  FPaused = new QLabel(QCoreApplication::translate("fadrix::app::TMainForm", "已暂停"), &bar);
  FPaused->setFrameShape(QFrame::Panel);
  FPaused->setFrameShadow(QFrame::Sunken);
  FPaused->setStyleSheet(QStringLiteral("font-weight: bold"));
  FPaused->hide();
  bar.addWidget(FPaused);
  FAside = new QLabel(&bar);
  FAside->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FAside->hide();
  bar.addWidget(FAside, 1);
}

void TStatusPanels::ShowPaused(bool paused) { FPaused->setVisible(paused); }

void TStatusPanels::ShowAside(const QString& text) {
  FAside->setText(text);
  FAside->setToolTip(text);
  FAside->setVisible(!text.isEmpty());
}

// isHidden asks for the label's own flag, so the answer holds even while the window around it is
// not shown.
QString TStatusPanels::PausedText() const { return FPaused->isHidden() ? QString() : FPaused->text(); }
QString TStatusPanels::AsideText() const { return FAside->text(); }

void TStatusPanels::ShowCurrent(const QString& name) { FPanels[0]->setText(QStringLiteral("Showing: ") + name); }
void TStatusPanels::ShowNext(const QString& name) { FPanels[1]->setText(QStringLiteral("Next: ") + name); }
void TStatusPanels::ShowCount(qsizetype count) {
  FPanels[2]->setText(QString::number(count) + QStringLiteral(" Image(s)"));
}
void TStatusPanels::ShowFolder(const QString& folder) {
  FPanels[3]->setText(QStringLiteral("Folder: ") + folder);
  FPanels[3]->setToolTip(folder);
}

void TStatusPanels::ShowSkipped(const QString& name, const QString& reason) {
  // Both values go into one arg call, so a "%2" inside a file name is not taken for a place to
  // fill.
  ShowNote(QStringLiteral("Cannot show %1: %2").arg(name, reason));
}

void TStatusPanels::ShowNote(const QString& text) {
  FSkipped->setText(text);
  FSkipped->setToolTip(text);
  FSkipped->show();
}

void TStatusPanels::ClearSkipped() {
  FSkipped->clear();
  FSkipped->hide();
}

// No range check: panel must be 0 to 3.
QString TStatusPanels::Text(int panel) const { return FPanels[panel]->text(); }
QString TStatusPanels::SkippedText() const { return FSkipped->text(); }

}  // namespace fadrix::app
