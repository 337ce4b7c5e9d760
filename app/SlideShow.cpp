#include "app/SlideShow.h"

#include <QDir>
#include <exception>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/Random.h"

namespace fadrix::app {

TSlideShow::TSlideShow(QStringList nameFilters, TLoader loader)
    : FNameFilters(std::move(nameFilters)), FLoader(std::move(loader)) {
  FTimer.setInterval(1000);
  FTimer.setTimerType(Qt::PreciseTimer);
}

QString TSlideShow::PathOf(const QString& name) const { return FFolder + QLatin1Char('/') + name; }

void TSlideShow::OpenFolder(const QString& NewFolder, const QString& firstName) {
  if (NewFolder == FFolder) {
    if (!firstName.isEmpty() && FFileNames.contains(firstName)) {
      FFirstName = firstName;
      PrepareNextPicture();
    }
    return;
  }
  QDir dir(NewFolder);
  if (NewFolder.isEmpty() || !dir.exists())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": it does not exist.").arg(NewFolder).toStdString());
  if (!dir.isReadable())
    throw EFadrixError(QStringLiteral("Cannot open the folder \"%1\": access denied.").arg(NewFolder).toStdString());
  // Hidden files and anything but plain files stay out; letter case is
  // ignored in the patterns and in the order.
  QStringList names =
      dir.entryList(FNameFilters, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  names.removeIf([&](const QString& name) { return FUnreadable.contains(dir.filePath(name)); });
  if (names.isEmpty()) {
    DoEmpty(NewFolder);
    return;
  }
  FFileNames = std::move(names);
  FFirstName = firstName;
  FFolder = NewFolder.endsWith(QLatin1Char('/')) ? NewFolder.chopped(1) : NewFolder;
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

bool TSlideShow::TryLoad(int index) {
  const QString name = FFileNames[index];
  const QString path = PathOf(name);
  try {
    FLoader(path);
    return true;
  } catch (const std::exception& e) {
    QString reason = QString::fromUtf8(e.what());
    if (reason.startsWith(path + QStringLiteral(": "))) reason = reason.mid(path.size() + 2);
    FUnreadable.insert(path);
    FFileNames.removeAt(index);
    DoSkip(name, reason);
    return false;
  }
}

void TSlideShow::PrepareNextPicture() {
  FNextName.clear();
  bool skipped = false;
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
void TSlideShow::DoSkip(const QString& name, const QString& reason) {
  if (OnSkip) OnSkip(name, reason);
}
void TSlideShow::DoEmpty(const QString& folder) {
  if (OnEmpty) OnEmpty(folder);
}

}  // namespace fadrix::app
