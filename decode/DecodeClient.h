// The application's side of the decoding helper.
//
// One TDecodeClient owns one helper process, started on first use, reused
// for every picture and started again after it dies. Requests are served one
// at a time: the client is thread-safe (a mutex serialises requests), so a
// background preparation thread and the interface thread may share one, but
// a request blocks its caller until the answer, a failure or the deadline.
// Use one client per thread that must not wait for another's picture.
//
// Whatever happens to the helper (a crash, a limit, the deadline) is this
// picture's failure with a reason; the next request gets a fresh helper.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <mutex>
#include <sys/types.h>

#include "decode/DecodeProtocol.h"
#include "decode/SafeFile.h"

namespace fadrix::decode {

// Decoded pixels, mapped read-only from the helper's sealed memory: Height
// rows of Stride bytes, premultiplied 32-bit (blue, green, red, alpha in
// memory, QImage::Format_ARGB32_Premultiplied). Unmapped on destruction.
class TDecodedPixels {
 public:
  TDecodedPixels(const void* map, size_t bytes, int width, int height, int stride, bool alpha);
  ~TDecodedPixels();
  TDecodedPixels(const TDecodedPixels&) = delete;
  TDecodedPixels& operator=(const TDecodedPixels&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Stride() const { return FStride; }
  bool HasAlpha() const { return FAlpha; }
  const unsigned char* Bits() const { return static_cast<const unsigned char*>(FMap); }
  const unsigned char* ScanLine(int y) const { return Bits() + static_cast<size_t>(y) * FStride; }

 private:
  const void* FMap;
  size_t FBytes;
  int FWidth, FHeight, FStride;
  bool FAlpha;
};

enum class TDecodeStatus {
  dsDecoded,
  dsFailed,      // Reason says why ("not a valid PNG file", "decoding took longer than 10 s")
  dsIncomplete,  // a failure too: the file ends early ("the file is incomplete")
  dsTryLater,    // changed moments ago, probably still being written: ask again later
};

struct TDecodeResult {
  TDecodeStatus Status = TDecodeStatus::dsFailed;
  QString Reason;  // for "Cannot show NAME: " + Reason
  std::shared_ptr<const TDecodedPixels> Pixels;
};

struct TDecodeOptions {
  QString HelperPath;                         // empty: fadrix-decode beside the running program
  int DeadlineMs = 10000;                     // wall-clock time for one picture
  int StartupMs = 10000;                      // for the helper to load its decoders
  unsigned CpuSeconds = 10;                   // processor time for one picture
  long long MemoryLimitMb = 3072;             // helper's address space; 0: none
  long long ByteLimit = 256LL * 1024 * 1024;  // the largest file read
  int RecentSeconds = 2;                      // files changed this recently are tried later
};

class TDecodeClient {
 public:
  explicit TDecodeClient(TDecodeOptions options = {});
  ~TDecodeClient();
  TDecodeClient(const TDecodeClient&) = delete;
  TDecodeClient& operator=(const TDecodeClient&) = delete;

  // Opens `path` (file-system bytes) as a regular file and decodes it by its
  // extension. An empty target keeps the native size; otherwise a larger
  // picture comes back decoded or drawn at qt::TargetSize (`fit`: within the
  // target or covering it), proportions kept, never enlarged.
  TDecodeResult DecodeFile(const QByteArray& path, QSize target = {}, qt::TFitMode fit = qt::TFitMode::fmWithin);
  // A descriptor the caller opened (it stays the caller's); it must be a
  // regular file.
  TDecodeResult DecodeDescriptor(int fd, const QString& extension, QSize target = {},
                                 qt::TFitMode fit = qt::TFitMode::fmWithin);
  // Bytes held in memory, handed over in a memfd.
  TDecodeResult DecodeData(const QByteArray& data, const QString& extension, QSize target = {},
                           qt::TFitMode fit = qt::TFitMode::fmWithin);

  // The running helper's process id, 0 when none runs (for tests).
  pid_t HelperPid() const;
  // Sends a test-only request (the helper obeys only in test builds).
  TDecodeResult SendTestRequest(TRequestKind kind);

  const TDecodeOptions& Options() const { return FOptions; }

 private:
  TDecodeResult Request(TRequestKind kind, int fd, const QString& extension, QSize target,
                        qt::TFitMode fit = qt::TFitMode::fmWithin);
  QString StartHelper();  // empty on success, else why not
  QString StopHelper(bool killIt);  // reaps the helper; says how it ended
  // Whether the helper StopHelper last reaped was killed by someone else
  // (the kernel's out-of-memory killer, a user): not this picture's doing
  // when it happened between pictures.
  bool FKilledFromOutside = false;
  QString HelperPathOrDefault() const;

  TDecodeOptions FOptions;
  mutable std::mutex FMutex;
  pid_t FPid = 0;
  TFileDescriptor FSocket;
};

}  // namespace fadrix::decode
