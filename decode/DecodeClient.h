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
// CancelRequest and Close end a request under way from any thread at once,
// by killing the helper.
//
// The frames of an animated picture come through a TFrameStream, one
// request a frame: the file goes to the helper once, the helper decodes each
// frame only when it is asked for, so no more than one frame is on its way
// and each has a picture's deadline and limits. A stream is bounded a loop
// at a time (the first frame starts one): FrameLimit frames end it quietly
// (as a loop of more frames would start again), more than StreamSeconds of
// waiting for its frames ends it with a reason. A helper that dies takes its
// stream with it: the stream's next frame is that failure.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <cstdint>
#include <mutex>
#include <optional>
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
  dsCancelled,   // CancelRequest or Close ended it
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
  int FrameLimit = 10000;                     // an animation's frames a loop
  int StreamSeconds = 60;                     // waiting for an animation's frames, a loop
};

// One frame of an animated picture, or the end of them.
struct TFrameResult {
  TDecodeStatus Status = TDecodeStatus::dsFailed;
  QString Reason;
  std::shared_ptr<const TDecodedPixels> Pixels;  // null at the end
  int DelayMs = 0;
  int Index = 0;  // within its loop: 0 for the first frame
  bool Ended = false;  // dsDecoded and no frame: the end (or a still picture)
};

// The options of clients made without any, process-wide: the helper
// program and limits for tests, whose programs live elsewhere.
TDecodeOptions DefaultOptions();
void SetDefaultOptions(const TDecodeOptions& options);

class TDecodeClient;

// The frames of one animated picture in the client's helper. Its frames are
// asked for from one thread at a time; the client must outlive it.
class TFrameStream {
 public:
  ~TFrameStream();  // lets go of the frames in the helper
  TFrameStream(const TFrameStream&) = delete;
  TFrameStream& operator=(const TFrameStream&) = delete;

  // The next frame (the first to begin with, again after the last while the
  // picture loops), or Ended, or why the frames broke off; after anything
  // but a frame only that again.
  TFrameResult Next();

 private:
  friend class TDecodeClient;
  TFrameStream(TDecodeClient& client, std::uint64_t id) : FClient(client), FId(id) {}
  TDecodeClient& FClient;
  const std::uint64_t FId;
  std::optional<TFrameResult> FOver;  // how it ended
  int FLoopFrames = 0;                // frames of this loop so far
  long long FLoopWaitMs = 0;          // time spent waiting for them
};

class TDecodeClient {
 public:
  explicit TDecodeClient(TDecodeOptions options = DefaultOptions());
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

  // The frames of the animated picture at `path`, which goes to the helper
  // once. Null for a still picture (`outcome` dsDecoded and Ended) or when
  // the file cannot be read (`outcome` says why). A later stream or picture
  // of this client ends this stream.
  std::unique_ptr<TFrameStream> OpenFrames(const QByteArray& path, TFrameResult& outcome);

  // Ends the request under way, if any, at once: the helper is killed, the
  // request returns dsCancelled; the next starts a fresh helper. Any thread.
  void CancelRequest();
  // The same, for an owner on its way out: every later request returns
  // dsCancelled at once. Any thread.
  void Close();

  // The running helper's process id, 0 when none runs (for tests).
  pid_t HelperPid() const;
  // Sends a test-only request (the helper obeys only in test builds).
  TDecodeResult SendTestRequest(TRequestKind kind);

  const TDecodeOptions& Options() const { return FOptions; }

 private:
  friend class TFrameStream;
  TDecodeRequest NewRequest(TRequestKind kind) const;  // with this client's limits
  TDecodeResult Request(TRequestKind kind, int fd, const QString& extension, QSize target,
                        qt::TFitMode fit = qt::TFitMode::fmWithin);
  // Sends `request` and waits for the answer of `replySize` bytes into
  // `reply`: on success empty, else the failure. With `restart` a helper
  // found dead is started again once (not for a stream, which died with it).
  std::optional<TDecodeResult> Exchange(const TDecodeRequest& request, int fd, void* reply, size_t replySize,
                                        TFileDescriptor& pixels, bool restart);
  // The pixels of a decoded reply, checked and mapped.
  TDecodeResult MapPixels(TDecodeReply& reply, TFileDescriptor& pixels);
  TFrameResult NextFrame(std::uint64_t stream);
  void CloseFrames(std::uint64_t stream);
  class TBusy;
  bool Cancelled() const;
  QString StartHelper();  // empty on success, else why not
  QString StopHelper(bool killIt);  // reaps the helper; says how it ended
  QString EndHelper(bool killIt);
  void ForgetStream(const QString& why);  // the helper has let go of the open stream
  // Whether the helper StopHelper last reaped was killed by someone else
  // (the kernel's out-of-memory killer, a user): not this picture's doing
  // when it happened between pictures.
  bool FKilledFromOutside = false;
  QString HelperPathOrDefault() const;

  TDecodeOptions FOptions;
  std::mutex FMutex;  // one request at a time; guards the socket and the streams
  TFileDescriptor FSocket;
  std::uint64_t FStreams = 0;     // streams opened
  std::uint64_t FOpenStream = 0;  // the stream the helper holds; 0: none
  std::uint64_t FLostStream = 0;  // the stream the helper let go of last
  QString FStreamLost;            // and why

  // What another thread may see of the request under way (CancelRequest,
  // HelperPid). Lock order: FMutex, then FStateMutex.
  mutable std::mutex FStateMutex;
  pid_t FPid = 0;  // cleared before the helper is reaped, so a kill never hits another process
  bool FBusy = false;
  bool FCancelled = false;
  bool FClosed = false;
};

}  // namespace fadrix::decode
