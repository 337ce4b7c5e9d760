#include "app/AnimationPlayer.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <algorithm>
#include <QFile>
#include <exception>
#include <utility>

#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"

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
  QString Error;          // why no frame follows, when they broke off
};

namespace {

// Frames from the helper; each frame's image reads the helper's pixels.
class TStreamedFrames final : public qt::TFrameSource {
 public:
  TStreamedFrames(std::shared_ptr<decode::TDecodeClient> client, std::unique_ptr<decode::TFrameStream> stream,
                  QString error)
      : FClient(std::move(client)), FStream(std::move(stream)), FError(std::move(error)) {}
  ~TStreamedFrames() override { FStream.reset(); }  // before the client it belongs to

  bool Next(qt::TAnimationFrame& frame) override {
    if (!FStream) return false;
    const decode::TFrameResult r = FStream->Next();
    if (r.Status == decode::TDecodeStatus::dsDecoded && r.Pixels) {
      frame.Image = decode::ImageOf(r.Pixels);
      frame.DelayMs = r.DelayMs;
      frame.Index = r.Index;
      return true;
    }
    // Cancelled: the player has moved on and wants no report.
    if (r.Status != decode::TDecodeStatus::dsDecoded && r.Status != decode::TDecodeStatus::dsCancelled)
      FError = r.Reason;
    FStream.reset();
    return false;
  }
  QString Error() const override { return FError; }

 private:
  std::shared_ptr<decode::TDecodeClient> FClient;
  std::unique_ptr<decode::TFrameStream> FStream;
  QString FError;
};

// One frame decoded and made a graphic, on the pool thread.
template <class TState, class TDecoded>
TDecoded DecodeOne(TState& state) {
  TDecoded out;
  try {
    qt::TAnimationFrame frame;
    if (!state.Frames) {
      state.Frames = state.Open(state.Path);
      if (!state.Frames) return out;
      // The first frame is the picture already on screen: only its delay.
      if (!state.Frames->Next(frame)) {
        out.Error = state.Frames->Error();
        return out;
      }
      out.FirstDelayMs = frame.DelayMs;
    }
    if (!state.Frames->Next(frame)) {
      out.Error = state.Frames->Error();
      return out;
    }
    out.DelayMs = frame.DelayMs;
    out.Frame = std::make_shared<qt::TPictureGraphic>(frame.Image);
  } catch (const std::exception&) {
    out.Frame.reset();  // the frame on screen stays
  }
  return out;
}

}  // namespace

std::unique_ptr<qt::TFrameSource> OpenStreamedFrames(std::shared_ptr<decode::TDecodeClient> client,
                                                     const QString& path) {
  decode::TFrameResult outcome;
  std::unique_ptr<decode::TFrameStream> stream = client->OpenFrames(QFile::encodeName(path), outcome);
  if (stream) return std::make_unique<TStreamedFrames>(std::move(client), std::move(stream), QString());
  // A still picture, or one the show reports itself when it cannot be read;
  // but a decoder that failed on it says so.
  if (outcome.Status == decode::TDecodeStatus::dsDecoded || outcome.Status == decode::TDecodeStatus::dsCancelled ||
      !QFile::exists(path))
    return nullptr;
  return std::make_unique<TStreamedFrames>(std::move(client), nullptr, outcome.Reason);
}

TAnimationPlayer::TAnimationPlayer(TShowFrame show, TOpenFrames open, QObject* parent)
    : QObject(parent), FShow(std::move(show)), FOpen(std::move(open)) {
  if (!FOpen) {
    FClient = std::make_shared<decode::TDecodeClient>();
    FOpen = [client = FClient](const QString& path) { return OpenStreamedFrames(client, path); };
  }
  FTimer.setSingleShot(true);
  FTimer.setTimerType(Qt::PreciseTimer);
  connect(&FTimer, &QTimer::timeout, this, &TAnimationPlayer::ShowReady);
}

TAnimationPlayer::~TAnimationPlayer() {
  Stop();
  // A frame still being decoded must not keep its pool thread (and the
  // program's end) waiting.
  if (FClient) FClient->Close();
}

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
  // A decoding in flight finishes unwatched: a frame takes moments, and
  // killing the helper for it would cost a new one for the next picture. The
  // next picture's frames wait for it (for a hostile frame, up to the
  // deadline, on a pool thread).
  FWatcher.reset();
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
    const QString path = FState ? FState->Path : QString();
    Stop();
    if (!decoded.Error.isEmpty() && !FFailed.contains(path)) {
      FFailed.insert(path);
      if (OnFailed) OnFailed(path, decoded.Error);
    }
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
