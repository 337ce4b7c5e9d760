// The main window's status bar: four panels (the picture shown, the next
// one, how many the show holds, the folder) and, while there is one to tell,
// a red note naming the last picture left out of the show and why, or
// another note of the program's; beside them "Paused" while the user holds
// the cycle, and a passing remark (the screen saver, a listing under way).
//
// The widgets belong to the bar; this only writes them.
#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace fadrix::app {

class TStatusPanels {
 public:
  explicit TStatusPanels(QStatusBar& bar);

  void ShowCurrent(const QString& name);  // panel 0
  void ShowNext(const QString& name);     // panel 1
  void ShowCount(qsizetype count);        // panel 2
  void ShowFolder(const QString& folder); // panel 3, the text as given
  void ShowSkipped(const QString& name, const QString& reason);
  void ClearSkipped();
  // A note of the program's own in the same place, such as settings ignored.
  void ShowNote(const QString& text);
  // "Paused" while the cycle is held by the user.
  void ShowPaused(bool paused);
  // A passing remark beside the rest (the screen saver, a listing under
  // way), in the bar's own colour; empty clears it.
  void ShowAside(const QString& text);

  QString Text(int panel) const;
  QString SkippedText() const;
  QString PausedText() const;
  QString AsideText() const;

 private:
  QLabel* FPanels[4];
  QLabel* FSkipped;
  QLabel* FPaused;
  QLabel* FAside;
};

}  // namespace fadrix::app
