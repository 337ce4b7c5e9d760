// TFolderWalk: lists the picture files of a folder and all its subfolders on
// a thread of its own, so that a huge tree never holds the interface.
//
// Names come out relative to the root ("trip/day 1/a.jpg"), in batches and
// in no particular order; the first batch goes out as soon as the first
// picture is found, later ones grow with the listing. Hidden names (leading '.') are left out, files and
// folders alike. Each folder is entered once, by its device and inode, so a
// symbolic link back up the tree ends there; a folder that cannot be read is
// skipped and counted. There is no depth limit, but a bound on the entries
// read and on the time, after which the walk stops and says so.
//
// The folder reading sits behind TFolderReader, so that another listing (one
// that keeps every name's bytes, say) can take its place.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace fadrix::app {

// One entry of a folder, as the walk needs it.
struct TWalkEntry {
  enum TKind { File, Folder };
  QByteArray Name;  // the bytes, as the file system spells them
  TKind Kind;
  // A folder's identity, to enter each once.
  unsigned long long Device = 0, Inode = 0;
};

class TFolderReader {
 public:
  virtual ~TFolderReader() = default;
  // The regular files and folders in `path` (symbolic links followed; other
  // kinds left out), and the folder's own identity. False when it cannot
  // be read. Never blocks on a special file.
  virtual bool Read(const QByteArray& path, std::vector<TWalkEntry>& entries, unsigned long long& device,
                    unsigned long long& inode) = 0;
};

// opendir/readdir through a descriptor opened without blocking.
class TPosixFolderReader : public TFolderReader {
 public:
  bool Read(const QByteArray& path, std::vector<TWalkEntry>& entries, unsigned long long& device,
            unsigned long long& inode) override;
};

struct TWalkResult {
  int Files = 0;              // pictures found
  int UnreadableFolders = 0;  // skipped
  bool Bounded = false;       // stopped by the bound on entries or time
};

class TFolderWalk {
 public:
  static constexpr int EntryLimit = 2'000'000;
  static constexpr std::chrono::seconds TimeLimit{300};
  static constexpr int BatchSize = 2000;

  // Raised on the walk's thread.
  using TBatchHandler = std::function<void(QStringList names)>;
  using TDoneHandler = std::function<void(const TWalkResult& result)>;

  // Starts at once. `suffixes`: lower case, without the dot. The handlers
  // must return quickly (post to the interface thread, say).
  TFolderWalk(const QString& root, QSet<QString> suffixes, TBatchHandler onBatch, TDoneHandler onDone,
              std::unique_ptr<TFolderReader> reader = std::make_unique<TPosixFolderReader>());
  // Cancels without waiting: a thread stuck in a slow file system ends on
  // its own later. No handler runs once this has returned.
  ~TFolderWalk();
  TFolderWalk(const TFolderWalk&) = delete;
  TFolderWalk& operator=(const TFolderWalk&) = delete;

 private:
  struct TState;
  static void Run(const std::shared_ptr<TState>& state, const QByteArray& root);

  std::shared_ptr<TState> FState;  // shared with the thread
};

}  // namespace fadrix::app
