// TPicturePreparer: decodes the show's pictures away from the interface
// thread.
//
// A worker thread owns its own decoding helper (TDecodeClient), so a picture
// that takes the helper's whole deadline holds up nobody but the worker; the
// preparer's end kills the helper, so it never waits for such a picture. One
// request is served at a time; a newer request replaces one not yet started.
// The outcome comes back on the thread that owns the preparer, through its
// event loop, already turned into the graphic the control draws (its one copy
// of the pixels is made on the worker).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Picture.h"
#include "qt/FitMode.h"

namespace fadrix::decode {
class TDecodeClient;
}

namespace fadrix::app {

struct TPreparedPicture {
  std::uint64_t Ticket = 0;
  std::unique_ptr<TGraphic> Graphic;  // null on failure
  QString Error;                      // the reason, without the name
  bool TryLater = false;              // the file is still changing
};

class TPicturePreparer : public QObject {
  Q_OBJECT

 public:
  explicit TPicturePreparer(QObject* parent = nullptr);
  ~TPicturePreparer() override;

  // Decodes the file at `rawPath` (bytes); a valid `target` asks for a
  // larger picture to be decoded smaller, within it or covering it (`fit`).
  // OnPrepared follows, later, on this object's thread.
  void Prepare(std::uint64_t ticket, const QByteArray& rawPath, QSize target,
               qt::TFitMode fit = qt::TFitMode::fmWithin);

  // The receiver may take the graphic.
  std::function<void(TPreparedPicture&)> OnPrepared;

  // The helper program used from now on by every decoding client that names
  // none (tests); empty: beside the program.
  static void SetHelperPath(const QString& path);

 private:
  struct TRequest {
    std::uint64_t Ticket;
    QByteArray RawPath;
    QSize Target;
    qt::TFitMode Fit;
  };
  void Run();

  std::mutex FMutex;
  std::condition_variable FWake;
  std::optional<TRequest> FRequest;
  bool FQuit = false;
  const std::unique_ptr<decode::TDecodeClient> FClient;  // the worker's
  std::thread FWorker;
};

}  // namespace fadrix::app
