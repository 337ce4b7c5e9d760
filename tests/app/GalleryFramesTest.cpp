// The gallery's worker, without a window: its cycle, its pauses, and its
// random numbers kept apart from the show's. At normal priority, so that a
// loaded machine cannot hold it still.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "app/GalleryFrames.h"
#include "effects/Effect.h"
#include "platform/Random.h"

namespace fadrix::app {
namespace {

TEST(GalleryProgress, RampsRestsAndStartsAgain) {
  struct Case {
    std::int64_t frame;
    int progress;
  } const cases[] = {{0, 0}, {1, 2}, {25, 50}, {50, 100}, {51, 100}, {75, 100}, {76, 0}, {77, 2}};
  for (const Case& c : cases) EXPECT_EQ(GalleryProgress(c.frame), c.progress) << "frame " << c.frame;
}

QImage Solid(QColor c, QSize size = {64, 48}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

bool WaitFrames(const TGalleryWorker& w, std::int64_t count) {
  return QTest::qWaitFor([&] { return w.FramesComposed() >= count; }, 10000);
}

// Every style's frame lies between the two pictures: at 0 the old one, at
// 100 the new one; only the asked-for styles are made.
TEST(GalleryWorker, ComposesTheStylesAskedForAtThumbnailSize) {
  TGalleryWorker w({}, gpNormal);
  w.SetPictures(Solid(Qt::blue), Solid(Qt::red));
  w.SetThumbnailSize({40, 30});
  w.SetStyles({1, 52, 169, 176});
  w.SetRunning(true);
  ASSERT_TRUE(WaitFrames(w, 2));
  const TGalleryWorker::TFrame f = w.LatestFrame();
  ASSERT_EQ(f.Images.size(), std::size_t(EffectCount + 1));
  for (int s : {1, 52, 169, 176}) {
    ASSERT_FALSE(f.Images[std::size_t(s)].isNull()) << s;
    EXPECT_EQ(f.Images[std::size_t(s)].size(), QSize(40, 30)) << s;
  }
  EXPECT_TRUE(f.Images[2].isNull());
  EXPECT_TRUE(f.Images[0].isNull());
}

TEST(GalleryWorker, MakesNothingWhilePausedAndGoesOnAfterwards) {
  TGalleryWorker w({}, gpNormal);
  w.SetPictures(Solid(Qt::blue), Solid(Qt::red));
  w.SetStyles({119});
  QTest::qWait(3 * int(GalleryFramePeriod.count()));
  EXPECT_EQ(w.FramesComposed(), 0) << "not started";
  w.SetRunning(true);
  ASSERT_TRUE(WaitFrames(w, 3));
  w.SetRunning(false);
  QTest::qWait(int(GalleryFramePeriod.count()));  // a frame under way ends
  const std::int64_t paused = w.FramesComposed();
  QTest::qWait(4 * int(GalleryFramePeriod.count()));
  EXPECT_EQ(w.FramesComposed(), paused);
  w.SetRunning(true);
  EXPECT_TRUE(WaitFrames(w, paused + 2));
}

// Styles 65 .. 128 draw from the generator (uneven shreds, speckles, random
// squares): frames of all of them leave the shared seed where it was.
TEST(GalleryWorker, LeavesTheSharedRandomSequenceAlone) {
  SetRandSeed(12345);
  {
    TGalleryWorker w({}, gpNormal);
    w.SetPictures(Solid(Qt::blue, {160, 120}), Solid(Qt::red, {160, 120}));
    std::vector<int> styles;
    for (int s = 65; s <= 128; ++s) styles.push_back(s);
    w.SetStyles(styles);
    w.SetRunning(true);
    ASSERT_TRUE(WaitFrames(w, 6));  // past progress 0
  }
  EXPECT_EQ(RandSeed(), 12345u);
}

// The folder's pictures are read on the worker's thread, each kind through
// the show's own loader.
TEST(GalleryWorker, ShowsThePictureFiles) {
  const QString dir = QStringLiteral(FADRIX_PHOTOS_DIR "/");
  for (const char* name : {"Flower.ico", "Tiles.bmp", "House.wmf", "Kite.emf", "Waves.png"}) {
    TGalleryWorker w({}, gpNormal);
    w.SetPictureFiles(dir + QString::fromLatin1(name), dir + QStringLiteral("Sunrise.jpg"));
    w.SetStyles({1});
    w.SetRunning(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.FramesComposed() >= 1; }, 10000));
    const QImage shown = w.LatestFrame().Images[1];
    const QImage sample = CoverScaled(SamplePicture(0), {160, 120}).convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(shown.copy(0, 0, 80, 120), sample.copy(0, 0, 80, 120)) << name;
  }
}

// A picture that cannot be read is replaced by a sample picture.
TEST(GalleryWorker, UnreadableFilesGiveTheSamples) {
  TGalleryWorker w({}, gpNormal);
  w.SetPictureFiles(QStringLiteral("/nonexistent/a.png"), QString());
  w.SetStyles({1});
  w.SetRunning(true);
  ASSERT_TRUE(WaitFrames(w, 1));
  const TGalleryWorker::TFrame f = w.LatestFrame();
  // Early in the cycle style 1 has covered only the right edge with the new
  // picture: the left half is the old one.
  ASSERT_LE(f.Progress, 20);
  const QImage& shown = f.Images[1];
  ASSERT_EQ(shown.size(), QSize(160, 120));
  const QImage sample = CoverScaled(SamplePicture(0), {160, 120}).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.copy(0, 0, 80, 120), sample.copy(0, 0, 80, 120));
}

}  // namespace
}  // namespace fadrix::app
