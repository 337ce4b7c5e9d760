#include "app/SlideShow.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <exception>
#include <utility>
#include <vector>

#include "decode/SafeFile.h"

#include "platform/Bitmap.h"
#include "platform/Random.h"

namespace fadrix::app {

namespace {

// A file's size and modification time (nanoseconds); -1 when it cannot be
// read. Only looked up, never opened.
std::pair<long long, long long> StampOf(const QByteArray& path) {
  struct stat st {};
  if (stat(path.constData(), &st) != 0) return {-1, -1};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

QStringList ExtensionsOf(const QStringList& nameFilters) {
  QStringList extensions;
  for (const QString& filter : nameFilters)
    extensions << (filter.startsWith(QStringLiteral("*.")) ? filter.mid(2) : filter).toLower();
  return extensions;
}

}  // namespace

TSlideShow::TSlideShow(QStringList nameFilters, TLoader loader)
    : TSlideShow(std::move(nameFilters),
                 TAsyncLoader([this, loader = std::move(loader)](const QString& path, const QByteArray&,
                                                                 std::uint64_t ticket) {
                   QString error;
                   try {
                     loader(path);
                   } catch (const std::exception& e) {
                     error = QString::fromUtf8(e.what());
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
  return decode::JoinPath(QFile::encodeName(FFolder), FRawNames.value(name, QFile::encodeName(name)));
}

void TSlideShow::OpenFolder(const QString& NewFolder, const QString& firstName) {
  QDir dir(NewFolder);
  if (NewFolder.isEmpty() || !dir.exists())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": it does not exist.").arg(NewFolder).toStdString());
  if (!dir.isReadable())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": access denied.").arg(NewFolder).toStdString());
  const QString folder = NewFolder.endsWith(QLatin1Char('/')) ? NewFolder.chopped(1) : NewFolder;
  const QByteArray rawFolder = QFile::encodeName(folder);
  std::vector<decode::TFolderEntry> entries;
  try {
    entries = decode::ListFolder(rawFolder, ExtensionsOf(FNameFilters));
  } catch (const decode::EFileError& e) {
    throw EFadrixError(
        QStringLiteral("Cannot open the folder \"%1\": %2.").arg(NewFolder, QString::fromUtf8(e.what())).toStdString());
  }
  // Hidden files and anything but plain files stay out, and so do the files
  // that failed, until they change.
  QStringList names;
  QHash<QString, QByteArray> rawNames;
  for (const decode::TFolderEntry& entry : entries) {
    const QByteArray path = decode::JoinPath(rawFolder, entry.RawName);
    if (const auto failed = FUnreadable.constFind(path); failed != FUnreadable.cend()) {
      if (*failed == StampOf(path)) continue;
      FUnreadable.remove(path);
    }
    if (rawNames.contains(entry.DisplayName)) continue;  // two undecodable names that read the same
    names << entry.DisplayName;
    rawNames.insert(entry.DisplayName, entry.RawName);
  }
  if (names.isEmpty()) {
    DoEmpty(NewFolder);
    return;
  }
  if (NewFolder == FFolder) {
    // Listed again: the show carries on with what is still there.
    if (names != FFileNames) {
      FFileNames = std::move(names);
      FRawNames = std::move(rawNames);
      DoOpen(NewFolder);
    }
    if (!firstName.isEmpty() && FFileNames.contains(firstName)) {
      FFirstName = firstName;
      PrepareNextPicture();
    } else if (!FFileNames.contains(FNextName)) {
      PrepareNextPicture();
    }
    return;
  }
  FFileNames = std::move(names);
  FRawNames = std::move(rawNames);
  FFirstName = firstName;
  FFolder = folder;
  DoOpen(NewFolder);
  PrepareNextPicture();
}

int TSlideShow::DrawIndex() {
  if (const int first = int(FFileNames.indexOf(std::exchange(FFirstName, QString()))); first >= 0)
    return first;
  const int count = int(FFileNames.size());
  int i = Random(count);
  if (count >= 2)
    while (FFileNames[i] == FCurrentName) i = Random(count);
  return i;
}

void TSlideShow::StartLoad(int index) {
  FLoadingTicket = ++FTicket;
  const QString& name = FFileNames[index];
  FLoader(PathOf(name), RawPathOf(name), FLoadingTicket);
}

void TSlideShow::Skip(int index, const QString& reason) {
  const QString name = FFileNames[index];
  const QString path = PathOf(name);
  QString why = reason;
  if (why.startsWith(path + QStringLiteral(": "))) why = why.mid(path.size() + 2);
  const QByteArray raw = RawPathOf(name);
  FUnreadable.insert(raw, StampOf(raw));
  FFileNames.removeAt(index);
  FRawNames.remove(name);
  DoSkip(name, why);
}

void TSlideShow::PrepareNextPicture() {
  FLoadingTicket = 0;  // whatever is under way is no longer wanted
  DrawUntilLoading(false);
}

void TSlideShow::DrawUntilLoading(bool skipped) {
  while (!FFileNames.isEmpty()) {
    const int i = DrawIndex();
    FNextName = FFileNames[i];
    FSyncOutcome.reset();
    FInDraw = true;
    StartLoad(i);
    FInDraw = false;
    if (!FSyncOutcome || FSyncOutcome->isEmpty()) {
      DoNext();
      return;
    }
    Skip(i, *FSyncOutcome);
    skipped = true;
  }
  FNextName.clear();
  DoNext();
  if (skipped) {
    FTimer.stop();
    DoEmpty(FFolder);
  }
}

void TSlideShow::Loaded(std::uint64_t ticket, const QString& error, bool tryLater) {
  if (ticket == 0 || ticket != FLoadingTicket) return;
  FLoadingTicket = 0;
  if (FInDraw) {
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
    QTimer::singleShot(500, &FTimer, [this, waiting] {
      if (FLoadingTicket != waiting) return;
      FLoadingTicket = 0;
      DrawUntilLoading(false);
    });
    return;
  }
  if (const int i = int(FFileNames.indexOf(FNextName)); i >= 0) Skip(i, error);
  DrawUntilLoading(true);
}

bool TSlideShow::Advance() {
  if (FFileNames.isEmpty()) return false;
  FCurrentName = FNextName;
  return true;
}

void TSlideShow::UpdateTimer(bool busy, bool automatic) {
  if (busy || !automatic || FFileNames.isEmpty())
    FTimer.stop();
  else if (!FTimer.isActive())
    FTimer.start();
}

void TSlideShow::DoOpen(const QString& shownAs) {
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

}  // namespace fadrix::app
