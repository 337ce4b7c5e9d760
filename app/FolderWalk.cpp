/*
 * Walks a folder tree on a detached thread and hands matching file names to two callbacks. The
 * constructor fills a shared state and starts Run, which takes folders from a queue, has the
 * reader list each one and queues the subfolders found. Names gather into batches, and the totals
 * follow the last batch. The thread holds its own reference to the state, so it can outlive the
 * walk object.
 */
#include "app/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <deque>
#include <set>
#include <utility>

namespace fadrix::app {

bool TPosixFolderReader::Read(const QByteArray& path, std::vector<TWalkEntry>& entries,
                              unsigned long long& device, unsigned long long& inode) {
  // O_DIRECTORY makes the open fail on anything but a folder, and O_NONBLOCK keeps a FIFO put in
  // its place from hanging the thread.
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat self;
  DIR* dir = ::fstat(fd, &self) == 0 ? ::fdopendir(fd) : nullptr;
  // Only a successful fdopendir takes over the descriptor, which closedir then closes; on failure
  // it must be closed here.
  if (!dir) {
    ::close(fd);
    return false;
  }
  device = self.st_dev;
  inode = self.st_ino;
  while (const dirent* e = ::readdir(dir)) {
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    // Links and file systems without d_type: ask, following the link.
    struct stat st;
    // A dangling link fails here and is left out.
    if (::fstatat(fd, name, &st, 0) != 0) continue;
    if (S_ISREG(st.st_mode))
      entries.push_back({QByteArray(name), TWalkEntry::File, 0, 0});
    else if (S_ISDIR(st.st_mode))
      entries.push_back({QByteArray(name), TWalkEntry::Folder, st.st_dev, st.st_ino});
  }
  ::closedir(dir);
  return true;
}

struct TFolderWalk::TState {
  QSet<QString> Suffixes;
  std::unique_ptr<TFolderReader> Reader;
  std::atomic<bool> Cancelled{false};
  std::mutex Mutex;  // guards the handlers
  TBatchHandler OnBatch;
  TDoneHandler OnDone;

  void Batch(QStringList names) {
    // Held during the call, so the destructor waits for a running handler. A handler that destroys
    // the walk would deadlock.
    std::lock_guard lock(Mutex);
    if (OnBatch) OnBatch(std::move(names));
  }
  void Done(const TWalkResult& result) {
    std::lock_guard lock(Mutex);
    if (OnDone) OnDone(result);
  }
};

TFolderWalk::TFolderWalk(const QString& root, QSet<QString> suffixes, TBatchHandler onBatch, TDoneHandler onDone,
                         std::unique_ptr<TFolderReader> reader)
    : FState(std::make_shared<TState>()) {
  FState->Suffixes = std::move(suffixes);
  FState->Reader = std::move(reader);
  FState->OnBatch = std::move(onBatch);
  FState->OnDone = std::move(onDone);
  std::thread([state = FState, root = QFile::encodeName(root)] { Run(state, root); }).detach();
}

TFolderWalk::~TFolderWalk() {
  // Set before locking, so the walk ends at its next folder, without calling Done.
  FState->Cancelled = true;
  std::lock_guard lock(FState->Mutex);
  FState->OnBatch = nullptr;
  FState->OnDone = nullptr;
}

void TFolderWalk::Run(const std::shared_ptr<TState>& state, const QByteArray& root) {
  const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
  TWalkResult result;
  std::set<std::pair<unsigned long long, unsigned long long>> entered;
  // Breadth first: the pictures near the top come first.
  std::deque<QByteArray> folders{QByteArray()};
  QStringList batch;
  int entriesRead = 0;
  std::vector<TWalkEntry> entries;
  while (!folders.empty()) {
    if (state->Cancelled) return;
    // Checked between folders only, so the last one is still taken whole: 1,999,999 entries plus a
    // folder of 5,000 gives 2,004,999.
    if (entriesRead >= EntryLimit || std::chrono::steady_clock::now() > deadline) {
      result.Bounded = true;
      break;
    }
    const QByteArray relative = std::move(folders.front());
    folders.pop_front();
    entries.clear();
    unsigned long long device = 0, inode = 0;
    const QByteArray path = relative.isEmpty() ? root : root + '/' + relative;
    if (!state->Reader->Read(path, entries, device, inode)) {
      ++result.UnreadableFolders;
      continue;
    }
    // Two links to one folder can both be queued before either is entered; the second is dropped
    // here.
    if (!entered.emplace(device, inode).second) continue;
    entriesRead += int(entries.size());
    for (const TWalkEntry& e : entries) {
      if (e.Name.startsWith('.')) continue;
      const QByteArray name = relative.isEmpty() ? e.Name : relative + '/' + e.Name;
      if (e.Kind == TWalkEntry::Folder) {
        // Entered already: a link back up the tree, or a second way in.
        if (!entered.count({e.Device, e.Inode})) folders.push_back(name);
        continue;
      }
      const qsizetype dot = e.Name.lastIndexOf('.');
      // "a.b.JPG" is looked up as "jpg"; a name without a dot gives -1 and is skipped.
      if (dot <= 0 || !state->Suffixes.contains(QString::fromUtf8(e.Name.mid(dot + 1)).toLower())) continue;
      batch << QFile::decodeName(name);
      // Successive full batches hold 1, 2000, 2000, 4000, then 8000 names.
      ++result.Files;
      // The first picture goes out at once: the show can start with it.
      // Later batches grow with the listing, so that merging them into the
      // sorted list costs a few passes over it in all.
      if (result.Files == 1 || batch.size() >= std::max(BatchSize, result.Files / 2))
        state->Batch(std::exchange(batch, {}));
    }
  }
  // Also reached after a bound stopped the walk, so names already found still go out.
  if (!batch.isEmpty()) state->Batch(std::move(batch));
  state->Done(result);
}

}  // namespace fadrix::app
