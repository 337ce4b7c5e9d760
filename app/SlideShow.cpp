/*
 * Turns a folder into a sequence of picture names and keeps one picture prepared ahead of the one
 * shown. A listing, read at once or merged in batches from a background walk, lands in FFileNames;
 * DrawNext picks an index by the order in force, TryLoad hands its path to the loader under a
 * fresh ticket, and Advance makes the prepared name the current one. Late results are told from
 * wanted ones by FLoadingTicket for loads, FWalkNumber for walks and the FDateReader pointer for
 * dates. The walk and date threads post their results to FTimer's thread, so the lists need no
 * lock.
 */
#include "app/SlideShow.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <exception>
#include <thread>
#include <vector>
#include <utility>

#include "app/PictureDate.h"
#include "decode/SafeFile.h"
#include "platform/Bitmap.h"
#include "platform/Random.h"

namespace fadrix::app {

namespace {

// A file's size and modification time (nanoseconds); -1 when it cannot be
// read. Only looked up, never opened.
std::pair<long long, long long> StampOf(const QString& path) {
  struct stat st {};
  // A file that could not be looked up when it failed, and still cannot, compares equal to its
  // stored {-1, -1} and so stays out.
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return {-1, -1};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace

// Wraps a blocking loader as an asynchronous one: it runs to its end inside TryLoad and reports
// through Loaded before FLoader returns, the case FInLoad and FSyncOutcome are there for.
TSlideShow::TSlideShow(QStringList nameFilters, TLoader loader)
    : TSlideShow(std::move(nameFilters),
                 TAsyncLoader([this, loader = std::move(loader)](const QString& path, const QByteArray&,
                                                                 std::uint64_t ticket) {
                   QString error;
                   try {
                     loader(path);
                   } catch (const std::exception& e) {
                     error = QString::fromUtf8(e.what());
                     // Loaded takes an empty error for success, so an exception without text must
                     // be given one.
                     if (error.isEmpty()) error = QStringLiteral("unknown error");
                   }
                   Loaded(ticket, error);
                 })) {}

TSlideShow::TSlideShow(QStringList nameFilters, TAsyncLoader loader)
    : FNameFilters(std::move(nameFilters)), FLoader(std::move(loader)) {
  FTimer.setInterval(1000);
  FTimer.setTimerType(Qt::PreciseTimer);
}

QString TSlideShow::PathOf(const QString& name) const { return FFolder + QLatin1Char('/') + name; }

QByteArray TSlideShow::RawPathOf(const QString& name) const {
  // The bytes read from the directory open a file whose name does not survive the way through
  // QString; a name without stored bytes is encoded from its text.
  if (const auto raw = FRawNames.constFind(name); raw != FRawNames.cend())
    return decode::JoinPath(QFile::encodeName(FFolder), *raw);
  return QFile::encodeName(PathOf(name));
}

bool TSlideShow::StillUnreadable(const QString& path) const {
  const auto failed = FUnreadable.constFind(path);
  return failed != FUnreadable.cend() && *failed == StampOf(path);
}

namespace {

// The listing's order: letter case ignored, ties by the exact text.
void SortLikeListing(QStringList& names) {
  // WalkBatch merges with this same comparison, so the two must stay alike. "A.png" and "a.png"
  // tie without case, and the exact text then puts "A.png" first.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
}

QString WithoutSeparator(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

}  // namespace

void TSlideShow::OpenFolder(const QString& NewFolder, const QString& firstName) {
  if (NewFolder == FFolder && !FIncludeSubfolders && !FWalk) {
    Relist(NewFolder, firstName);
    return;
  }
  // Reached with subfolders on or a walk under way: nothing is listed again, and a first name
  // already known just becomes the next picture.
  if (NewFolder == FFolder) {
    if (!firstName.isEmpty() && FFileNames.contains(firstName)) {
      FFirstName = firstName;
      PrepareNextPicture();
    }
    return;
  }
  Open(NewFolder, firstName, false);
}

void TSlideShow::Reload() {
  // A listing under way is of the folder about to be the show's.
  const QString folder = FWalk ? FWalkFolder : FFolder;
  if (!folder.isEmpty()) Open(folder, QString(), true);
}

void TSlideShow::Open(const QString& NewFolder, const QString& firstName, bool again) {
  // Asking again for the folder being walked lets that walk go on; Reload passes `again` to start
  // it over.
  if (!again && FWalk && NewFolder == FWalkFolder) return;
  QDir dir(NewFolder);
  if (NewFolder.isEmpty() || !dir.exists())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": it does not exist.").arg(NewFolder).toStdString());
  if (!dir.isReadable())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": access denied.").arg(NewFolder).toStdString());
  if (FIncludeSubfolders) {
    StartWalk(NewFolder);
    // Still in time after the start: the walk's batches come as queued calls, handled only when
    // control is back in the event loop.
    FWalkFirstName = firstName;
    return;
  }
  QHash<QString, QByteArray> rawNames;
  QStringList names = ListPictures(NewFolder, rawNames);
  if (names.isEmpty()) {
    DoEmpty(NewFolder);
    return;
  }
  FWalk.reset();  // a listing under way ends here
  // Must be in place before TakeListing, which loads the first picture and looks up its bytes
  // through RawPathOf.
  FRawNames = std::move(rawNames);
  TakeListing(NewFolder, std::move(names), firstName);
}

QStringList TSlideShow::ListPictures(const QString& NewFolder, QHash<QString, QByteArray>& rawNames) {
  QSet<QString> extensions;
  // Keeps what follows the last dot, in lower case: "*.PNG" gives "png". A pattern without a dot
  // is taken whole, as -1 + 1 starts at 0.
  for (const QString& pattern : std::as_const(FNameFilters))
    extensions.insert(pattern.mid(pattern.lastIndexOf(QLatin1Char('.')) + 1).toLower());
  const QByteArray rawFolder = QFile::encodeName(WithoutSeparator(NewFolder));
  std::vector<decode::TFolderEntry> entries;
  try {
    entries = decode::ListFolder(rawFolder, QStringList(extensions.cbegin(), extensions.cend()));
  } catch (const decode::EFileError& e) {
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": %2.")
                           .arg(NewFolder, QString::fromUtf8(e.what()))
                           .toStdString());
  }
  // Every name, also one that is not UTF-8 (opened by its bytes); hidden
  // files, anything but plain files and the files that failed (until they
  // change) stay out.
  QStringList names;
  const QString root = WithoutSeparator(NewFolder) + QLatin1Char('/');
  for (const decode::TFolderEntry& entry : entries) {
    if (StillUnreadable(root + entry.DisplayName)) continue;
    if (rawNames.contains(entry.DisplayName)) continue;  // two undecodable names that read the same
    names << entry.DisplayName;
    rawNames.insert(entry.DisplayName, entry.RawName);
  }
  SortLikeListing(names);
  return names;
}

void TSlideShow::Relist(const QString& NewFolder, const QString& firstName) {
  QDir dir(NewFolder);
  if (!dir.exists())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": it does not exist.").arg(NewFolder).toStdString());
  QHash<QString, QByteArray> rawNames;
  QStringList names = ListPictures(NewFolder, rawNames);
  if (names.isEmpty()) {
    DoEmpty(NewFolder);
    return;
  }
  // The show carries on with what is still there.
  if (names != FFileNames) {
    // Names that are gone leave the history, the deck and the date order as well. Newcomers are
    // not put into the deck here; they join the shuffle when the next round is filled.
    for (const QString& name : std::as_const(FFileNames))
      if (!names.contains(name)) ForgetName(name);
    FFileNames = std::move(names);
    FRawNames = std::move(rawNames);
    if (FOrder == TPictureOrder::poByDate) SortByDate();
    DoOpen(NewFolder);
  }
  if (!firstName.isEmpty() && FFileNames.contains(firstName)) {
    FFirstName = firstName;
    PrepareNextPicture();
  } else if (!FFileNames.contains(FNextName)) {
    // The prepared picture is gone, or there was none. Otherwise it stays as it is, with no second
    // load.
    PrepareNextPicture();
  }
}

void TSlideShow::TakeListing(const QString& NewFolder, QStringList names, const QString& firstName) {
  FFileNames = std::move(names);
  FFirstName = firstName;
  FFolder = WithoutSeparator(NewFolder);
  // Names are relative to the folder: what went before means nothing here.
  FHistory.clear();
  FStepBack = false;
  FDeck.clear();
  // Comes before the draw below, since FollowingIndex reads FByDate, which still holds the former
  // folder's names.
  if (FOrder == TPictureOrder::poByDate) SortByDate();
  // The handler finds the new folder and names in place, while NextName is still the old one until
  // the draw that follows.
  DoOpen(NewFolder);
  PrepareNextPicture();
}

void TSlideShow::StartWalk(const QString& NewFolder) {
  QSet<QString> suffixes;
  for (const QString& pattern : std::as_const(FNameFilters))
    suffixes.insert(pattern.mid(pattern.lastIndexOf(QLatin1Char('.')) + 1).toLower());
  FWalk.reset();
  FWalkFolder = NewFolder;
  FWalkOpened = false;
  // Batches an earlier walk has already queued carry a lower number, and WalkBatch and WalkDone
  // drop them.
  const quint64 walk = ++FWalkNumber;
  // The walk's thread sorts each batch and posts it to the timer's (the
  // interface) thread, which merges it in.
  FWalk = std::make_unique<TFolderWalk>(
      NewFolder, suffixes,
      [this, walk](QStringList names) {
        SortLikeListing(names);  // here, on the walk's thread
        QMetaObject::invokeMethod(
            &FTimer, [this, walk, names = std::move(names)]() mutable { WalkBatch(walk, std::move(names)); },
            Qt::QueuedConnection);
      },
      [this, walk](const TWalkResult& result) {
        QMetaObject::invokeMethod(&FTimer, [this, walk, result] { WalkDone(walk, result); }, Qt::QueuedConnection);
      });
}

void TSlideShow::WalkBatch(quint64 walk, QStringList names) {
  // Both tests are needed: a folder listed directly ends the walk without raising the number, and
  // only the null FWalk then tells that its queued batches are stale.
  if (walk != FWalkNumber || !FWalk) return;
  const QString root = WithoutSeparator(FWalkFolder) + QLatin1Char('/');
  names.removeIf([&](const QString& name) { return StillUnreadable(root + name); });
  if (names.isEmpty()) return;
  if (!FWalkOpened) {
    FWalkOpened = true;
    TakeListing(FWalkFolder, std::move(names), FWalkFirstName);
    return;
  }
  QStringList merged;
  merged.reserve(FFileNames.size() + names.size());
  // Both lists are already sorted, so one pass joins them. This relies on FFileNames staying in
  // listing order; taking names out does not disturb it.
  std::merge(FFileNames.cbegin(), FFileNames.cend(), names.cbegin(), names.cend(), std::back_inserter(merged),
             [](const QString& a, const QString& b) {
               const int c = a.compare(b, Qt::CaseInsensitive);
               return c != 0 ? c < 0 : a < b;
             });
  FFileNames = std::move(merged);
  // The round under way and the date order take the newcomers too; the
  // dates are sorted in once the listing is complete.
  for (const QString& name : std::as_const(names)) {
    // A newcomer goes to a random place in the round under way, the end included: with 3 names
    // left the places are 0 to 3, and 3 makes it the next one drawn. An empty deck is left alone,
    // as the next round is filled from FFileNames.
    if (!FDeck.isEmpty()) FDeck.insert(Random(int(FDeck.size() + 1)), name);
    if (FOrder == TPictureOrder::poByDate) FByDate.append(name);
  }
  DoGrow();
}

void TSlideShow::WalkDone(quint64 walk, const TWalkResult& result) {
  if (walk != FWalkNumber || !FWalk) return;
  FWalk.reset();
  // No batch held a picture to show, so the show keeps its former folder. OnListed follows in
  // either case.
  if (!FWalkOpened) {
    DoEmpty(FWalkFolder);
  } else if (FOrder == TPictureOrder::poByDate) {
    SortByDate();
  }
  DoListed(result);
}

int TSlideShow::DrawIndex() {
  // The exchange spends the wish on this draw, whether or not the listing holds the name, so it
  // cannot decide a later one.
  if (const int first = int(FFileNames.indexOf(std::exchange(FFirstName, QString()))); first >= 0)
    return first;
  switch (FOrder) {
    case TPictureOrder::poShuffled:
      return ShuffledIndex();
    case TPictureOrder::poByName:
    case TPictureOrder::poByDate:
      return FollowingIndex();
    case TPictureOrder::poRandom:
      break;
  }
  return RandomIndex();
}

int TSlideShow::RandomIndex() const {
  const int count = int(FFileNames.size());
  int i = Random(count);
  // With a single picture that is also the current one the loop would never end, hence the count.
  // The list must not be empty; DrawNext sees to that.
  if (count >= 2)
    while (FFileNames[i] == FCurrentName) i = Random(count);
  return i;
}

// The deck holds the round's names still to come, the next one last. A new
// round never opens with the picture that closed the last one.
int TSlideShow::ShuffledIndex() {
  for (;;) {
    if (FDeck.isEmpty()) {
      FDeck = FFileNames;
      for (qsizetype i = FDeck.size() - 1; i > 0; --i) FDeck.swapItemsAt(i, Random(int(i + 1)));
      // The last entry is drawn next. If it is the picture shown, it changes places with an
      // earlier one: of 5 names, entry 4 swaps with one of 0 to 3.
      if (FDeck.size() >= 2 && FDeck.last() == FCurrentName)
        FDeck.swapItemsAt(FDeck.size() - 1, Random(int(FDeck.size() - 1)));
    }
    const QString name = FDeck.takeLast();
    const int i = int(FFileNames.indexOf(name));
    // A deck name no longer in the list is passed over, and the loop takes the next one or fills a
    // new round.
    if (i >= 0) return i;
  }
}

// The picture after the one shown in the sequence, the first after the last.
int TSlideShow::FollowingIndex() const {
  const QStringList& sequence = Sequence();
  const qsizetype at = sequence.indexOf(FCurrentName);
  // Of 4 pictures, the one at 3 leads to (3 + 1) % 4 = 0. A current name not in the sequence gives
  // -1 and so also starts at 0. The sequence must not be empty.
  const QString& next = sequence[(at + 1) % sequence.size()];
  return int(FFileNames.indexOf(next));
}

const QStringList& TSlideShow::Sequence() const {
  return FOrder == TPictureOrder::poByDate ? FByDate : FFileNames;
}

int TSlideShow::PositionOf(const QString& name) const { return int(Sequence().indexOf(name)) + 1; }

void TSlideShow::SetOrder(TPictureOrder value) {
  if (value == FOrder) return;
  FOrder = value;
  FDeck.clear();
  if (FOrder == TPictureOrder::poByDate) SortByDate();
}

// Dates not read yet are read here for a few pictures, else on a thread of
// their own; until they come the sequence is the listing's order.
void TSlideShow::SortByDate() {
  QStringList missing;
  for (const QString& name : std::as_const(FFileNames))
    if (!FDates.contains(PathOf(name))) missing << PathOf(name);
  if (missing.size() <= DatesReadAtOnce) {
    for (const QString& path : std::as_const(missing)) FDates.insert(path, PictureDateTaken(path));
    ApplyDateOrder();
    return;
  }
  // The listing stands in so that Sequence() holds every name while the dates are read.
  FByDate = FFileNames;
  CancelDateReader();
  FDateReader = std::make_shared<TDateReader>();
  // The thread shares ownership of the reader, so the flag and mutex outlive the show's own
  // pointer. It only carries `this` along; the show's members are touched in the posted call.
  std::thread([reader = FDateReader, missing, target = &FTimer, this] {
    QHash<QString, QDateTime> dates;
    for (const QString& path : missing) {
      if (reader->Cancelled) return;
      dates.insert(path, PictureDateTaken(path));
    }
    // Held over both the check and the posting: CancelDateReader takes the same lock, so once it
    // returns the thread no longer touches the timer.
    std::lock_guard lock(reader->Mutex);
    if (reader->Cancelled) return;
    QMetaObject::invokeMethod(
        target,
        [this, reader, dates = std::move(dates)] {
          // Catches a result that was already queued when its reader was cancelled or replaced.
          if (reader != FDateReader) return;
          FDateReader.reset();
          FDates.insert(dates);
          if (FOrder == TPictureOrder::poByDate) ApplyDateOrder();
        },
        Qt::QueuedConnection);
  }).detach();
}

void TSlideShow::ApplyDateOrder() {
  std::vector<std::pair<QDateTime, QString>> keyed;
  keyed.reserve(FFileNames.size());
  for (const QString& name : std::as_const(FFileNames)) keyed.emplace_back(FDates.value(PathOf(name)), name);
  // Stable: pictures of the same time keep the listing's order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  FByDate.clear();
  FByDate.reserve(qsizetype(keyed.size()));
  for (auto& k : keyed) FByDate << std::move(k.second);
}

// Has to come before the members go, as the date thread posts to FTimer.
TSlideShow::~TSlideShow() { CancelDateReader(); }

TSlideShow::TDateReader::~TDateReader() = default;

// After this no result of the reader is posted.
void TSlideShow::CancelDateReader() {
  if (!FDateReader) return;
  {
    std::lock_guard lock(FDateReader->Mutex);
    FDateReader->Cancelled = true;
  }
  FDateReader.reset();
}

// Leaves FFileNames to the caller, and FCurrentName as it is.
void TSlideShow::ForgetName(const QString& name) {
  FHistory.removeAll(name);
  FDeck.removeAll(name);
  FByDate.removeAll(name);
}

bool TSlideShow::TryLoad(int index) {
  const QString& name = FFileNames[index];
  FLoadingTicket = ++FTicket;
  FSyncOutcome.reset();
  // While this is set, Loaded only records the outcome. A failure then goes back to the caller's
  // loop instead of starting another draw from within this one.
  FInLoad = true;
  FLoader(PathOf(name), RawPathOf(name), FLoadingTicket);
  FInLoad = false;
  if (!FSyncOutcome || FSyncOutcome->isEmpty()) return true;  // done, or under way
  Skip(index, *FSyncOutcome);
  return false;
}

void TSlideShow::Skip(int index, const QString& reason) {
  // Copied, because the entry is removed below while the name is still needed.
  const QString name = FFileNames[index];
  const QString path = PathOf(name);
  QString why = reason;
  // "/p/a.png: bad header" becomes "bad header"; the 2 covers the colon and the space.
  if (why.startsWith(path + QStringLiteral(": "))) why = why.mid(path.size() + 2);
  FUnreadable.insert(path, StampOf(path));
  FFileNames.removeAt(index);
  FRawNames.remove(name);
  ForgetName(name);
  DoSkip(name, why);
}

void TSlideShow::Loaded(std::uint64_t ticket, const QString& error, bool tryLater) {
  if (ticket == 0 || ticket != FLoadingTicket) return;
  // Cleared before OnReady is raised, so that NextReady() is already true in its handler.
  FLoadingTicket = 0;
  if (FInLoad) {
    FSyncOutcome = error;
    return;
  }
  if (error.isEmpty()) {
    DoReady();
    return;
  }
  if (tryLater) {
    // Still being written: it stays in the show, and another (or it again)
    // is drawn a moment later.
    const std::uint64_t waiting = FLoadingTicket = ++FTicket;
    // The wait holds a ticket no loader was given: NextReady() stays false meanwhile, and any
    // newer request changes the number and so cancels this retry.
    QTimer::singleShot(500, &FTimer, [this, waiting] {
      if (FLoadingTicket != waiting) return;
      FLoadingTicket = 0;
      DrawNext(false);
    });
    return;
  }
  if (const int i = int(FFileNames.indexOf(FNextName)); i >= 0) Skip(i, error);
  DrawNext(true);
}

void TSlideShow::PrepareNextPicture() {
  FLoadingTicket = 0;  // whatever is under way is no longer wanted
  DrawNext(false);
}

void TSlideShow::DrawNext(bool skipped) {
  FNextName.clear();
  FStepBack = false;
  // Ends because each failed TryLoad takes its name out of the list.
  while (!FFileNames.isEmpty()) {
    const int i = DrawIndex();
    if (TryLoad(i)) {
      FNextName = FFileNames[i];
      break;
    }
    skipped = true;
  }
  DoNext();
  if (skipped && FFileNames.isEmpty()) {
    FTimer.stop();
    DoEmpty(FFolder);
  }
}

bool TSlideShow::Advance() {
  if (FFileNames.isEmpty()) return false;
  FCurrentName = FNextName;
  // With history A, B, C and B prepared by PrepareBack, C is dropped and B is last again. Without
  // this, B would be appended and the next step back would lead to C.
  if (FStepBack && FHistory.size() >= 2 && FHistory[FHistory.size() - 2] == FCurrentName) {
    FHistory.removeLast();
  } else if (!FCurrentName.isEmpty()) {
    FHistory.append(FCurrentName);
    if (FHistory.size() > HistoryLimit) FHistory.removeFirst();
  }
  FStepBack = false;
  return true;
}

bool TSlideShow::PrepareName(const QString& name) {
  const qsizetype i = FFileNames.indexOf(name);
  if (i < 0 || !TryLoad(int(i))) return false;
  FNextName = name;
  FStepBack = false;
  DoNext();
  return true;
}

bool TSlideShow::PrepareBack() {
  // A picture that fails on the way back is left out, and the one before it
  // is tried.
  while (FHistory.size() >= 2) {
    const QString name = FHistory[FHistory.size() - 2];
    if (!FFileNames.contains(name)) {
      // The next older name moves into this place and is tried in the following turn.
      FHistory.removeAt(FHistory.size() - 2);
      continue;
    }
    if (PrepareName(name)) {
      // Set only now, since PrepareName clears it.
      FStepBack = true;
      return true;
    }
  }
  if (FFileNames.isEmpty()) {
    FTimer.stop();
    DoEmpty(FFolder);
  }
  return false;
}

bool TSlideShow::PrepareAt(int index) {
  const QStringList& sequence = Sequence();
  if (index < 0 || index >= sequence.size()) return false;
  const QString name = sequence[index];  // a copy: a failure takes it out of the sequence
  return PrepareName(name);
}

void TSlideShow::UpdateTimer(bool busy, bool automatic) {
  // A timer already running is left alone, as start() would begin its interval anew.
  if (busy || !automatic || FFileNames.isEmpty())
    FTimer.stop();
  else if (!FTimer.isActive())
    FTimer.start();
}

void TSlideShow::DoOpen(const QString& shownAs) {
  // Calling an empty std::function throws, so each event is tested before it is raised.
  if (OnOpen) OnOpen(shownAs);
}
void TSlideShow::DoNext() {
  if (OnNext) OnNext();
}
void TSlideShow::DoReady() {
  if (OnReady) OnReady();
}
void TSlideShow::DoSkip(const QString& name, const QString& reason) {
  if (OnSkip) OnSkip(name, reason);
}
void TSlideShow::DoEmpty(const QString& folder) {
  if (OnEmpty) OnEmpty(folder);
}
void TSlideShow::DoGrow() {
  if (OnGrow) OnGrow();
}
void TSlideShow::DoListed(const TWalkResult& result) {
  if (OnListed) OnListed(result);
}

}  // namespace fadrix::app
