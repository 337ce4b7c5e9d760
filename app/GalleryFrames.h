// The effect gallery's thumbnails, apart from any window.
//
// TGalleryFrames composes one frame of many styles at thumbnail size between
// two pictures, each scaled once to that size, through ComposeEffectFrame,
// the frame composition the display control uses; every thumbnail comes out
// as its own QImage.
//
// TGalleryWorker runs that on a thread of its own at a steady rate
// (GalleryFramePeriod), every thumbnail looping its transition 0 .. 100 and
// resting at the new picture, at idle priority (TGalleryPriority). It has
// the two pictures decoded by a decoding helper of its own, so a large or
// hostile file never holds up the interface thread nor the show's decoding;
// a picture that cannot be decoded is replaced by a sample picture. The thread draws from a random
// seed of its own (TThreadRandom): the show's sequence of pictures and styles
// and its frames on the timer thread are neither read nor changed.
// Everything but the OnFrame callback is called from one thread (the
// interface thread); OnFrame runs on the worker's thread after each frame.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Bitmap.h"
#include "qt/ImageBridge.h"

namespace fadrix::decode {
class TDecodeClient;
}

namespace fadrix::app {

inline constexpr std::chrono::milliseconds GalleryFramePeriod{40};  // 25 frames a second

// The progress every thumbnail shows in frame n: 0 .. 100 in steps of 2,
// then a rest at 100, then again from 0.
int GalleryProgress(std::int64_t frame);
inline constexpr int GalleryCycleFrames = 51 + 25;

using qt::CoverScaled;

// One of the two sample pictures the application carries (0 or 1).
QImage SamplePicture(int index);

class TGalleryFrames {
 public:
  // Both pictures scaled to `size` (device pixels, at least 1 x 1).
  void SetPictures(const QImage& oldPicture, const QImage& newPicture, QSize size);
  QSize Size() const { return QSize(FNew.Width(), FNew.Height()); }

  // The frame of each of `styles` (1 .. 176; others are skipped) at
  // `progress`, into out[style]; out must hold EffectCount + 1 images.
  void Compose(int progress, const std::vector<int>& styles, std::vector<QImage>& out);

 private:
  TBitmap FOld, FNew, FMedia;
};

// gpIdle: the worker runs only on a core that has nothing else to do, so
// the show's timer thread never waits for it (a busy machine may hold the
// gallery still). gpNormal: the ordinary priority, for tests on a loaded
// machine.
enum TGalleryPriority { gpIdle, gpNormal };

class TGalleryWorker {
 public:
  // `onFrame` is called on the worker's thread after each frame.
  explicit TGalleryWorker(std::function<void()> onFrame = {}, TGalleryPriority priority = gpIdle);
  // Stops the thread, waiting for a frame in progress; a picture being
  // decoded is given up at once.
  ~TGalleryWorker();
  TGalleryWorker(const TGalleryWorker&) = delete;
  TGalleryWorker& operator=(const TGalleryWorker&) = delete;

  // Picture files for the two ends; an empty path, or one that cannot be
  // read, gives the sample picture.
  void SetPictureFiles(const QString& oldPath, const QString& newPath);
  // Pictures given directly, for tests and benchmarks.
  void SetPictures(const QImage& oldPicture, const QImage& newPicture);
  void SetThumbnailSize(QSize devicePixels);
  // The styles composed in each frame: those on screen.
  void SetStyles(std::vector<int> styles);
  // Frames are made only while running; a new run starts on time from now.
  void SetRunning(bool running);
  bool Running() const;

  struct TFrame {
    std::int64_t Number = -1;  // frames composed before this one
    int Progress = 0;
    std::vector<QImage> Images;  // by style; null where not composed
  };
  // The latest frame (its images shared, not copied).
  TFrame LatestFrame() const;
  std::int64_t FramesComposed() const;


 private:
  void Run();
  void Load(QString oldPath, QString newPath, std::uint64_t generation);

  const std::function<void()> FOnFrame;
  const TGalleryPriority FPriority;

  mutable std::mutex FMutex;
  std::condition_variable FWake;
  bool FQuit = false;
  bool FRunning = false;
  // Wanted state, taken up by the worker at its next frame.
  bool FLoadWanted = false;
  QString FOldPath, FNewPath;
  std::uint64_t FGeneration = 0;  // counts the pictures asked for
  bool FPicturesChanged = false;
  QImage FOldPicture, FNewPicture;
  QSize FSize{160, 120};
  std::vector<int> FStyles;
  // What the worker made last.
  TFrame FLatest;
  std::int64_t FComposed = 0;
  const std::unique_ptr<decode::TDecodeClient> FClient;  // the worker's
  std::thread FThread;  // last: starts once everything above exists
};

}  // namespace fadrix::app
