// TEffectGallery: every effect at once, as live thumbnails.
//
// A window of its own, beside the main window, that plays all 176 effects
// between two pictures, each thumbnail with its number and name. The frames
// come from a TGalleryWorker thread and are only drawn here; the worker makes
// just the thumbnails in view, and nothing while the window is hidden or
// minimised. A filter box narrows the grid by name or number.
//
// A click picks a style (OnPick), a double click picks it and closes the
// window. Keys: the arrows, Home, End, Page Up and Page Down move the cursor;
// Space picks; Enter picks and closes; Escape closes.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/GalleryFrames.h"

class QLabel;
class QLineEdit;
class QScrollArea;

namespace fadrix::app {

class TGalleryGrid;

// A style matches a filter when the filter is empty, when the filter is a
// number that the style's number begins with, or when every word of it
// appears in the style's name, letter case aside.
bool StyleMatches(int style, const QString& filter);

class TEffectGallery : public QWidget {
  Q_OBJECT

 public:
  explicit TEffectGallery(QWidget* parent = nullptr, TGalleryPriority priority = gpIdle);
  ~TEffectGallery() override;

  // The two ends of every thumbnail (empty: a sample picture).
  void SetPictureFiles(const QString& oldPath, const QString& newPath);
  // The style the show uses, marked in the grid.
  void SetCurrentStyle(int style);
  int CurrentStyle() const;

  // The styles the filter leaves, in order, and the one under the cursor.
  const std::vector<int>& ShownStyles() const;
  int CursorStyle() const;
  // Where a style's cell is, in the grid's coordinates (null when filtered out).
  QRect CellRect(int style) const;

  QLineEdit* Filter() const { return FFilter; }
  QWidget* Grid() const;
  TGalleryWorker& Worker() const { return *FWorker; }

  // A style chosen by click, Space, double click or Enter.
  std::function<void(int style)> OnPick;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class TGalleryGrid;
  void UpdateRunning();
  void ApplyFilter();
  void Relayout();
  void UpdateStylesInView();
  void EnsureCursorVisible();
  void Pick(int style, bool close);
  bool HandleKey(QKeyEvent* e);

  std::unique_ptr<TGalleryWorker> FWorker;
  QLineEdit* FFilter;
  QLabel* FCount;
  QScrollArea* FScroll;
  TGalleryGrid* FGrid;
};

}  // namespace fadrix::app
