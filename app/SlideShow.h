// TSlideShow: the show's cycle, apart from any window.
//
// It keeps the picture names of one folder (`FileNames`, sorted without
// regard to case, without path), the picture being shown (`CurrentName`) and
// the one already loaded for the next transition (`NextName`, empty when
// none). Invariant: NextName is empty or one of FileNames; a name whose file
// failed to load is in neither, and stays out of every listing until its
// file changes (size or modification time).
//
// The show does not draw: it hands each path to its loader, which puts the
// picture where the display takes it from. A loader may work in the
// background: the show then chooses the next picture at once and learns the
// outcome later through Loaded(); NextReady() says whether it came. It owns the
// display-interval timer and the rule for when that runs; who drives the
// show connects to the timer's tick. Its events tell the window what to show.
//
// Besides the draw at random the show can go through its pictures in other
// orders (TPictureOrder), and it keeps a history of the names shown, newest
// last, so that the user can step back; a folder change starts it afresh.
//
// Everything runs on the interface thread.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <atomic>
#include <memory>
#include <mutex>

#include "app/FolderWalk.h"

namespace fadrix::app {

// The order in which the show takes its pictures.
enum class TPictureOrder {
  poRandom,    // drawn at random, never the one shown twice in a row
  poShuffled,  // each picture once per round, a new shuffle each round
  poByName,    // the listing's order, round and round
  poByDate,    // by the date taken (EXIF, else the file's time), then name
};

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
  virtual ~TSlideShow();
  TSlideShow(const TSlideShow&) = delete;
  TSlideShow& operator=(const TSlideShow&) = delete;

  // Makes NewFolder the show's folder and prepares its next picture. The same
  // folder text as now lists it again (without subfolders): a new listing
  // replaces the old one, keeping the picture shown and the next one while
  // they are still there; an unchanged one changes nothing. A folder whose listing holds no picture
  // raises OnEmpty and changes nothing. Raises EFadrixError when the folder
  // does not exist or cannot be read. `firstName`, when the folder lists it,
  // is the picture prepared first; with the same folder as now it becomes
  // the next picture. (A background listing takes it only when its first
  // pictures hold it.)
  void OpenFolder(const QString& NewFolder, const QString& firstName = {});
  // Lists the subfolders as well, from the next OpenFolder or Reload on
  // (off at start). Such a listing runs in the background: the folder
  // becomes the show's with its first picture, OpenFolder returns before,
  // and OnGrow follows as more are found, OnListed at the end.
  bool IncludeSubfolders() const { return FIncludeSubfolders; }
  void SetIncludeSubfolders(bool value) { FIncludeSubfolders = value; }
  // Lists the show's folder again (the one being listed, if any).
  void Reload();
  // A background listing is under way.
  bool Listing() const { return FWalk != nullptr; }

  // Draws the next picture at random (never the one shown while another is
  // left) and loads it. Pictures that fail are left out (OnSkip) and another
  // is drawn; when none is left the timer stops and OnEmpty is raised.
  void PrepareNextPicture();
  // The prepared picture becomes the one shown. False, changing nothing,
  // when the show holds no picture.
  bool Advance();
  // The background loader's outcome: `error` empty when the picture is in
  // place. `tryLater`: the file is still changing; another is drawn a moment
  // later and it stays in the show. Outcomes of superseded requests are
  // ignored.
  void Loaded(std::uint64_t ticket, const QString& error, bool tryLater = false);
  // The picture chosen as NextName is in place.
  bool NextReady() const { return !FNextName.isEmpty() && FLoadingTicket == 0; }
  // The background request under way, 0 when none.
  std::uint64_t LoadingTicket() const { return FLoadingTicket; }

  // How the next picture is chosen; takes effect with the next one prepared.
  TPictureOrder Order() const { return FOrder; }
  void SetOrder(TPictureOrder value);
  // The pictures in the order's sequence: FileNames, or sorted by date.
  const QStringList& Sequence() const;
  // 1-based position of `name` in Sequence(); 0 when not there.
  int PositionOf(const QString& name) const;

  // Loads the picture shown before the current one as the next; the next
  // Advance then steps back in the history instead of adding to it. False,
  // changing nothing, when the history holds nothing before the current one.
  bool PrepareBack();
  // Loads Sequence()[index] as the next picture (the first, the last).
  // False when it cannot be loaded or the show is empty.
  bool PrepareAt(int index);
  // The names shown in this folder, oldest first; the last is CurrentName.
  // At most HistoryLimit entries are kept.
  const QStringList& History() const { return FHistory; }
  static constexpr int HistoryLimit = 200;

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
  // A background listing added pictures to FileNames.
  std::function<void()> OnGrow;
  // A background listing ended; FileNames is complete.
  std::function<void(const TWalkResult& result)> OnListed;
  // `folder` holds no picture to show: its listing is empty, or the last
  // picture in the show was just left out.
  std::function<void(const QString& folder)> OnEmpty;

 protected:
  virtual void DoOpen(const QString& shownAs);
  virtual void DoNext();
  virtual void DoReady();
  virtual void DoSkip(const QString& name, const QString& reason);
  virtual void DoEmpty(const QString& folder);
  virtual void DoGrow();
  virtual void DoListed(const TWalkResult& result);

 private:
  // The index in FileNames of the picture to try next: the first one asked
  // for, else one by the order.
  int DrawIndex();
  int RandomIndex() const;
  int ShuffledIndex();
  int FollowingIndex() const;
  // Loads FileNames[index] (or starts to); on failure leaves it out and says
  // why.
  bool TryLoad(int index);
  // Leaves FileNames[index] out and says why.
  void Skip(int index, const QString& reason);
  // PrepareNextPicture; `skipped`: one was left out just before.
  void DrawNext(bool skipped);
  QByteArray RawPathOf(const QString& name) const;
  // A path that failed and whose file has not changed since.
  bool StillUnreadable(const QString& path) const;
  // The show's folder listed again.
  void Relist(const QString& NewFolder, const QString& firstName);
  QStringList ListPictures(const QString& NewFolder, QHash<QString, QByteArray>& rawNames);
  // Loads `name` as the next picture; false (it is left out) when it fails.
  bool PrepareName(const QString& name);
  void ForgetName(const QString& name);
  void SortByDate();
  void ApplyDateOrder();
  // Up to this many dates are read on the interface thread.
  static constexpr int DatesReadAtOnce = 64;
  // A background reading of dates; cancelled when released by the show.
  struct TDateReader {
    ~TDateReader();
    std::mutex Mutex;  // held while its result is posted
    std::atomic<bool> Cancelled{false};
  };
  void CancelDateReader();
  void Open(const QString& NewFolder, const QString& firstName, bool again);
  // Makes `names` (sorted, not empty) the show's pictures of `folder`.
  void TakeListing(const QString& NewFolder, QStringList names, const QString& firstName);
  void StartWalk(const QString& NewFolder);
  void WalkBatch(quint64 walk, QStringList names);
  void WalkDone(quint64 walk, const TWalkResult& result);

  QStringList FNameFilters;
  TAsyncLoader FLoader;
  QTimer FTimer;
  QStringList FFileNames;
  QString FFolder;
  QString FCurrentName;
  QString FNextName;
  // Full paths that failed to load, with their files' size and modification
  // time then: left out while these stay the same.
  QHash<QString, std::pair<long long, long long>> FUnreadable;
  QHash<QString, QByteArray> FRawNames;  // display name -> the name's bytes
  QString FFirstName;                    // drawn before any other, once
  std::uint64_t FTicket = 0;             // the last request
  std::uint64_t FLoadingTicket = 0;      // the request under way, 0 when none
  // Set while a load is started: an outcome arriving within it is taken by
  // the one who started it.
  bool FInLoad = false;
  std::optional<QString> FSyncOutcome;
  TPictureOrder FOrder = TPictureOrder::poRandom;
  QStringList FHistory;
  bool FStepBack = false;  // the next Advance goes back in the history
  QStringList FDeck;       // shuffled: the round's pictures still to come, next last
  QStringList FByDate;     // by date: FileNames in date order
  QHash<QString, QDateTime> FDates;  // full path -> date taken, read once per run
  std::shared_ptr<TDateReader> FDateReader;  // the one whose dates are awaited
  bool FIncludeSubfolders = false;
  QString FWalkFolder;     // as passed to OpenFolder
  QString FWalkFirstName;
  bool FWalkOpened = false;  // its first pictures have come
  quint64 FWalkNumber = 0;   // batches of an earlier walk are dropped
  std::unique_ptr<TFolderWalk> FWalk;  // last: it goes before the timer its batches are posted to
};

}  // namespace fadrix::app
