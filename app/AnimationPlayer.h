// TAnimationPlayer: the frames of an animated picture while it is held on
// screen.
//
// Frames are decoded one ahead on a pool thread (TFrameSource, so the file is
// read there and never on the interface thread) and handed to `show` on the
// interface thread when due: each stays for its own delay, counted from when
// the one before it was shown. When `show` refuses a frame (the screen has
// moved on) playing stops; a frame that cannot be decoded stops it too and
// leaves the one on screen. A frame late in decoding is shown as soon as it
// is ready.
#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "qt/PictureFile.h"

namespace fadrix::app {

class TAnimationPlayer : public QObject {
  Q_OBJECT

 public:
  // Shows a frame; false when it cannot be shown any more.
  using TShowFrame = std::function<bool(const qt::TPictureGraphic& frame)>;
  // The frames of a picture; null for a still one. Runs on a pool thread.
  using TOpenFrames = std::function<std::unique_ptr<qt::TFrameSource>(const QString& path)>;

  explicit TAnimationPlayer(TShowFrame show, TOpenFrames open = &qt::OpenAnimation, QObject* parent = nullptr);
  ~TAnimationPlayer() override;

  // Plays the picture at `path`, whose first frame is on screen now; a
  // still picture shows nothing more. Stops what played before.
  void Play(const QString& path);
  void Stop();
  // Something plays (or is being opened).
  bool Playing() const { return bool(FState); }
  // Frames shown since Play.
  int FramesShown() const { return FShown; }

 private:
  struct TState;
  struct TDecoded;
  void DecodeNext();
  void Decoded(const TDecoded& decoded);
  void ShowReady();

  TShowFrame FShow;
  TOpenFrames FOpen;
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
