/*
 * Turns 32-bit pictures into a video or an animated picture through FFmpeg, one pass from pixels
 * to a finished file. The constructor reserves a temporary file and opens encoder, muxer and
 * scaler; WriteFrame converts the pixels on the caller's thread and queues them; a second thread
 * encodes and muxes them. Finish sends a null frame as the flush, joins that thread, writes the
 * trailer and renames the file. An exception while opening, writing or finishing goes through
 * Abandon, which stops the thread before it frees what the thread uses and then deletes the
 * temporary file. An error on the encoder thread is stored and raised again in a later call by the
 * caller.
 */
#include "media/VideoWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace fadrix::media {

namespace {

// One row per format. Muxer and Encoder are looked up by name, and PixelFormat is both what the
// encoder takes and what the scaler converts to, so the two cannot drift apart. The enum value is
// the row's index: a new format needs its row at the same position.
struct TFormatInfo {
  const char* Extension;
  const char* Muxer;
  const char* Encoder;
  AVPixelFormat PixelFormat;
};

// In TMediaFormat order. GIF takes 3-3-2 colours with error diffusion: the
// palette is the same for every frame, so a still picture held for seconds
// repeats as empty frames.
const TFormatInfo kFormats[] = {
    {".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P},
    {".webm", "webm", "libvpx-vp9", AV_PIX_FMT_YUV420P},
    {".gif", "gif", "gif", AV_PIX_FMT_RGB8},
    {".webp", "webp", "libwebp_anim", AV_PIX_FMT_BGRA},
    {".apng", "apng", "apng", AV_PIX_FMT_RGB24},
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so each byte goes in as unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// A name beside `path` that nothing else uses, reserved by creating it.
std::string ReserveTemporary(const std::string& path) {
  // The counter keeps names apart between writers on different threads of one process, the process
  // id between processes.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For "show.mp4" in process 1234 the first name is ".show.mp4.1234-0.part". It lies in the
    // target's folder so that the final rename stays within one file system.
    const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + ".part";
    const std::string candidate = (dir / name).string();
    // O_EXCL makes the test for existence and the creation one step: a name already taken gives
    // EEXIST and the next counter value is tried. Any other error would come back for each name,
    // so it ends the search at once.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
    if (errno != EEXIST) throw EMediaError("cannot write '" + path + "': " + std::strerror(errno));
  }
  throw EMediaError("cannot write '" + path + "': no free temporary name");
}

}  // namespace

TMediaFormat FormatForPath(const std::string& path) {
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  for (int i = 0; i < int(std::size(kFormats)); ++i)
    if (ext == kFormats[i].Extension) return TMediaFormat(i);
  throw EMediaError("cannot tell the format of '" + path + "': its name must end in " + MediaExtensions());
}

const char* MediaExtensions() { return ".mp4, .webm, .gif, .webp or .apng"; }

bool IsLossless(TMediaFormat format) { return format == mfApng; }

bool NeedsEvenSize(TMediaFormat format) { return format == mfMp4 || format == mfWebm; }

// Everything the writer owns. Frames, Scaler and the paths are used by the caller's thread, while
// the queue fields are shared under QueueMutex. Pointers stay null until Open sets them, so
// Release can clean up after an Open that failed halfway.
struct TVideoWriter::TState {
  std::string Path, Temporary;
  TMediaFormat Format = mfMp4;
  int Width = 0, Height = 0;
  AVFormatContext* Muxer = nullptr;
  AVCodecContext* Codec = nullptr;
  AVStream* Stream = nullptr;
  AVPacket* Packet = nullptr;
  SwsContext* Scaler = nullptr;
  long long Frames = 0;
  bool HeaderWritten = false;
  bool Done = false;

  // The encoder runs on a thread of its own, so that the caller composes the
  // next frame meanwhile. Frames pass through a short queue (a null frame
  // asks for the flush); the encoder, muxer and packet belong to that thread
  // from Open until it is joined.
  static constexpr std::size_t MaxQueued = 3;
  std::thread Encoder;
  std::mutex QueueMutex;
  std::condition_variable QueueChanged;
  std::deque<AVFrame*> Queue;       // guarded by QueueMutex
  bool Stopping = false;            // guarded by QueueMutex
  std::exception_ptr EncoderError;  // guarded by QueueMutex

  void EncoderLoop();
  // Hands a frame (or the flush) to the encoder; raises the encoder's error.
  void Push(AVFrame* frame);
  void RaiseEncoderError();
  void StopEncoder();

  // A code of 0 means there is no FFmpeg error to translate, and the message ends after `what`. It
  // is also called on the encoder thread, where EncoderLoop catches the exception.
  [[noreturn]] void Fail(const std::string& what, int code) const {
    throw EMediaError("cannot write '" + Path + "': " + what + (code ? ": " + AvError(code) : std::string()));
  }

  void Open(int fps);
  void Encode(AVFrame* frame);
  void Release();
  // An empty Temporary means there is nothing to delete; Finish clears it after the rename so that
  // the destructor leaves the finished file alone. Errors are ignored because this runs during
  // cleanup.
  void Remove() {
    if (Temporary.empty()) return;
    std::error_code ec;
    std::filesystem::remove(Temporary, ec);
    Temporary.clear();
  }
};

void TVideoWriter::TState::Open(int fps) {
  const TFormatInfo& info = kFormats[Format];
  const AVCodec* encoder = avcodec_find_encoder_by_name(info.Encoder);
  if (!encoder) Fail(std::string("the encoder ") + info.Encoder + " is missing", 0);
  // The muxer is named explicitly because the temporary name ends in ".part", from which FFmpeg
  // could not guess one.
  int rc = avformat_alloc_output_context2(&Muxer, nullptr, info.Muxer, Temporary.c_str());
  if (rc < 0 || !Muxer) Fail("no muxer", rc);
  Muxer->flags |= AVFMT_FLAG_BITEXACT;
  Stream = avformat_new_stream(Muxer, nullptr);
  Codec = avcodec_alloc_context3(encoder);
  if (!Stream || !Codec) Fail("out of memory", AVERROR(ENOMEM));
  Codec->width = Width;
  Codec->height = Height;
  Codec->pix_fmt = info.PixelFormat;
  Codec->time_base = AVRational{1, fps};
  Codec->framerate = AVRational{fps, 1};
  Codec->sample_aspect_ratio = AVRational{1, 1};
  Codec->flags |= AV_CODEC_FLAG_BITEXACT;
  // Such containers keep the codec's headers once, in the file header. The flag has to be set
  // before avcodec_open2, which produces them.
  if (Muxer->oformat->flags & AVFMT_GLOBALHEADER) Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  switch (Format) {
    case mfMp4:
      // 1080p at 30 fps well above real time, transitions and all.
      av_dict_set(&options, "preset", "superfast", 0);
      av_dict_set(&options, "crf", "20", 0);
      // Beyond a few frame threads the encoder only holds more frames.
      Codec->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 6u));
      // Tags the stream with the limited range and BT.601 matrix that swscale uses by default, so
      // that players convert back with the same numbers.
      Codec->color_range = AVCOL_RANGE_MPEG;
      Codec->colorspace = AVCOL_SPC_SMPTE170M;
      break;
    case mfWebm:
      av_dict_set(&options, "deadline", "realtime", 0);
      av_dict_set(&options, "cpu-used", "8", 0);
      av_dict_set(&options, "crf", "30", 0);
      // With libvpx a bit rate of 0 beside crf selects constant quality; otherwise the rate would
      // act as a cap.
      av_dict_set(&options, "b", "0", 0);
      av_dict_set(&options, "row-mt", "1", 0);
      Codec->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
      Codec->color_range = AVCOL_RANGE_MPEG;
      Codec->colorspace = AVCOL_SPC_SMPTE170M;
      break;
    case mfWebp:
      av_dict_set(&options, "quality", "85", 0);
      break;
    case mfApng:
      av_dict_set(&options, "pred", "paeth", 0);
      break;
    case mfGif:
      break;
  }
  rc = avcodec_open2(Codec, encoder, &options);
  av_dict_free(&options);
  if (rc < 0) Fail(std::string("cannot open the encoder ") + info.Encoder, rc);
  // Copied after the encoder is open, since opening fills in the extra data the container header
  // needs.
  rc = avcodec_parameters_from_context(Stream->codecpar, Codec);
  if (rc < 0) Fail("stream parameters", rc);
  // Only a wish: avformat_write_header may choose another time base, which is why Encode rescales
  // each packet.
  Stream->time_base = Codec->time_base;
  Stream->avg_frame_rate = Codec->framerate;

  rc = avio_open(&Muxer->pb, Temporary.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) Fail("cannot open the file", rc);
  AVDictionary* muxing = nullptr;
  // Animated pictures play on forever, as the show does.
  if (Format == mfGif || Format == mfWebp) av_dict_set(&muxing, "loop", "0", 0);
  if (Format == mfApng) av_dict_set(&muxing, "plays", "0", 0);
  rc = avformat_write_header(Muxer, &muxing);
  av_dict_free(&muxing);
  if (rc < 0) Fail("cannot write the header", rc);
  HeaderWritten = true;

  Packet = av_packet_alloc();
  if (!Packet) Fail("out of memory", AVERROR(ENOMEM));

  SwsContext* sws = sws_alloc_context();
  if (!sws) Fail("out of memory", AVERROR(ENOMEM));
  Scaler = sws;
  av_opt_set_int(sws, "srcw", Width, 0);
  av_opt_set_int(sws, "srch", Height, 0);
  av_opt_set_int(sws, "src_format", AV_PIX_FMT_BGR0, 0);
  av_opt_set_int(sws, "dstw", Width, 0);
  av_opt_set_int(sws, "dsth", Height, 0);
  av_opt_set_int(sws, "dst_format", Codec->pix_fmt, 0);
  // Source and target have the same size, so point sampling is enough. The RGB targets also ask
  // for exact rounding.
  av_opt_set_int(sws, "sws_flags", SWS_POINT | (Codec->pix_fmt == AV_PIX_FMT_YUV420P ? 0 : SWS_ACCURATE_RND | SWS_BITEXACT), 0);
  if (Format == mfGif) av_opt_set(sws, "sws_dither", "ed", 0);
  rc = sws_init_context(sws, nullptr, nullptr);
  if (rc < 0) Fail("colour conversion", rc);
  // Started last: from here on the codec, muxer and packet are used by the other thread, and a
  // failure above leaves no thread to stop.
  Encoder = std::thread([this] { EncoderLoop(); });
}

void TVideoWriter::TState::EncoderLoop() {
  for (;;) {
    AVFrame* frame;
    {
      std::unique_lock lock(QueueMutex);
      QueueChanged.wait(lock, [&] { return Stopping || !Queue.empty(); });
      // Stopping wins over frames still queued; they are left for StopEncoder to free.
      if (Stopping) return;
      frame = Queue.front();
      Queue.pop_front();
    }
    // Wakes a Push waiting for room. Both directions share one condition variable, hence
    // notify_all.
    QueueChanged.notify_all();
    const bool flush = frame == nullptr;
    bool failed = false;
    try {
      Encode(frame);
    } catch (...) {
      failed = true;
      std::lock_guard lock(QueueMutex);
      EncoderError = std::current_exception();
      // Set together with the error under one lock, so a Push that sees Stopping after a failure
      // also finds the error to raise.
      Stopping = true;
    }
    av_frame_free(&frame);
    QueueChanged.notify_all();
    if (flush || failed) return;
  }
}

// Takes ownership of the frame in every case: it is queued, or freed here when the encoder has
// stopped. Blocks while MaxQueued frames wait. A refused flush is null and returns quietly, so
// Finish checks for the error itself after joining.
void TVideoWriter::TState::Push(AVFrame* frame) {
  {
    std::unique_lock lock(QueueMutex);
    QueueChanged.wait(lock, [&] { return Stopping || Queue.size() < MaxQueued; });
    if (!Stopping) {
      Queue.push_back(frame);
      frame = nullptr;
    }
  }
  QueueChanged.notify_all();
  if (frame) {
    av_frame_free(&frame);
    RaiseEncoderError();
  }
}

void TVideoWriter::TState::RaiseEncoderError() {
  std::lock_guard lock(QueueMutex);
  if (EncoderError) std::rethrow_exception(EncoderError);
}

// Can be called repeatedly, and also when the thread never started. Once the join returns nobody
// else touches the queue, so it is emptied without the lock.
void TVideoWriter::TState::StopEncoder() {
  {
    std::lock_guard lock(QueueMutex);
    Stopping = true;
  }
  QueueChanged.notify_all();
  if (Encoder.joinable()) Encoder.join();
  for (AVFrame* frame : Queue) av_frame_free(&frame);
  Queue.clear();
}

void TVideoWriter::TState::Encode(AVFrame* frame) {
  // A null frame switches the encoder to draining; the loop then runs until AVERROR_EOF. For a
  // normal frame it ends at EAGAIN, when the encoder wants more input, so no output is left to
  // block the next send.
  int rc = avcodec_send_frame(Codec, frame);
  if (rc < 0) Fail("encoding failed", rc);
  for (;;) {
    rc = avcodec_receive_packet(Codec, Packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
    if (rc < 0) Fail("encoding failed", rc);
    if (Packet->duration == 0) Packet->duration = 1;
    // From frames to the muxer's units: at 30 fps with a stream base of 1/15360, pts 3 becomes
    // 1536. A missing duration is set to 1 first, while the unit is still one frame.
    av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
    Packet->stream_index = Stream->index;
    rc = av_interleaved_write_frame(Muxer, Packet);
    av_packet_unref(Packet);
    if (rc < 0) Fail("cannot write a frame", rc);
  }
}

void TVideoWriter::TState::Release() {
  // Must come first, as the thread may still be using the codec, packet and muxer freed below.
  StopEncoder();
  sws_freeContext(Scaler);
  Scaler = nullptr;
  av_packet_free(&Packet);
  avcodec_free_context(&Codec);
  if (Muxer) {
    // Some muxers hold a packet back until the trailer and free it only
    // there; the file goes anyway.
    if (HeaderWritten && Muxer->pb) av_write_trailer(Muxer);
    HeaderWritten = false;
    if (Muxer->pb) avio_closep(&Muxer->pb);
    avformat_free_context(Muxer);
    Muxer = nullptr;
  }
}

// Arguments are checked before a temporary file exists, so a refused one leaves nothing to remove.
// After that the catch has to call Abandon, because a constructor that throws never gets its
// destructor run.
TVideoWriter::TVideoWriter(const std::string& path, int width, int height, int fps) : F(new TState) {
  F->Path = path;
  F->Format = FormatForPath(path);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw EMediaError("cannot write '" + path + "': a size of " + std::to_string(width) + " x " +
                      std::to_string(height) + " is out of range");
  if (NeedsEvenSize(F->Format) && (width % 2 || height % 2))
    throw EMediaError("cannot write '" + path + "': the format needs an even width and height, not " +
                      std::to_string(width) + " x " + std::to_string(height));
  if (fps < 1 || fps > 240) throw EMediaError("cannot write '" + path + "': " + std::to_string(fps) + " fps");
  F->Width = width;
  F->Height = height;
  // This level is process-wide and applies to other uses of FFmpeg in the process too.
  av_log_set_level(AV_LOG_ERROR);
  F->Temporary = ReserveTemporary(path);
  try {
    F->Open(fps);
  } catch (...) {
    Abandon();
    throw;
  }
}

TVideoWriter::~TVideoWriter() { Abandon(); }

void TVideoWriter::WriteFrame(const std::uint8_t* top, std::ptrdiff_t stride, int repeats) {
  if (F->Done || !F->Codec) throw EMediaError("cannot write '" + F->Path + "': the writer is closed");
  try {
    // An earlier frame may have failed meanwhile; checking here saves the conversion.
    F->RaiseEncoderError();
    AVFrame* frame = av_frame_alloc();
    if (!frame) F->Fail("out of memory", AVERROR(ENOMEM));
    frame->format = F->Codec->pix_fmt;
    frame->width = F->Width;
    frame->height = F->Height;
    int rc = av_frame_get_buffer(frame, 0);
    if (rc < 0) {
      av_frame_free(&frame);
      F->Fail("frame buffer", rc);
    }
    const std::uint8_t* src[4] = {top, nullptr, nullptr, nullptr};
    const int srcStride[4] = {int(stride), 0, 0, 0};
    sws_scale(F->Scaler, src, srcStride, 0, F->Height, frame->data, frame->linesize);
    // A still picture is converted once: its copies share the pixels.
    for (int i = 0; i < repeats; ++i) {
      // With repeats = 3 the first two passes queue clones and the last queues the frame itself.
      // Each has its own pts but refers to the same pixel buffer.
      AVFrame* copy = i + 1 < repeats ? av_frame_clone(frame) : frame;
      if (!copy) {
        av_frame_free(&frame);
        F->Fail("out of memory", AVERROR(ENOMEM));
      }
      // Counted in units of 1/fps: at 30 fps frame 45 appears at 1.5 seconds.
      copy->pts = F->Frames;
#if LIBAVUTIL_VERSION_MAJOR >= 58
      copy->duration = 1;
#else
      copy->pkt_duration = 1;
#endif
      // Push now owns the frame, so the catch below must not free it again.
      if (copy == frame) frame = nullptr;
      try {
        F->Push(copy);
      } catch (...) {
        av_frame_free(&frame);
        throw;
      }
      ++F->Frames;
    }
  } catch (...) {
    Abandon();
    throw;
  }
}

void TVideoWriter::WriteFrame(const TBitmap& frame, int repeats) {
  if (frame.Width() != F->Width || frame.Height() != F->Height)
    throw EMediaError("cannot write '" + F->Path + "': a frame of " + std::to_string(frame.Width()) + " x " +
                      std::to_string(frame.Height()) + " in a video of " + std::to_string(F->Width) + " x " +
                      std::to_string(F->Height));
  // The top row lies last in memory, so the walk starts there and steps backwards.
  WriteFrame(frame.ScanLine(0), -std::ptrdiff_t(frame.Stride()), repeats);
}

void TVideoWriter::Finish() {
  if (F->Done || !F->Codec) throw EMediaError("cannot write '" + F->Path + "': the writer is closed");
  try {
    if (F->Frames == 0) F->Fail("no frame to write", 0);
    F->Push(nullptr);
    // The muxer belongs to the encoder thread until this returns. Errors from the last queued
    // frames or the flush are certain to be visible only afterwards.
    F->Encoder.join();
    F->RaiseEncoderError();
    int rc = av_write_trailer(F->Muxer);
    // Cleared before the result is checked, so that Release does not write a second trailer after
    // a failure.
    F->HeaderWritten = false;
    if (rc < 0) F->Fail("cannot complete the file", rc);
    // Closing writes out what is still buffered, so a full disk may show up only here, before the
    // file gets its real name.
    rc = avio_closep(&F->Muxer->pb);
    if (rc < 0) F->Fail("cannot complete the file", rc);
    std::error_code ec;
    std::filesystem::rename(F->Temporary, F->Path, ec);
    if (ec) F->Fail(ec.message(), 0);
    F->Temporary.clear();
    F->Done = true;
    F->Release();
  } catch (...) {
    Abandon();
    throw;
  }
}

void TVideoWriter::Abandon() {
  F->Release();
  F->Remove();
  F->Done = true;
}

TMediaFormat TVideoWriter::Format() const { return F->Format; }
// Counts frames accepted into the queue; the encoder may still be a few behind.
long long TVideoWriter::FramesWritten() const { return F->Frames; }
const std::string& TVideoWriter::Path() const { return F->Path; }

}  // namespace fadrix::media
