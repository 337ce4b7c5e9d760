// TSlideShow: the show's cycle, apart from any window.
//
// It keeps the picture names of one folder (`FileNames`, sorted without
// regard to case, without path), the picture being shown (`CurrentName`) and
// the one chosen for the next transition (`NextName`, empty when none).
// Invariant: NextName is empty or one of FileNames; a name whose file failed
// to load is in neither, and stays out of every listing until its file
// changes (size or modification time).
//
// The show does not draw: it hands each path to its loader, which puts the
// picture where the display takes it from. A loader may work in the
// background: the show then chooses the next picture at once and learns the
// outcome later through Loaded(); NextReady() says whether it came. It owns the
// display-interval timer and the rule for when that runs; who drives the
// show connects to the timer's tick. Its events tell the window what to show.
//
// Everything runs on the interface thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace fadrix::app {

class TSlideShow {
 public:
  // Loads the picture file at `path`; raises std::exception on failure, the
  // message possibly starting with "path: ".
  using TLoader = std::function<void(const QString& path)>;

  // Starts loading the picture at `path` (`rawPath`: its bytes) in the
  // background; its outcome is handed to Loaded() with the same ticket.
  using TAsyncLoader = std::function<void(const QString& path, const QByteArray& rawPath, std::uint64_t ticket)>;

  // `nameFilters`: the patterns of the picture files listed ("*.png", ...).
  TSlideShow(QStringList nameFilters, TLoader loader);
  TSlideShow(QStringList nameFilters, TAsyncLoader loader);
  virtual ~TSlideShow() = default;
  TSlideShow(const TSlideShow&) = delete;
  TSlideShow& operator=(const TSlideShow&) = delete;

  // Makes NewFolder the show's folder and prepares its next picture. The same
  // folder text as now lists it again: a new listing replaces the old one,
  // keeping the picture shown and the next one while they are still there;
  // an unchanged one changes nothing. A folder whose listing holds no
  // picture raises OnEmpty and changes nothing. Raises EFadrixError when the folder
  // does not exist or cannot be read. `firstName`, when the folder lists it,
  // is the picture prepared first; with the same folder as now it becomes
  // the next picture.
  void OpenFolder(const QString& NewFolder, const QString& firstName = {});
  // Draws the next picture at random (never the one shown while another is
  // left) and loads it. Pictures that fail are left out (OnSkip) and another
  // is drawn; when none is left the timer stops and OnEmpty is raised.
  void PrepareNextPicture();
  // The background loader's outcome: `error` empty when the picture is in
  // place. `tryLater`: the file is still changing; another is drawn and it
  // stays in the show. Outcomes of superseded requests are ignored.
  void Loaded(std::uint64_t ticket, const QString& error, bool tryLater = false);
  // The picture chosen as NextName is in place.
  bool NextReady() const { return !FNextName.isEmpty() && FLoadingTicket == 0; }
  // The background request under way, 0 when none.
  std::uint64_t LoadingTicket() const { return FLoadingTicket; }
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
  // The picture chosen as NextName came from a background loader.
  std::function<void()> OnReady;
  // A picture was left out because it failed to load; FileNames no longer
  // holds it. `reason` is the loader's message without the path.
  std::function<void(const QString& name, const QString& reason)> OnSkip;
  // `folder` holds no picture to show: its listing is empty, or the last
  // picture in the show was just left out.
  std::function<void(const QString& folder)> OnEmpty;

 protected:
  virtual void DoOpen(const QString& shownAs);
  virtual void DoNext();
  virtual void DoReady();
  virtual void DoSkip(const QString& name, const QString& reason);
  virtual void DoEmpty(const QString& folder);

 private:
  // The index in FileNames of the picture to try next: the first one asked
  // for, else one drawn.
  int DrawIndex();
  // Starts loading FileNames[index] as the next picture.
  void StartLoad(int index);
  // Leaves FileNames[index] out and says why.
  void Skip(int index, const QString& reason);
  // Draws and starts loading until a load is under way or done, or none is
  // left (`skipped`: one was left out just before).
  void DrawUntilLoading(bool skipped);
  QByteArray RawPathOf(const QString& name) const;

  QStringList FNameFilters;
  TAsyncLoader FLoader;
  QTimer FTimer;
  QStringList FFileNames;
  QString FFolder;
  QString FCurrentName;
  QString FNextName;
  QHash<QString, QByteArray> FRawNames;  // display name -> the name's bytes
  // Full paths (bytes) that failed to load, with their files' size and
  // modification time then: left out while these stay the same.
  QHash<QByteArray, std::pair<long long, long long>> FUnreadable;
  QString FFirstName;  // drawn before any other, once
  std::uint64_t FTicket = 0;         // the last request
  std::uint64_t FLoadingTicket = 0;  // the request under way, 0 when none
  // Set while the loop starts loads: an outcome arriving within it is taken
  // by the loop.
  bool FInDraw = false;
  std::optional<QString> FSyncOutcome;
};

}  // namespace fadrix::app
