/*
 * Shows a note over the parent widget and takes it away by itself. ShowText sets the text and
 * starts the hold timer, whose timeout starts the fade, whose end hides the label. A new call may
 * come at any stage and begins the cycle again.
 */
#include "app/Overlay.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <algorithm>

namespace fadrix::app {

TOverlay::TOverlay(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setAlignment(Qt::AlignCenter);
  setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 170); color: white; border-radius: 8px; padding: 8px 16px;"));
  FOpacity = new QGraphicsOpacityEffect(this);
  setGraphicsEffect(FOpacity);
  FFade = new QPropertyAnimation(FOpacity, "opacity", this);
  FFade->setDuration(600);
  FFade->setStartValue(1.0);
  FFade->setEndValue(0.0);
  connect(FFade, &QPropertyAnimation::finished, this, &QWidget::hide);
  FHold = new QTimer(this);
  FHold->setSingleShot(true);
  connect(FHold, &QTimer::timeout, FFade, [this] { FFade->start(); });
  hide();
}

void TOverlay::ShowText(const QString& text, int holdMs) {
  // stop() does not emit finished(), so cutting a fade short does not hide the new note.
  FFade->stop();
  FOpacity->setOpacity(1.0);
  setText(text);
  Place();
  show();
  raise();
  FHold->start(holdMs);
}

// Near the top of the picture, centred.
void TOverlay::Place() {
  // Readable from across the room on a large screen, yet small in a window.
  QFont f = font();
  // A parent 1080 pixels high gives 38, one of 300 gives 12. The font is set before adjustSize(),
  // which measures with it.
  f.setPixelSize(std::clamp(parentWidget()->height() / 28, 12, 48));
  setFont(f);
  adjustSize();
  const QWidget* p = parentWidget();
  const int w = std::min(width(), p->width());
  move((p->width() - w) / 2, std::max(p->height() / 12, 8));
  resize(w, height());
}

}  // namespace fadrix::app
