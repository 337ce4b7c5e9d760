// The background decoder of the show: outcomes arrive on the interface
// thread, newer requests win, and what the helper refuses is an error.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "app/AnimationPlayer.h"
#include "app/GalleryFrames.h"
#include "app/PicturePreparer.h"
#include "decode/DecodeClient.h"
#include "decode/DecodeProtocol.h"
#include "support/HelperProcesses.h"

using namespace fadrix;
using namespace fadrix::app;

namespace {

// The app's tests run beside no helper: they use the one the build made.
const bool GHelperPathSet = [] {
  TPicturePreparer::SetHelperPath(QStringLiteral(FADRIX_DECODE_HELPER));
  return true;
}();

struct PicturePreparerTest : ::testing::Test {
  QTemporaryDir Dir;
  QByteArray Write(const QString& name, const QByteArray& bytes) {
    QFile f(Dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // Old enough not to count as still being written.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    return QFile::encodeName(Dir.filePath(name));
  }
  QByteArray WritePng(const QString& name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Write(name, bytes);
  }
};

TEST_F(PicturePreparerTest, OutcomesArriveOnTheOwnThreadAndTheLatestRequestWins) {
  TPicturePreparer preparer;
  std::vector<std::uint64_t> tickets;
  int width = 0;
  QString error;
  preparer.OnPrepared = [&](TPreparedPicture& p) {
    EXPECT_EQ(QThread::currentThread(), qApp->thread());
    tickets.push_back(p.Ticket);
    if (p.Graphic) width = p.Graphic->Width();
    error = p.Error;
  };
  const QByteArray big = WritePng(QStringLiteral("big.png"), {800, 400});
  preparer.Prepare(1, big, {200, 200});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tickets.empty(); }, 20000));
  EXPECT_EQ(width, 200);  // fitted within the target
  EXPECT_TRUE(error.isEmpty());

  tickets.clear();
  const QByteArray bad = Write(QStringLiteral("bad.png"), "not a png");
  preparer.Prepare(2, bad, {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tickets.empty(); }, 20000));
  EXPECT_EQ(tickets.back(), 2u);
  EXPECT_FALSE(error.isEmpty());

  tickets.clear();
  preparer.Prepare(3, QByteArray("/nonexistent/fadrix/x.png"), {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tickets.empty(); }, 20000));
  EXPECT_FALSE(error.isEmpty());
}

int RunningHelpers() { return int(test::RunningHelpers().size()); }

// Whoever owns a helper gives up a picture under way when it goes, however
// long that picture would take: closing the program never waits for one.
TEST_F(PicturePreparerTest, OwnersGoingAwayDoNotWaitForAPictureUnderWay) {
  const decode::TDecodeOptions before = decode::DefaultOptions();
  decode::TDecodeOptions hanging = before;
  hanging.HelperPath = QStringLiteral(FADRIX_DECODE_TEST_HELPER);
  hanging.DeadlineMs = 120000;  // well beyond the hang guard below
  hanging.CpuSeconds = 120;
  decode::SetDefaultOptions(hanging);
  const QByteArray path = Write(QStringLiteral("hang.png"), decode::TestHangingPicture);
  struct Case {
    const char* Name;
    std::function<std::shared_ptr<void>()> Start;  // an owner decoding the hanging picture
  } const cases[] = {
      {"preparer",
       [&] {
         auto p = std::make_shared<TPicturePreparer>();
         p->Prepare(1, path, {});
         return std::shared_ptr<void>(p);
       }},
      {"gallery",
       [&] {
         auto g = std::make_shared<TGalleryWorker>();
         g->SetPictureFiles(QFile::decodeName(path), QString());
         return std::shared_ptr<void>(g);
       }},
      {"animation",
       [&] {
         auto a = std::make_shared<TAnimationPlayer>([](const qt::TPictureGraphic&) { return true; });
         a->Play(QFile::decodeName(path));
         return std::shared_ptr<void>(a);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const int helpers = RunningHelpers();
    std::shared_ptr<void> owner = c.Start();
    // Its helper starts with the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RunningHelpers() > helpers; }, 60000));
    QElapsedTimer clock;
    clock.start();
    owner.reset();
    const bool poolDone = QThreadPool::globalInstance()->waitForDone(60000);
    const qint64 ms = clock.elapsed();
    std::printf("  %s gone %lld ms after a hanging picture began\n", c.Name, static_cast<long long>(ms));
    EXPECT_LT(ms, 60000) << "hang guard";
    EXPECT_TRUE(poolDone) << "a frame's decoding still waits";
    EXPECT_TRUE(QTest::qWaitFor([&] { return RunningHelpers() == helpers; }, 60000));
  }
  decode::SetDefaultOptions(before);
}

}  // namespace
