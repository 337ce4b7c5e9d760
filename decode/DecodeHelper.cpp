// fadrix-decode: the application's decoding helper. It inherits one end of a
// socket pair as descriptor 3, prepares every decoder, confines itself and
// then answers requests (see DecodeProtocol.h) until the socket closes.
#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "decode/DecodeProtocol.h"
#include "decode/Packets.h"
#include "decode/PictureDecoder.h"
#include "decode/SafeFile.h"
#include "decode/Sandbox.h"
#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"

namespace fadrix::decode {
namespace {

// A tiny picture of every kind, decoded once before the sandbox closes, so
// that every image plugin, codec library and the font machinery is loaded.
void PreloadDecoders() {
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    QImageReader reader(&empty, format);
    (void)reader.canRead();
  }
  QImage sample(4, 3, QImage::Format_ARGB32);
  sample.fill(qRgba(10, 20, 30, 128));
  for (const char* format : {"png", "jpeg", "bmp", "gif", "ico", "webp", "tiff"}) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, format).write(sample)) continue;
    try {
      (void)DecodePicture(buffer.data(), QString::fromLatin1(format));
    } catch (const std::exception&) {
    }
  }
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
      "<text x='1' y='15' font-size='12'>Aa \xe6\x97\xa5</text></svg>";
  try {
    (void)DecodePicture(svg, QStringLiteral("svg"));
  } catch (const std::exception&) {
  }
  // The metafile libraries are linked in; what they read lazily (fonts) is
  // under /usr, which stays readable.
}

void CopyReason(TDecodeReply& reply, const std::string& why) {
  std::strncpy(reply.Reason, why.c_str(), sizeof reply.Reason - 1);
}

// Writes the pixels (premultiplied ARGB32, or ARGB32, premultiplied on the
// way) into a sealed memfd; returns it, or -1 with `reply` saying why.
int PixelsToMemfd(const QImage& image, TDecodeReply& reply) {
  const int w = image.width(), h = image.height();
  const long long stride = static_cast<long long>(w) * 4, bytes = stride * h;
  TFileDescriptor fd(memfd_create("fadrix-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd.Valid() || ftruncate(fd.Get(), off_t(bytes)) != 0) {
    CopyReason(reply, "not enough memory to decode it");
    return -1;
  }
  void* map = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
  if (map == MAP_FAILED) {
    CopyReason(reply, "not enough memory to decode it");
    return -1;
  }
  const bool premultiply = image.format() == QImage::Format_ARGB32;
  bool alpha = false;
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const quint32*>(image.constScanLine(y));
    auto* dst = reinterpret_cast<quint32*>(static_cast<unsigned char*>(map) + y * stride);
    if (premultiply) {
      quint32 all = 0xFF000000u;
      for (int x = 0; x < w; ++x) {
        dst[x] = qPremultiply(src[x]);
        all &= src[x];
      }
      alpha = alpha || (all >> 24) != 0xFF;
      continue;
    }
    std::memcpy(dst, src, size_t(stride));
    if (!alpha)
      for (int x = 0; x < w; ++x)
        if ((src[x] >> 24) != 0xFF) {
          alpha = true;
          break;
        }
  }
  munmap(map, size_t(bytes));
  if (fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    CopyReason(reply, "the pixels could not be handed over");
    return -1;
  }
  reply.Status = TReplyStatus::rsDecoded;
  reply.Width = w;
  reply.Height = h;
  reply.Stride = int(stride);
  reply.HasAlpha = alpha ? 1 : 0;
  return fd.Release();
}

#ifdef FADRIX_DECODE_TEST_COMMANDS
[[noreturn]] void Hang() {
  volatile unsigned long spin = 0;
  for (;;) spin = spin + 1;
}
#endif

// The picture's bytes, at most the request's limit.
QByteArray ReadPicture(const TDecodeRequest& request, int pictureFd) {
  CheckRegularFile(pictureFd);
  QByteArray data = ReadAtMost(pictureFd, request.ByteLimit > 0 ? request.ByteLimit : 256LL << 20);
#ifdef FADRIX_DECODE_TEST_COMMANDS
  // A picture that hangs its decoder, for the tests of whoever waits for one.
  if (data.startsWith(TestHangingPicture)) Hang();
#endif
  return data;
}

QString ExtensionOf(const TDecodeRequest& request) {
  char ext[sizeof request.Extension + 1] = {};
  std::memcpy(ext, request.Extension, sizeof request.Extension);
  return QString::fromLatin1(ext);
}

int Decode(const TDecodeRequest& request, int pictureFd, TDecodeReply& reply) {
  try {
    const QByteArray data = ReadPicture(request, pictureFd);
    const qt::TFitMode fit = request.Fit == qt::TFitMode::fmCover ? qt::TFitMode::fmCover : qt::TFitMode::fmWithin;
    const QImage image =
        DecodePicture(data, ExtensionOf(request), QSize(request.TargetWidth, request.TargetHeight), fit);
    return PixelsToMemfd(image, reply);
  } catch (const EIncompleteFile& e) {
    reply.Status = TReplyStatus::rsIncomplete;
    CopyReason(reply, e.what());
  } catch (const std::bad_alloc&) {
    CopyReason(reply, "not enough memory to decode it");
  } catch (const std::exception& e) {
    CopyReason(reply, e.what());
  }
  return -1;
}

bool Send(int socket, const TDecodeReply& reply, int fd) { return SendPacket(socket, &reply, sizeof reply, fd); }

// The animated picture whose frames are being asked for, one at a time.
std::unique_ptr<qt::TFrameSource> Frames;

void OpenFrames(const TDecodeRequest& request, int pictureFd, TFrameReply& reply) {
  Frames.reset();
  try {
    Frames = qt::OpenAnimationData(ReadPicture(request, pictureFd), ExtensionOf(request));
    reply.Frame.Status = TReplyStatus::rsDecoded;
    reply.Ended = Frames ? 0 : 1;
  } catch (const std::bad_alloc&) {
    CopyReason(reply.Frame, "not enough memory to decode it");
  } catch (const std::exception& e) {
    CopyReason(reply.Frame, e.what());
  }
}

int NextFrame(TFrameReply& reply) {
  if (!Frames) {
    CopyReason(reply.Frame, "no animated picture is open");
    return -1;
  }
  try {
    qt::TAnimationFrame frame;
    if (!Frames->Next(frame)) {
      Frames.reset();
      reply.Frame.Status = TReplyStatus::rsDecoded;
      reply.Ended = 1;
      return -1;
    }
    // ARGB32 (as GIF frames come) is premultiplied while it is handed over:
    // no second frame in memory.
    QImage image = frame.Image.format() == QImage::Format_ARGB32 ? std::move(frame.Image)
                                                                  : qt::PremultipliedImage(frame.Image);
    frame.Image = QImage();
    // RGB32's fourth byte is always 0xFF: the same bytes as opaque premultiplied.
    if (image.format() == QImage::Format_RGB32) image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    reply.DelayMs = frame.DelayMs;
    reply.Index = frame.Index;
    return PixelsToMemfd(image, reply.Frame);
  } catch (const std::bad_alloc&) {
    CopyReason(reply.Frame, "not enough memory to decode it");
  } catch (const std::exception& e) {
    CopyReason(reply.Frame, e.what());
  }
  Frames.reset();
  return -1;
}

bool IsFrameRequest(TRequestKind kind) {
  return kind == TRequestKind::rkOpenFrames || kind == TRequestKind::rkNextFrame ||
         kind == TRequestKind::rkCloseFrames;
}

void ServeFrames(int socket, const TDecodeRequest& request, int pictureFd) {
  TFrameReply reply;
  TFileDescriptor pixels;
  if (request.Kind == TRequestKind::rkOpenFrames && pictureFd >= 0) {
    OpenFrames(request, pictureFd, reply);
  } else if (request.Kind == TRequestKind::rkNextFrame) {
    pixels.Reset(NextFrame(reply));
  } else if (request.Kind == TRequestKind::rkCloseFrames) {
    Frames.reset();
    return;  // unanswered: the application does not wait for it
  } else {
    CopyReason(reply.Frame, "the decoder received a damaged request");
  }
  if (!SendPacket(socket, &reply, sizeof reply, pixels.Get())) _exit(0);
}

[[noreturn]] void Serve(int socket) {
  for (;;) {
    TDecodeRequest request;
    TFileDescriptor picture;
    bool truncated = false;
    const ssize_t n = ReceivePacket(socket, &request, sizeof request, picture, &truncated);
    if (n <= 0) _exit(0);  // the application has gone
    TDecodeReply reply;
    TFileDescriptor pixels;
    SetCpuBudget(request.CpuSeconds ? request.CpuSeconds : 10);
    const bool whole = n == ssize_t(sizeof request) && request.Magic == DecodeProtocolMagic && !truncated;
    if (whole && IsFrameRequest(request.Kind)) {
      ServeFrames(socket, request, picture.Get());
      continue;
    }
    Frames.reset();
    if (!whole) {
      CopyReason(reply, "the decoder received a damaged request");
    } else if (request.Kind == TRequestKind::rkDecode && picture.Valid()) {
      pixels.Reset(Decode(request, picture.Get(), reply));
#ifdef FADRIX_DECODE_TEST_COMMANDS
    } else if (request.Kind == TRequestKind::rkCrash) {
      std::abort();
    } else if (request.Kind == TRequestKind::rkHang) {
      Hang();
    } else if (request.Kind == TRequestKind::rkProbeFiles) {
      std::string seen;
      for (const char* place : {"/tmp", "/etc", "/usr/share"}) {
        TFileDescriptor fd(open(place, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        seen += std::string(seen.empty() ? "" : " ") + place + (fd.Valid() ? ":open" : ":refused");
      }
      CopyReason(reply, seen);
    } else if (request.Kind == TRequestKind::rkProbeNetwork) {
      TFileDescriptor fd(::socket(AF_INET, SOCK_STREAM, 0));
      CopyReason(reply, fd.Valid() ? "network socket opened" : "network socket refused");
#endif
    } else {
      CopyReason(reply, "the decoder received a damaged request");
    }
    picture.Reset();
    if (!Send(socket, reply, pixels.Get())) _exit(0);
  }
}

}  // namespace
}  // namespace fadrix::decode

int main(int argc, char** argv) {
  using namespace fadrix::decode;
  // Only the socket is inherited on purpose; anything else leaked in is closed.
  close_range(DecodeSocketFd + 1, ~0U, 0);
  long long memoryMb = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--memory-mb") == 0) memoryMb = std::atoll(argv[i + 1]);
  SetProcessLimits(memoryMb * 1024 * 1024);
  // No display, no session bus: pictures are drawn into memory only.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Nobody reads what the helper would print; decoders' warnings are
  // caught where they matter (while decoding).
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  PreloadDecoders();
  if (!EnterSandbox()) return 2;
  TDecodeReply ready;
  ready.Status = TReplyStatus::rsDecoded;
  if (!Send(DecodeSocketFd, ready, -1)) return 0;
  Serve(DecodeSocketFd);
}
