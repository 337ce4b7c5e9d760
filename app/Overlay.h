// A short note over the picture ("Paused", the picture's name): it shows for
// a while, then fades out. It draws over its parent widget and takes no
// input, so clicks and keys still reach the picture.
#pragma once

#include <QLabel>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

namespace fadrix::app {

class TOverlay : public QLabel {
  Q_OBJECT

 public:
  explicit TOverlay(QWidget* parent);

  // Shows `text` for `holdMs`, then fades it out.
  void ShowText(const QString& text, int holdMs = 2500);
  // The note shown, or empty once it has faded.
  QString Shown() const { return isVisible() ? text() : QString(); }

 private:
  void Place();

  QGraphicsOpacityEffect* FOpacity;
  QPropertyAnimation* FFade;
  QTimer* FHold;
};

}  // namespace fadrix::app
