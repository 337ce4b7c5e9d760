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
#include <optional>

#include "app/PicturePreparer.h"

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

}  // namespace
