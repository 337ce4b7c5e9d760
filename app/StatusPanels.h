// The main window's status bar: four panels (the picture shown, the next
// one, how many the show holds, the folder) and, while there is one to tell,
// a red note naming the last picture left out of the show and why; after
// them "Paused" while the user holds the cycle, and a note of the program's
// own (the screen saver, a listing under way).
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
  // "Paused" while the cycle is held by the user.
  void ShowPaused(bool paused);
  // A passing note about the program's surroundings (the screen saver, the
  // listing); empty clears it.
  void ShowNote(const QString& text);

  QString Text(int panel) const;
  QString SkippedText() const;
  QString PausedText() const;
  QString NoteText() const;

 private:
  QLabel* FPanels[4];
  QLabel* FSkipped;
  QLabel* FPaused;
  QLabel* FNote;
};

}  // namespace fadrix::app
