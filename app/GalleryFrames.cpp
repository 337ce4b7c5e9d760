#include "app/GalleryFrames.h"

#include <pthread.h>
#include <sched.h>
#include <algorithm>
#include <utility>

#include <QFile>

#include "app/Picture.h"
#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"
#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/Random.h"

namespace fadrix::app {

namespace {

// Pictures are kept no larger than this between loading and scaling: the
// thumbnails never need more, and a big photograph is not held twice.
constexpr QSize kKeptSize{640, 480};

// Decoded by the gallery's own helper; the show reports its own pictures, a
// picture the gallery cannot have is a sample.
QImage LoadOrSample(decode::TDecodeClient& client, const QString& path, int sample) {
  if (!path.isEmpty()) {
    // Decoded no smaller than the kept size needs, a large photograph never whole.
    const decode::TDecodeResult r = client.DecodeFile(QFile::encodeName(path), kKeptSize, qt::TFitMode::fmCover);
    if (r.Status == decode::TDecodeStatus::dsDecoded) return CoverScaled(decode::ImageOf(r.Pixels), kKeptSize);
  }
  return SamplePicture(sample);
}

}  // namespace

int GalleryProgress(std::int64_t frame) {
  const int f = int(frame % GalleryCycleFrames);
  return std::min(2 * f, 100);
}

QImage SamplePicture(int index) {
  static const char* const names[] = {":/fadrix/Photos/Night tower.jpeg", ":/fadrix/Photos/Sunrise.jpg"};
  QImage image(QString::fromLatin1(names[index & 1]));
  if (image.isNull()) {
    // Built without the samples: two plain colours still show every effect.
    image = QImage(kKeptSize, QImage::Format_RGB32);
    image.fill(index & 1 ? QColor(240, 170, 60) : QColor(30, 50, 110));
  }
  return CoverScaled(image, kKeptSize);
}

// ---------------------------------------------------------------- TGalleryFrames

void TGalleryFrames::SetPictures(const QImage& oldPicture, const QImage& newPicture, QSize size) {
  size = size.expandedTo(QSize(1, 1));
  FOld.Assign(*BitmapFromImage(CoverScaled(oldPicture, size)));
  FNew.Assign(*BitmapFromImage(CoverScaled(newPicture, size)));
  FMedia.SetSize(size.width(), size.height());
}

void TGalleryFrames::Compose(int progress, const std::vector<int>& styles, std::vector<QImage>& out) {
  const int w = FNew.Width(), h = FNew.Height();
  if (w != FOld.Width() || h != FOld.Height() || w <= 0 || h <= 0) return;
  for (int style : styles) {
    if (style < 1 || style > EffectCount) continue;
    ComposeEffectFrame(FMedia, FOld, FNew, style, progress);
    out[std::size_t(style)] = ImageFromBitmap(FMedia);
  }
}

// ---------------------------------------------------------------- TGalleryWorker

TGalleryWorker::TGalleryWorker(std::function<void()> onFrame, TGalleryPriority priority)
    : FOnFrame(std::move(onFrame)),
      FPriority(priority),
      FClient(std::make_unique<decode::TDecodeClient>()),
      FThread([this] { Run(); }) {}

TGalleryWorker::~TGalleryWorker() {
  {
    std::lock_guard lock(FMutex);
    FQuit = true;
  }
  FWake.notify_all();
  FClient->Close();  // a picture being decoded ends now
  FThread.join();
}

void TGalleryWorker::SetPictureFiles(const QString& oldPath, const QString& newPath) {
  {
    std::lock_guard lock(FMutex);
    FOldPath = oldPath;
    FNewPath = newPath;
    FLoadWanted = true;
    ++FGeneration;
  }
  FWake.notify_all();
}

void TGalleryWorker::SetPictures(const QImage& oldPicture, const QImage& newPicture) {
  {
    std::lock_guard lock(FMutex);
    FOldPicture = oldPicture;
    FNewPicture = newPicture;
    FLoadWanted = false;
    ++FGeneration;
    FPicturesChanged = true;
  }
  FWake.notify_all();
}

void TGalleryWorker::SetThumbnailSize(QSize devicePixels) {
  std::lock_guard lock(FMutex);
  if (devicePixels == FSize) return;
  FSize = devicePixels.expandedTo(QSize(1, 1));
  FPicturesChanged = true;
}

void TGalleryWorker::SetStyles(std::vector<int> styles) {
  std::lock_guard lock(FMutex);
  FStyles = std::move(styles);
}

void TGalleryWorker::SetRunning(bool running) {
  {
    std::lock_guard lock(FMutex);
    FRunning = running;
  }
  FWake.notify_all();
}

bool TGalleryWorker::Running() const {
  std::lock_guard lock(FMutex);
  return FRunning;
}

TGalleryWorker::TFrame TGalleryWorker::LatestFrame() const {
  std::lock_guard lock(FMutex);
  return FLatest;
}

std::int64_t TGalleryWorker::FramesComposed() const {
  std::lock_guard lock(FMutex);
  return FComposed;
}

void TGalleryWorker::Load(QString oldPath, QString newPath, std::uint64_t generation) {
  QImage oldPicture = LoadOrSample(*FClient, oldPath, 0);
  QImage newPicture = LoadOrSample(*FClient, newPath, 1);
  std::lock_guard lock(FMutex);
  if (generation != FGeneration) return;  // other pictures were asked for meanwhile
  FOldPicture = std::move(oldPicture);
  FNewPicture = std::move(newPicture);
  FPicturesChanged = true;
}

void TGalleryWorker::Run() {
  using TClock = std::chrono::steady_clock;
  // The gallery's effects draw from this seed, never from the show's.
  TThreadRandom ownRandom(0x6A11E7u);
  // A preview gives way to the show.
  if (FPriority == gpIdle) {
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
  }
  TGalleryFrames frames;
  std::vector<QImage> images(EffectCount + 1);
  std::vector<int> styles;
  TClock::time_point due = TClock::now();
  bool wasRunning = false;

  std::unique_lock lock(FMutex);
  for (;;) {
    FWake.wait(lock, [&] { return FQuit || FLoadWanted || FRunning; });
    if (FQuit) return;
    if (FLoadWanted) {
      FLoadWanted = false;
      QString oldPath = FOldPath, newPath = FNewPath;
      const std::uint64_t generation = FGeneration;
      lock.unlock();
      Load(std::move(oldPath), std::move(newPath), generation);
      lock.lock();
      continue;
    }
    if (!wasRunning) due = TClock::now();
    wasRunning = true;
    if (FWake.wait_until(lock, due, [&] { return FQuit || FLoadWanted || !FRunning; })) {
      wasRunning = FRunning;
      continue;
    }
    if (FOldPicture.isNull() || FNewPicture.isNull()) {
      FOldPicture = SamplePicture(0);
      FNewPicture = SamplePicture(1);
      FPicturesChanged = true;
    }
    const bool rescale = std::exchange(FPicturesChanged, false);
    const QImage oldPicture = FOldPicture, newPicture = FNewPicture;
    const QSize size = FSize;
    styles = FStyles;
    const std::int64_t number = FComposed;
    lock.unlock();

    if (rescale) {
      frames.SetPictures(oldPicture, newPicture, size);
      std::fill(images.begin(), images.end(), QImage());
    }
    const int progress = GalleryProgress(number);
    frames.Compose(progress, styles, images);

    lock.lock();
    FLatest.Number = number;
    FLatest.Progress = progress;
    FLatest.Images = images;
    ++FComposed;
    if (FOnFrame) {
      lock.unlock();
      FOnFrame();
      lock.lock();
    }
    // Steady: the next frame is due one period after this one was; a frame
    // that came too late starts the count again rather than rushing.
    due += GalleryFramePeriod;
    const auto now = TClock::now();
    if (now > due + GalleryFramePeriod) due = now;
  }
}

}  // namespace fadrix::app
