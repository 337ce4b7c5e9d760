/*
 * Decodes pictures and animation frames in a separate helper process, reached over a socket pair
 * and started when a request finds none. A request goes out with a descriptor of the picture, and
 * the pixels come back as a sealed memory descriptor that is checked and mapped read-only. FMutex
 * lets one request run at a time and guards the socket and the stream ids, while FStateMutex
 * covers the pid and the busy, cancelled and closed flags, so another thread can cancel without
 * waiting. Where both are needed, FMutex is taken first. Only one animation is open at a time, and
 * any other picture request ends it.
 */
#include "decode/DecodeClient.h"

#include "decode/Packets.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <thread>
#include <vector>

extern char** environ;

namespace fadrix::decode {

namespace {

using TClock = std::chrono::steady_clock;

TDecodeResult Failed(const QString& why, TDecodeStatus status = TDecodeStatus::dsFailed) {
  TDecodeResult r;
  r.Status = status;
  r.Reason = why;
  return r;
}

// Gives the lower-case text after the last dot of the file name, or nothing when the name has no
// dot or only a leading one. For "/a/.png" the slash is at 2 and the dot at 3, so 3 <= 2 + 1
// yields nothing; a dot in a directory name falls before the slash and fails the same test.
QString ExtensionOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/'), dot = path.lastIndexOf('.');
  if (dot <= slash + 1) return {};
  return QString::fromUtf8(path.mid(dot + 1)).toLower();
}

// Waits for one reply packet until `deadline`. Returns its length (0 when
// the helper closed its end, -1 at the deadline); a descriptor that came
// with it lands in `fd`.
ssize_t ReceiveReply(int socket, void* reply, size_t size, TFileDescriptor& fd, TClock::time_point deadline) {
  for (;;) {
    // The time left is worked out again on each pass, so a poll interrupted by signals cannot
    // stretch the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
    if (left <= 0) return -1;
    pollfd p{socket, POLLIN, 0};
    const int r = poll(&p, 1, int(std::min<long long>(left, 1 << 30)));
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) return -1;
    if (r < 0) return 0;
    break;
  }
  const ssize_t n = ReceivePacket(socket, reply, size, fd, nullptr, MSG_DONTWAIT);
  // A receive error counts as a closed end, which keeps -1 free to mean the deadline alone.
  return n < 0 ? 0 : n;
}

// Three significant digits: 1500 ms reads "1.5", 10000 ms reads "10".
QString Seconds(int ms) { return QString::number(ms / 1000.0, 'g', 3); }

// Guards the object behind Defaults(); callers outside get and set whole copies, so no reference
// to it leaves the lock.
std::mutex DefaultsMutex;
TDecodeOptions& Defaults() {
  static TDecodeOptions options;
  return options;
}

// The picture kind as the request carries it; false when it cannot.
bool SetExtension(TDecodeRequest& request, const QString& extension) {
  const QByteArray ext = extension.toLatin1();
  // The size must be below that of the field, so at least its last byte is left unwritten. A zero
  // byte inside the text would cut the extension short and is refused too.
  if (ext.isEmpty() || ext.size() >= qsizetype(sizeof request.Extension) || ext.contains('\0')) return false;
  std::memcpy(request.Extension, ext.constData(), size_t(ext.size()));
  return true;
}

TFrameResult FrameFailure(const TDecodeResult& failed) {
  TFrameResult r;
  r.Status = failed.Status;
  r.Reason = failed.Reason;
  return r;
}

}  // namespace

TDecodeOptions DefaultOptions() {
  std::lock_guard lock(DefaultsMutex);
  return Defaults();
}

void SetDefaultOptions(const TDecodeOptions& options) {
  std::lock_guard lock(DefaultsMutex);
  Defaults() = options;
}

// ---------------------------------------------------------------- TDecodedPixels

TDecodedPixels::TDecodedPixels(const void* map, size_t bytes, int width, int height, int stride, bool alpha)
    : FMap(map), FBytes(bytes), FWidth(width), FHeight(height), FStride(stride), FAlpha(alpha) {}

// The mapping belongs to this object and needs no open descriptor, so the pixels stay readable
// after the client or the helper is gone, until the last shared owner lets go.
TDecodedPixels::~TDecodedPixels() { munmap(const_cast<void*>(FMap), FBytes); }

// ---------------------------------------------------------------- TDecodeClient

TDecodeClient::TDecodeClient(TDecodeOptions options) : FOptions(std::move(options)) {}

TDecodeClient::~TDecodeClient() {
  // Waits for a request under way to finish, then kills and reaps the helper so that no zombie is
  // left.
  std::lock_guard lock(FMutex);
  StopHelper(true);
}

pid_t TDecodeClient::HelperPid() const {
  std::lock_guard lock(FStateMutex);
  return FPid;
}

// Does not take FMutex, since the request being cancelled holds it. Killing the helper closes its
// end of the socket, which wakes ReceiveReply; the requesting thread then sees Cancelled() and
// does the reaping itself. With no request under way this does nothing, and an idle helper lives
// on.
void TDecodeClient::CancelRequest() {
  std::lock_guard lock(FStateMutex);
  if (!FBusy) return;
  FCancelled = true;
  if (FPid > 0) kill(FPid, SIGKILL);
}

void TDecodeClient::Close() {
  {
    std::lock_guard lock(FStateMutex);
    // Unlike FCancelled, this flag is not cleared by the next TBusy, so requests made after Close
    // are answered as cancelled too. The lock is released before CancelRequest, which takes it
    // again.
    FClosed = true;
  }
  CancelRequest();
}

// Marks a request under way for CancelRequest, for as long as it lasts.
class TDecodeClient::TBusy {
 public:
  // Created with FMutex held, so one request at a time owns the flags. Clearing FCancelled keeps a
  // cancel meant for an earlier request from hitting this one.
  explicit TBusy(TDecodeClient& client) : FClient(client) {
    std::lock_guard lock(FClient.FStateMutex);
    FClient.FBusy = true;
    FClient.FCancelled = false;
  }
  ~TBusy() {
    std::lock_guard lock(FClient.FStateMutex);
    FClient.FBusy = false;
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  TDecodeClient& FClient;
};

bool TDecodeClient::Cancelled() const {
  std::lock_guard lock(FStateMutex);
  return FCancelled || FClosed;
}

QString TDecodeClient::HelperPathOrDefault() const {
  if (!FOptions.HelperPath.isEmpty()) return FOptions.HelperPath;
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return QStringLiteral("fadrix-decode");
  // readlink writes no terminating zero, so the length is passed along. "/opt/x/app" is cut after
  // its last slash and becomes "/opt/x/fadrix-decode".
  QByteArray dir(self, n);
  dir.truncate(dir.lastIndexOf('/') + 1);
  return QString::fromLocal8Bit(dir) + QStringLiteral("fadrix-decode");
}

// Starts the helper and waits for its first packet; returns an empty string on success and the
// reason otherwise. FPid is published before the wait so that CancelRequest can kill a helper that
// is still loading.
QString TDecodeClient::StartHelper() {
  int pair[2];
  // SOCK_SEQPACKET keeps packet boundaries, so one receive gets one whole reply. Close-on-exec on
  // both ends keeps them out of other programs this process starts.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
    return QStringLiteral("the decoder could not be started (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
  TFileDescriptor mine(pair[0]), theirs(pair[1]);
  // dup2 onto the same number would keep close-on-exec set.
  if (theirs.Get() == DecodeSocketFd) theirs.Reset(fcntl(DecodeSocketFd, F_DUPFD_CLOEXEC, DecodeSocketFd + 1));

  const QByteArray path = HelperPathOrDefault().toLocal8Bit();
  const std::string memory = std::to_string(FOptions.MemoryLimitMb);
  std::vector<char*> argv = {const_cast<char*>(path.constData()), const_cast<char*>("--memory-mb"),
                             const_cast<char*>(memory.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copy made by dup2 in the child has no close-on-exec flag, so this end alone of the pair
  // survives into the helper.
  posix_spawn_file_actions_adddup2(&actions, theirs.Get(), DecodeSocketFd);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals would otherwise be inherited through the exec, and the helper
  // would not react to them in the default way.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, path.constData(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (error != 0)
    return QStringLiteral("the decoder could not be started (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
  {
    std::lock_guard lock(FStateMutex);
    FPid = pid;
    if (FCancelled || FClosed) kill(pid, SIGKILL);  // cancelled while it was being started
  }
  FSocket = std::move(mine);
  // While this process held a copy of the helper's end, the helper's death would not show as a
  // closed socket, and each wait would run to its deadline.
  theirs.Reset();

  // The helper says it is ready once its decoders are loaded and it is confined.
  TDecodeReply ready;
  TFileDescriptor unused;
  const ssize_t n =
      ReceiveReply(FSocket.Get(), &ready, sizeof ready, unused,
                   TClock::now() + std::chrono::milliseconds(FOptions.StartupMs));
  if (n < 0) {
    StopHelper(true);
    return QStringLiteral("the decoder could not be started (no answer within %1 s)").arg(Seconds(FOptions.StartupMs));
  }
  if (n != ssize_t(sizeof ready) || ready.Magic != DecodeProtocolMagic) {
    // With n == 0 the helper closed its end and is probably ending by itself, so it is given time
    // to exit; after a malformed packet it is killed at once.
    StopHelper(n != 0);
    return QStringLiteral("the decoder could not be started");
  }
  return {};
}

// Every way of ending the helper goes through here, because an open animation lives in the helper
// and is lost with it. The reason is kept for the stream's next NextFrame.
QString TDecodeClient::StopHelper(bool killIt) {
  QString why = EndHelper(killIt);
  ForgetStream(why);
  return why;
}

void TDecodeClient::ForgetStream(const QString& why) {
  if (FOpenStream == 0) return;
  // Id 0 means that no stream is open. Only the stream lost last is remembered with its reason;
  // older ones get a general message in NextFrame.
  FLostStream = std::exchange(FOpenStream, 0);
  FStreamLost = why;
}

// Closes the socket, reaps the process and turns its exit status into a message. With killIt the
// helper is killed at once and the status ignored; without it the helper has half a second to end
// by itself first. Returns an empty string when there was no helper.
QString TDecodeClient::EndHelper(bool killIt) {
  FSocket.Reset();
  FKilledFromOutside = false;
  pid_t pid = 0;
  {
    // Forgotten before it is reaped: until then its number cannot be reused.
    std::lock_guard lock(FStateMutex);
    pid = std::exchange(FPid, 0);
  }
  if (pid <= 0) return {};
  int status = 0;
  pid_t done = 0;
  if (!killIt) {
    // It closed the socket: it is ending; give it a moment to say how.
    const auto until = TClock::now() + std::chrono::milliseconds(500);
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && TClock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (done == 0 || killIt) {
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (killIt) return QStringLiteral("the decoder was stopped");
  if (WIFSIGNALED(status)) {
    switch (WTERMSIG(status)) {
      case SIGXCPU:
        return QStringLiteral("decoding needed more than %1 s of processor time").arg(FOptions.CpuSeconds);
      case SIGSYS:
        return QStringLiteral("the decoder tried something it may not do");
      case SIGKILL:
        // Exchange reads this flag to decide on a fresh start. A kill by CancelRequest lands here
        // as well, which is why callers check Cancelled() before they use the reason.
        FKilledFromOutside = true;
        return QStringLiteral("the decoder was stopped (out of memory)");
      default:
        return QStringLiteral("the decoder crashed on it (%1)").arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
    }
  }
  if (WIFEXITED(status)) return QStringLiteral("the decoder stopped unexpectedly (exit code %1)").arg(WEXITSTATUS(status));
  return QStringLiteral("the decoder stopped unexpectedly");
}

TDecodeRequest TDecodeClient::NewRequest(TRequestKind kind) const {
  TDecodeRequest request;
  request.Kind = kind;
  request.ByteLimit = FOptions.ByteLimit;
  request.CpuSeconds = FOptions.CpuSeconds;
  return request;
}

TDecodeResult TDecodeClient::Request(TRequestKind kind, int fd, const QString& extension, QSize target,
                                     qt::TFitMode fit) {
  TDecodeRequest request = NewRequest(kind);
  // Only a decode needs a usable extension here; other kinds, such as those from SendTestRequest,
  // go out without one.
  if (!SetExtension(request, extension) && kind == TRequestKind::rkDecode)
    return Failed(QStringLiteral("unknown picture file extension"));
  // A default QSize is -1 by -1 and not valid, so it is sent as 0 by 0.
  request.TargetWidth = target.isValid() ? std::max(0, target.width()) : 0;
  request.TargetHeight = target.isValid() ? std::max(0, target.height()) : 0;
  request.Fit = fit;

  std::lock_guard lock(FMutex);
  // Declared after the lock and so destroyed before it: FBusy is cleared while FMutex is still
  // held and cannot wipe out the mark of the next request.
  TBusy busy(*this);
  // The helper lets go of an animation's frames for any other request.
  ForgetStream(QStringLiteral("another picture was asked for"));
  TDecodeReply reply;
  TFileDescriptor pixels;
  if (std::optional<TDecodeResult> failed = Exchange(request, fd, &reply, sizeof reply, pixels, true)) return *failed;
  return MapPixels(reply, pixels);
}

// Sends one request and waits for its reply, starting a helper if none is connected. Returns
// nothing on success, with `reply` and perhaps `pixels` filled, or else the failure, after the
// helper has been stopped. `restart` allows one second attempt with a fresh helper; NextFrame
// passes false because a new helper would not know the open animation.
std::optional<TDecodeResult> TDecodeClient::Exchange(const TDecodeRequest& request, int fd, void* reply,
                                                     size_t replySize, TFileDescriptor& pixels, bool restart) {
  // The helper may have been killed just after it answered: never left unreaped.
  const auto cancelled = [this] {
    StopHelper(true);
    return Failed(QStringLiteral("decoding was cancelled"), TDecodeStatus::dsCancelled);
  };
  if (Cancelled()) return cancelled();
  ssize_t n = 0;
  // A helper that died since the last picture shows only when writing to it
  // fails, or, while it is still going down, when its answer never comes:
  // then one fresh start.
  for (int attempt = 0;; ++attempt) {
    if (!FSocket.Valid()) {
      const QString why = StartHelper();
      // Checked before `why`: a cancel kills the helper during its start, and the start's own
      // message would then hide the real cause.
      if (Cancelled()) return cancelled();
      if (!why.isEmpty()) return Failed(why);
    }
    if (!SendPacket(FSocket.Get(), &request, sizeof request, fd)) {
      if (!restart) return Failed(StopHelper(false));
      // The first failed send usually means that the idle helper had died, so attempt 0 goes round
      // again with a new one; a failed send on attempt 1 gives up.
      StopHelper(true);
      if (Cancelled()) return cancelled();
      if (attempt == 1) return Failed(QStringLiteral("the decoder could not be reached"));
      continue;
    }
    n = ReceiveReply(FSocket.Get(), reply, replySize, pixels,
                     TClock::now() + std::chrono::milliseconds(FOptions.DeadlineMs));
    if (n < 0) {
      StopHelper(true);
      if (Cancelled()) return cancelled();
      return Failed(QStringLiteral("decoding took longer than %1 s").arg(Seconds(FOptions.DeadlineMs)));
    }
    if (n > 0) break;
    const QString why = StopHelper(false);
    if (Cancelled()) return cancelled();
    // A crash or a used-up processor limit is reported at once; only an end by SIGKILL is tried
    // again, and only after attempt 0.
    if (!restart || !FKilledFromOutside || attempt == 1) return Failed(why);
  }
  // Whatever reply type is passed in must begin with a TDecodeReply, as its start is read as one
  // here. A wrong length or mark means the two sides no longer agree, so the helper is not kept.
  if (n != ssize_t(replySize) || static_cast<const TDecodeReply*>(reply)->Magic != DecodeProtocolMagic) {
    StopHelper(true);
    return Failed(QStringLiteral("the decoder gave a damaged answer"));
  }
  return std::nullopt;
}

// Turns a reply into a result that owns its mapping. A refusal by the helper is passed on and
// leaves it running; a reply that contradicts itself ends it.
TDecodeResult TDecodeClient::MapPixels(TDecodeReply& reply, TFileDescriptor& pixels) {
  // The text comes from another process and may lack its terminator; without this the conversions
  // below could read past the array.
  reply.Reason[sizeof reply.Reason - 1] = '\0';
  if (reply.Status == TReplyStatus::rsIncomplete)
    return Failed(QString::fromUtf8(reply.Reason), TDecodeStatus::dsIncomplete);
  if (reply.Status != TReplyStatus::rsDecoded || !pixels.Valid()) {
    const QString why = QString::fromUtf8(reply.Reason);
    return Failed(why.isEmpty() ? QStringLiteral("the picture could not be decoded") : why);
  }

  // Trust nothing in the answer: the size must fit what was mapped, and the
  // memory must be sealed, so the helper can no longer shrink it under us.
  const long long w = reply.Width, h = reply.Height, stride = reply.Stride;
  struct stat st {};
  const int seals = fcntl(pixels.Get(), F_GET_SEALS);
  const long long bytes = stride * h;
  // A row holds 4 bytes per pixel plus at most 64 of padding: width 100 allows strides from 400 to
  // 464. Each side may be at most 1048576. The write seal also keeps the contents from changing
  // while they are read.
  if (w <= 0 || h <= 0 || w > 1 << 20 || h > 1 << 20 || stride < w * 4 || stride > w * 4 + 64 ||
      fstat(pixels.Get(), &st) != 0 || st.st_size < bytes || seals < 0 || !(seals & F_SEAL_SHRINK) ||
      !(seals & F_SEAL_WRITE)) {
    StopHelper(true);
    return Failed(QStringLiteral("the decoder gave a damaged answer"));
  }
  void* map = mmap(nullptr, size_t(bytes), PROT_READ, MAP_SHARED, pixels.Get(), 0);
  if (map == MAP_FAILED) return Failed(QStringLiteral("not enough memory to show it"));
  TDecodeResult result;
  result.Status = TDecodeStatus::dsDecoded;
  result.Pixels = std::make_shared<TDecodedPixels>(map, size_t(bytes), int(w), int(h), int(stride),
                                                   reply.HasAlpha != 0);
  return result;
}

// ---------------------------------------------------------------- animations

std::unique_ptr<TFrameStream> TDecodeClient::OpenFrames(const QByteArray& path, TFrameResult& outcome) {
  outcome = TFrameResult();
  TFileDescriptor fd;
  try {
    fd = OpenRegularFile(path);
  } catch (const EFileError& e) {
    outcome.Reason = QString::fromLocal8Bit(e.what());
    return nullptr;
  }
  TDecodeRequest request = NewRequest(TRequestKind::rkOpenFrames);
  // Failures up to here return before ForgetStream, so an animation that is already open stays
  // usable.
  if (!SetExtension(request, ExtensionOf(path))) {
    outcome.Reason = QStringLiteral("unknown picture file extension");
    return nullptr;
  }

  std::lock_guard lock(FMutex);
  TBusy busy(*this);
  ForgetStream(QStringLiteral("another animation was opened"));
  TFrameReply reply;
  TFileDescriptor unused;
  if (std::optional<TDecodeResult> failed = Exchange(request, fd.Get(), &reply, sizeof reply, unused, true)) {
    outcome = FrameFailure(*failed);
    return nullptr;
  }
  reply.Frame.Reason[sizeof reply.Frame.Reason - 1] = '\0';
  if (reply.Frame.Status != TReplyStatus::rsDecoded) {
    outcome.Reason = QString::fromUtf8(reply.Frame.Reason);
    if (outcome.Reason.isEmpty()) outcome.Reason = QStringLiteral("the picture could not be decoded");
    return nullptr;
  }
  outcome.Status = TDecodeStatus::dsDecoded;
  // The animation ended without a frame: the status is dsDecoded yet no stream is returned, so
  // callers must look at `outcome` and not take a null pointer for a failure.
  if (reply.Ended) {
    outcome.Ended = true;
    return nullptr;
  }
  // Ids count up, so a stream object left over from an earlier animation does not match the open
  // one. The new object refers to this client, which must outlive it.
  FOpenStream = ++FStreams;
  return std::unique_ptr<TFrameStream>(new TFrameStream(*this, FOpenStream));
}

TFrameResult TDecodeClient::NextFrame(std::uint64_t stream) {
  std::lock_guard lock(FMutex);
  // Without a live connection there is nothing to go on with: the position in the animation was
  // held by the helper, and starting another would not restore it.
  if (FOpenStream != stream || !FSocket.Valid()) {
    TFrameResult lost;
    lost.Reason = stream == FLostStream && !FStreamLost.isEmpty() ? FStreamLost
                                                                  : QStringLiteral("the decoder let go of the animation");
    return lost;
  }
  TBusy busy(*this);
  const TDecodeRequest request = NewRequest(TRequestKind::rkNextFrame);
  TFrameReply reply;
  TFileDescriptor pixels;
  if (std::optional<TDecodeResult> failed = Exchange(request, -1, &reply, sizeof reply, pixels, false)) {
    FOpenStream = 0;
    return FrameFailure(*failed);
  }
  TFrameResult out;
  if (reply.Frame.Status == TReplyStatus::rsDecoded && reply.Ended) {
    FOpenStream = 0;  // the helper let go of it
    out.Status = TDecodeStatus::dsDecoded;
    out.Ended = true;
    return out;
  }
  TDecodeResult frame = MapPixels(reply.Frame, pixels);
  if (frame.Status != TDecodeStatus::dsDecoded) {
    FOpenStream = 0;
    return FrameFailure(frame);
  }
  out.Status = TDecodeStatus::dsDecoded;
  out.Pixels = std::move(frame.Pixels);
  // Keeps the helper's delay between 0 and one hour: -5 becomes 0, and 5000000 ms becomes 3600000.
  out.DelayMs = std::clamp(reply.DelayMs, 0, 3600 * 1000);
  out.Index = std::max(0, reply.Index);
  return out;
}

void TDecodeClient::CloseFrames(std::uint64_t stream) {
  // Without waiting: a stream is often let go of on a thread that must not
  // wait for another's request. The helper does not answer this one.
  std::unique_lock lock(FMutex, std::try_to_lock);
  // If another request holds the lock, the stream simply stays marked open; the next Request or
  // OpenFrames forgets it. Streams that have already ended or been replaced fail the id test, so
  // closing twice does nothing.
  if (!lock.owns_lock() || FOpenStream != stream || !FSocket.Valid()) return;
  const TDecodeRequest request = NewRequest(TRequestKind::rkCloseFrames);
  if (SendPacket(FSocket.Get(), &request, sizeof request, -1)) FOpenStream = 0;
}

// ---------------------------------------------------------------- TFrameStream

TFrameStream::~TFrameStream() { FClient.CloseFrames(FId); }

// Fetches the next frame and applies the limits on time and frame count. The first result without
// a usable frame is kept in FOver and returned by every later call, without asking the helper
// again.
TFrameResult TFrameStream::Next() {
  if (FOver) return *FOver;
  const auto start = TClock::now();
  TFrameResult r = FClient.NextFrame(FId);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
  if (r.Status == TDecodeStatus::dsDecoded && r.Pixels) {
    // Index 0 marks the start of a new loop, so both limits apply to one pass through the
    // animation and not to its whole playing time.
    if (r.Index == 0) {
      FLoopFrames = 0;
      FLoopWaitMs = 0;
    }
    ++FLoopFrames;
    FLoopWaitMs += waited;
    const TDecodeOptions& o = FClient.Options();
    // The time counted is the whole wait in NextFrame, including any wait for another request on
    // the same client. Exceeding it is a failure, while exceeding the frame limit below ends the
    // animation normally: with a limit of 100, the 101st frame is dropped and Ended returned.
    if (FLoopWaitMs > o.StreamSeconds * 1000LL) {
      r = TFrameResult();
      r.Reason = QStringLiteral("its frames took longer than %1 s to decode").arg(o.StreamSeconds);
    } else if (FLoopFrames > o.FrameLimit) {
      r = TFrameResult();
      r.Status = TDecodeStatus::dsDecoded;
      r.Ended = true;
    } else {
      return r;
    }
  }
  FOver = r;
  // Lets the helper drop frames it may still hold after a limit was reached; where NextFrame has
  // already cleared the id, this has no effect.
  FClient.CloseFrames(FId);
  return r;
}

TDecodeResult TDecodeClient::DecodeDescriptor(int fd, const QString& extension, QSize target, qt::TFitMode fit) {
  try {
    CheckRegularFile(fd);
  } catch (const EFileError& e) {
    return Failed(QString::fromLocal8Bit(e.what()));
  }
  return Request(TRequestKind::rkDecode, fd, extension.toLower(), target, fit);
}

TDecodeResult TDecodeClient::DecodeFile(const QByteArray& path, QSize target, qt::TFitMode fit) {
  TFileStamp stamp;
  TFileDescriptor fd;
  try {
    fd = OpenRegularFile(path, &stamp);
  } catch (const EFileError& e) {
    return Failed(QString::fromLocal8Bit(e.what()));
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A value of 0 or less in RecentSeconds turns this check off. The separate status dsTryLater
  // lets callers tell a file that may still be changing from one that cannot be decoded.
  if (FOptions.RecentSeconds > 0 && ModifiedRecently(stamp, now, FOptions.RecentSeconds))
    return Failed(QStringLiteral("the file was changed moments ago; trying again later"), TDecodeStatus::dsTryLater);
  return Request(TRequestKind::rkDecode, fd.Get(), ExtensionOf(path), target, fit);
}

TDecodeResult TDecodeClient::DecodeData(const QByteArray& data, const QString& extension, QSize target,
                                        qt::TFitMode fit) {
  // The bytes go into an anonymous memory file because a request carries its picture as a
  // descriptor; the file disappears once the last descriptor is closed.
  TFileDescriptor fd(memfd_create("fadrix-picture", MFD_CLOEXEC));
  if (!fd.Valid()) return Failed(QStringLiteral("not enough memory to show it"));
  for (qsizetype done = 0; done < data.size();) {
    // A write may take only part of the data, so the loop goes on from `done`; an interrupted
    // write is repeated, and one that makes no progress is a failure.
    const ssize_t n = write(fd.Get(), data.constData() + done, size_t(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(QStringLiteral("not enough memory to show it"));
    done += n;
  }
  return Request(TRequestKind::rkDecode, fd.Get(), extension.toLower(), target, fit);
}

// Sends no descriptor, extension or size. Request would turn down rkDecode in this form, as it has
// no extension.
TDecodeResult TDecodeClient::SendTestRequest(TRequestKind kind) { return Request(kind, -1, {}, {}); }

}  // namespace fadrix::decode
