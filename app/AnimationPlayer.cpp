#include "app/AnimationPlayer.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <utility>

namespace fadrix::app {

struct TAnimationPlayer::TState {
  QString Path;
  TOpenFrames Open;
  std::unique_ptr<qt::TFrameSource> Frames;  // on the pool thread only
};

struct TAnimationPlayer::TDecoded {
  std::shared_ptr<qt::TPictureGraphic> Frame;  // null: no frame follows
  int DelayMs = 0;
  int FirstDelayMs = -1;  // the delay of the frame on screen at Play, once
};

namespace {

// One frame decoded and made a graphic, on the pool thread.
template <class TState, class TDecoded>
TDecoded DecodeOne(TState& state) {
  TDecoded out;
  try {
    qt::TAnimationFrame frame;
    if (!state.Frames) {
      state.Frames = state.Open(state.Path);
      // The first frame is the picture already on screen: only its delay.
      if (!state.Frames || !state.Frames->Next(frame)) return out;
      out.FirstDelayMs = frame.DelayMs;
    }
    if (!state.Frames->Next(frame)) return out;
    out.DelayMs = frame.DelayMs;
    out.Frame = std::make_shared<qt::TPictureGraphic>(frame.Image);
  } catch (const std::exception&) {
    out.Frame.reset();  // the frame on screen stays
  }
  return out;
}

}  // namespace

TAnimationPlayer::TAnimationPlayer(TShowFrame show, TOpenFrames open, QObject* parent)
    : QObject(parent), FShow(std::move(show)), FOpen(std::move(open)) {
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, &TAnimationPlayer::ShowReady);
}

TAnimationPlayer::~TAnimationPlayer() { Stop(); }

void TAnimationPlayer::Play(const QString& path) {
  Stop();
  FState = std::make_shared<TState>();
  FState->Path = path;
  FState->Open = FOpen;
  FClock.start();
  FShownAt = 0;
  FShownDelay = 0;
  FShown = 0;
  DecodeNext();
}

void TAnimationPlayer::Stop() {
  ++FGeneration;
  FWatcher.reset();  // a decoding in flight finishes unwatched
  FTimer.stop();
  FState.reset();
  FReady.reset();
}

void TAnimationPlayer::DecodeNext() {
  auto promise = std::make_shared<QPromise<TDecoded>>();
  QFuture<TDecoded> future = promise->future();
  const unsigned generation = FGeneration;
  FWatcher = std::make_unique<QFutureWatcher<TDecoded>>();
  auto* watcher = FWatcher.get();
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    if (generation != FGeneration || watcher != FWatcher.get()) return;
    const TDecoded decoded = watcher->result();
    // Not destroyed inside its own signal: once it has returned.
    FWatcher.release()->deleteLater();
    Decoded(decoded);
  });
  promise->start();
  watcher->setFuture(future);
  QThreadPool::globalInstance()->start([promise, state = FState] {
    promise->addResult(DecodeOne<TState, TDecoded>(*state));
    promise->finish();
  });
}

void TAnimationPlayer::Decoded(const TDecoded& decoded) {
  if (decoded.FirstDelayMs >= 0) FShownDelay = decoded.FirstDelayMs;
  if (!decoded.Frame) {
    Stop();
    return;
  }
  FReady = decoded.Frame;
  FReadyDelay = decoded.DelayMs;
  const qint64 due = FShownAt + FShownDelay;
  FTimer.start(int(std::max<qint64>(0, due - FClock.elapsed())));
}

void TAnimationPlayer::ShowReady() {
  if (!FReady || !FState) return;
  const auto frame = std::exchange(FReady, nullptr);
  if (!FShow(*frame)) {
    Stop();
    return;
  }
  ++FShown;
  FShownAt = FClock.elapsed();
  FShownDelay = FReadyDelay;
  DecodeNext();
}

}  // namespace fadrix::app
