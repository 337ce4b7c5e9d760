// TAnimationPlayer: the frames of an animated picture while it is held on
// screen.
//
// Frames are decoded one ahead on a pool thread (TFrameSource, so the file is
// read there and never on the interface thread) and handed to `show` on the
// interface thread when due: each stays for its own delay, counted from when
// the one before it was shown. When `show` refuses a frame (the screen has
// moved on) playing stops; a frame that cannot be decoded stops it too and
// leaves the one on screen, and OnFailed names the picture (once a picture).
// A frame late in decoding is shown as soon as it is ready.
//
// By default the frames come from a decoding helper of the player's own
// (TDecodeClient), which nothing else waits for; the player's end gives up a
// frame still being decoded at once.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QSet>
#include <functional>
#include <memory>

#include "qt/PictureFile.h"

namespace fadrix::decode {
class TDecodeClient;
}

namespace fadrix::app {

// The frames of the picture at `path` decoded by `client`'s helper; null for
// a still picture or a file that cannot be read. The source keeps the client.
std::unique_ptr<qt::TFrameSource> OpenStreamedFrames(std::shared_ptr<decode::TDecodeClient> client,
                                                     const QString& path);

class TAnimationPlayer : public QObject {
  Q_OBJECT

 public:
  // Shows a frame; false when it cannot be shown any more.
  using TShowFrame = std::function<bool(const qt::TPictureGraphic& frame)>;
  // The frames of a picture; null for a still one. Runs on a pool thread.
  using TOpenFrames = std::function<std::unique_ptr<qt::TFrameSource>(const QString& path)>;

  // Without `open`, frames come through a decoding helper of the player's own.
  explicit TAnimationPlayer(TShowFrame show, TOpenFrames open = {}, QObject* parent = nullptr);
  ~TAnimationPlayer() override;

  // Plays the picture at `path`, whose first frame is on screen now; a
  // still picture shows nothing more. Stops what played before.
  void Play(const QString& path);
  void Stop();
  // Something plays (or is being opened).
  bool Playing() const { return bool(FState); }
  // Frames shown since Play.
  int FramesShown() const { return FShown; }

  // The frames of the picture at `path` broke off for `reason` (the decoder
  // crashed, took too long ...). Raised once for each picture.
  std::function<void(const QString& path, const QString& reason)> OnFailed;

 private:
  struct TState;
  struct TDecoded;
  void DecodeNext();
  void Decoded(const TDecoded& decoded);
  void ShowReady();

  TShowFrame FShow;
  std::shared_ptr<decode::TDecodeClient> FClient;  // the own helper, when `open` was not given
  TOpenFrames FOpen;
  QSet<QString> FFailed;  // pictures OnFailed has named
  std::shared_ptr<TState> FState;  // shared with the decoding in flight
  unsigned FGeneration = 0;        // a result of an earlier Play is dropped
  std::unique_ptr<QFutureWatcher<TDecoded>> FWatcher;  // of the decoding in flight
  QTimer FTimer;
  QElapsedTimer FClock;
  qint64 FShownAt = 0;             // ms on FClock when the frame on screen came
  int FShownDelay = 0;             // how long it stays
  std::shared_ptr<qt::TPictureGraphic> FReady;
  int FReadyDelay = 0;
  int FShown = 0;
};

}  // namespace fadrix::app
