// Listing a folder with its subfolders: links back up the tree, hidden and
// special files, unreadable folders, and a tree of 100,000 pictures listed
// while the interface thread goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

#include "app/FolderWalk.h"
#include "app/SlideShow.h"

namespace fadrix::app {
namespace {

const QStringList Filters = {QStringLiteral("*.png"), QStringLiteral("*.jpg")};

void Touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Runs the show's listing to its end.
struct TListing {
  explicit TListing(TSlideShow& show) : Show(show) {
    show.OnOpen = [this](const QString&) { Opens << Show.FileNames().size(); };
    show.OnGrow = [this] { ++Grows; };
    show.OnListed = [this](const TWalkResult& r) { Result = r, Done = true; };
    show.OnEmpty = [this](const QString&) { Empty = true, Done = true; };
  }
  bool Wait(int ms = 60000) { return QTest::qWaitFor([&] { return Done; }, ms); }
  TSlideShow& Show;
  QList<qsizetype> Opens;
  int Grows = 0;
  bool Done = false, Empty = false;
  TWalkResult Result;
};

TEST(FolderWalk, SubfoldersLinksHiddenAndSpecialFiles) {
  QTemporaryDir root, outside;
  QDir dir(root.path());
  for (const char* sub : {"Sub", "Sub/deeper", ".hidden", "empty"}) ASSERT_TRUE(dir.mkpath(sub));
  for (const char* name : {"b.png", "Sub/a.PNG", "Sub/deeper/c.jpg", ".hidden/x.png", "Sub/.h.png", "notes.txt"})
    Touch(dir.filePath(name));
  Touch(QDir(outside.path()).filePath("d.png"));
  // A link back up the tree, one to a folder outside it, and a FIFO with a
  // picture's name: none may hold the walk.
  ASSERT_EQ(::symlink("..", QFile::encodeName(dir.filePath("Sub/loop")).constData()), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(),
                      QFile::encodeName(dir.filePath("outside")).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);

  TSlideShow show(Filters, [](const QString&) {});
  show.SetIncludeSubfolders(true);
  TListing listing(show);
  show.OpenFolder(root.path());
  ASSERT_TRUE(listing.Wait());
  EXPECT_FALSE(show.Listing());
  EXPECT_EQ(show.FileNames(), QStringList({"b.png", "outside/d.png", "Sub/a.PNG", "Sub/deeper/c.jpg"}));
  EXPECT_EQ(listing.Result.Files, 4);
  EXPECT_EQ(listing.Result.UnreadableFolders, 0);
  EXPECT_FALSE(listing.Result.Bounded);
  EXPECT_EQ(listing.Opens.size(), 1);
  EXPECT_EQ(show.PathOf(QStringLiteral("Sub/a.PNG")), dir.filePath("Sub/a.PNG"));
  EXPECT_TRUE(show.FileNames().contains(show.NextName()));

  // Without subfolders the listing is the folder's own, as before.
  show.SetIncludeSubfolders(false);
  show.Reload();
  EXPECT_EQ(show.FileNames(), QStringList({"b.png"}));
}

// A reader that fails for some folders and gives one folder two names.
class TFakeReader : public TFolderReader {
 public:
  std::map<QByteArray, std::pair<std::vector<TWalkEntry>, unsigned long long>> Tree;  // path -> entries, inode
  bool Read(const QByteArray& path, std::vector<TWalkEntry>& entries, unsigned long long& device,
            unsigned long long& inode) override {
    auto it = Tree.find(path);
    if (it == Tree.end()) return false;
    entries = it->second.first;
    device = 1;
    inode = it->second.second;
    return true;
  }
};

TEST(FolderWalk, UnreadableFoldersAreSkippedAndCounted) {
  auto reader = std::make_unique<TFakeReader>();
  const auto file = [](const char* n) { return TWalkEntry{n, TWalkEntry::File, 0, 0}; };
  const auto folder = [](const char* n, unsigned long long inode) { return TWalkEntry{n, TWalkEntry::Folder, 1, inode}; };
  reader->Tree["/r"] = {{file("a.png"), folder("locked", 2), folder("open", 3), folder("again", 3)}, 1};
  reader->Tree["/r/open"] = {{file("b.jpg"), folder("up", 1), folder("locked too", 4)}, 3};
  reader->Tree["/r/again"] = {{file("never.png")}, 3};
  QStringList names;
  TWalkResult result;
  std::atomic<bool> done{false};
  {
    TFolderWalk walk(QStringLiteral("/r"), {"png", "jpg"}, [&](QStringList batch) { names << batch; },
                     [&](const TWalkResult& r) { result = r, done = true; }, std::move(reader));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
  }
  names.sort();
  EXPECT_EQ(names, QStringList({"a.png", "open/b.jpg"}));
  EXPECT_EQ(result.UnreadableFolders, 2);
  EXPECT_EQ(result.Files, 2);
}

// 100,000 pictures in 100 subfolders: the show starts with the first ones
// while the rest are listed, and the interface thread's timer keeps firing.
TEST(FolderWalk, HundredThousandFilesListInTheBackground) {
  QTemporaryDir root;
  QDir dir(root.path());
  constexpr int Folders = 100, PerFolder = 1000;
  for (int d = 0; d < Folders; ++d) {
    const QString sub = QStringLiteral("folder %1").arg(d, 3, 10, QLatin1Char('0'));
    ASSERT_TRUE(dir.mkdir(sub));
    for (int i = 0; i < PerFolder; ++i) Touch(dir.filePath(QStringLiteral("%1/p%2.jpg").arg(sub).arg(i)));
  }
  TSlideShow show(Filters, [](const QString&) {});
  show.SetIncludeSubfolders(true);
  TListing listing(show);
  int ticks = 0;
  qint64 longestGap = 0;
  QElapsedTimer sinceTick;
  sinceTick.start();
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    ++ticks;
    longestGap = std::max(longestGap, sinceTick.restart());
  });
  ticker.start(5);
  QElapsedTimer clock;
  clock.start();
  show.OpenFolder(root.path());
  EXPECT_TRUE(show.Listing());
  ASSERT_TRUE(listing.Wait(120000));
  const qint64 ms = clock.elapsed();
  EXPECT_EQ(show.FileNames().size(), Folders * PerFolder);
  ASSERT_EQ(listing.Opens.size(), 1);
  EXPECT_LT(listing.Opens.first(), Folders * PerFolder);  // it started before the end
  EXPECT_GT(listing.Grows, 0);
  EXPECT_GT(ticks, 1);
  EXPECT_TRUE(std::is_sorted(show.FileNames().cbegin(), show.FileNames().cend(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  }));
  RecordProperty("ListingMs", int(ms));
  RecordProperty("LongestTimerGapMs", int(longestGap));
  std::printf("listed %lld pictures in %lld ms; %d timer ticks meanwhile, longest gap %lld ms\n",
              qlonglong(show.FileNames().size()), qlonglong(ms), ticks, qlonglong(longestGap));
}

// Another folder chosen while a listing runs: the old one's batches are
// dropped.
TEST(FolderWalk, ANewFolderEndsTheListingUnderWay) {
  QTemporaryDir big, small;
  QDir dir(big.path());
  for (int d = 0; d < 20; ++d) {
    ASSERT_TRUE(dir.mkdir(QString::number(d)));
    for (int i = 0; i < 200; ++i) Touch(dir.filePath(QStringLiteral("%1/%2.png").arg(d).arg(i)));
  }
  Touch(QDir(small.path()).filePath("only.png"));
  TSlideShow show(Filters, [](const QString&) {});
  show.SetIncludeSubfolders(true);
  TListing listing(show);
  show.OpenFolder(big.path());
  show.OpenFolder(small.path());
  ASSERT_TRUE(listing.Wait());
  QTest::qWait(200);
  EXPECT_EQ(show.Folder(), small.path());
  EXPECT_EQ(show.FileNames(), QStringList{"only.png"});
}

}  // namespace
}  // namespace fadrix::app
