#include "app/PicturePreparer.h"

#include <QMetaObject>
#include <QPointer>
#include <exception>

#include "decode/DecodeClient.h"
#include "decode/DecodedImage.h"
#include "qt/PictureGraphic.h"

namespace fadrix::app {

void TPicturePreparer::SetHelperPath(const QString& path) {
  decode::TDecodeOptions options = decode::DefaultOptions();
  options.HelperPath = path;
  decode::SetDefaultOptions(options);
}

TPicturePreparer::TPicturePreparer(QObject* parent)
    : QObject(parent), FClient(std::make_unique<decode::TDecodeClient>()) {
  FWorker = std::thread([this] { Run(); });
}

TPicturePreparer::~TPicturePreparer() {
  {
    std::lock_guard lock(FMutex);
    FQuit = true;
    FRequest.reset();
  }
  FWake.notify_all();
  // A picture under way (a hostile one may take the helper's whole deadline)
  // ends now: the helper is killed, and the worker returns at once.
  FClient->Close();
  FWorker.join();
}

void TPicturePreparer::Prepare(std::uint64_t ticket, const QByteArray& rawPath, QSize target, qt::TFitMode fit) {
  {
    std::lock_guard lock(FMutex);
    FRequest = TRequest{ticket, rawPath, target, fit};
  }
  FWake.notify_one();
}

void TPicturePreparer::Run() {
  decode::TDecodeClient& client = *FClient;
  for (;;) {
    TRequest request;
    {
      std::unique_lock lock(FMutex);
      FWake.wait(lock, [this] { return FQuit || FRequest; });
      if (FQuit) return;
      request = std::move(*FRequest);
      FRequest.reset();
    }
    auto prepared = std::make_shared<TPreparedPicture>();
    prepared->Ticket = request.Ticket;
    decode::TDecodeResult result = client.DecodeFile(request.RawPath, request.Target, request.Fit);
    if (result.Status == decode::TDecodeStatus::dsCancelled) continue;  // on the way out
    switch (result.Status) {
      case decode::TDecodeStatus::dsDecoded:
        try {
          // The bitmap is the one copy; the mapping stays only for a picture
          // with transparent parts, which the graphic blends from.
          prepared->Graphic = std::make_unique<qt::TPictureGraphic>(decode::ImageOf(std::move(result.Pixels)));
        } catch (const std::exception& e) {
          prepared->Error = QString::fromUtf8(e.what());
        }
        break;
      case decode::TDecodeStatus::dsTryLater:
        prepared->TryLater = true;
        prepared->Error = result.Reason;
        break;
      default:
        prepared->Error = result.Reason;
        break;
    }
    QMetaObject::invokeMethod(
        this,
        [this, prepared] {
          if (OnPrepared) OnPrepared(*prepared);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace fadrix::app
