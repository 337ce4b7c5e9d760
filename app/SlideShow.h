// TSlideShow: the show's cycle, apart from any window.
//
// It keeps the picture names of one folder (`FileNames`, sorted without
// regard to case, without path), the picture being shown (`CurrentName`) and
// the one already loaded for the next transition (`NextName`, empty when
// none). Invariant: NextName is empty or one of FileNames; a name whose file
// failed to load is in neither, and stays out of every listing for the rest
// of the run, whichever folder it is listed from again.
//
// The show does not draw: it hands each path to its loader, which puts the
// picture where the display takes it from and raises on failure. It owns the
// display-interval timer and the rule for when that runs; who drives the
// show connects to the timer's tick. Its events tell the window what to show.
//
// Everything runs on the interface thread.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace fadrix::app {

class TSlideShow {
 public:
  // Loads the picture file at `path`; raises std::exception on failure, the
  // message possibly starting with "path: ".
  using TLoader = std::function<void(const QString& path)>;

  // `nameFilters`: the patterns of the picture files listed ("*.png", ...).
  TSlideShow(QStringList nameFilters, TLoader loader);
  virtual ~TSlideShow() = default;
  TSlideShow(const TSlideShow&) = delete;
  TSlideShow& operator=(const TSlideShow&) = delete;

  // Makes NewFolder the show's folder and prepares its next picture. The same
  // folder text as now does nothing. A folder whose listing holds no picture
  // raises OnEmpty and changes nothing. Raises EFadrixError when the folder
  // does not exist or cannot be read. `firstName`, when the folder lists it,
  // is the picture prepared first; with the same folder as now it becomes
  // the next picture.
  void OpenFolder(const QString& NewFolder, const QString& firstName = {});
  // Draws the next picture at random (never the one shown while another is
  // left) and loads it. Pictures that fail are left out (OnSkip) and another
  // is drawn; when none is left the timer stops and OnEmpty is raised.
  void PrepareNextPicture();
  // The prepared picture becomes the one shown. False, changing nothing,
  // when the show holds no picture.
  bool Advance();

  // The timer runs exactly when no transition is running, the progress is
  // automatic and the show holds a picture.
  void UpdateTimer(bool busy, bool automatic);
  QTimer& Timer() { return FTimer; }
  const QTimer& Timer() const { return FTimer; }

  const QStringList& FileNames() const { return FFileNames; }
  const QString& Folder() const { return FFolder; }
  const QString& CurrentName() const { return FCurrentName; }
  const QString& NextName() const { return FNextName; }
  // The full path of a name in the show's folder.
  QString PathOf(const QString& name) const;

  // A folder became the show's folder: `shownAs` is the text it was opened
  // with (a trailing separator kept), FileNames is its listing.
  std::function<void(const QString& shownAs)> OnOpen;
  // NextName was chosen anew (possibly empty).
  std::function<void()> OnNext;
  // A picture was left out because it failed to load; FileNames no longer
  // holds it. `reason` is the loader's message without the path.
  std::function<void(const QString& name, const QString& reason)> OnSkip;
  // `folder` holds no picture to show: its listing is empty, or the last
  // picture in the show was just left out.
  std::function<void(const QString& folder)> OnEmpty;

 protected:
  virtual void DoOpen(const QString& shownAs);
  virtual void DoNext();
  virtual void DoSkip(const QString& name, const QString& reason);
  virtual void DoEmpty(const QString& folder);

 private:
  // The index in FileNames of the picture to try next: the first one asked
  // for, else one drawn.
  int DrawIndex();
  // Loads FileNames[index]; on failure leaves it out and says why.
  bool TryLoad(int index);

  QStringList FNameFilters;
  TLoader FLoader;
  QTimer FTimer;
  QStringList FFileNames;
  QString FFolder;
  QString FCurrentName;
  QString FNextName;
  QSet<QString> FUnreadable;  // full paths that failed to load in this run
  QString FFirstName;         // drawn before any other, once
};

}  // namespace fadrix::app
