// TVideoWriter: 32-bit frames in, a video or an animated picture out, written
// through FFmpeg's libraries.
//
// The file's extension picks the format: .mp4 (H.264), .webm (VP9), .gif,
// .webp and .apng (animated, looping). Every frame lasts 1/fps seconds. The
// file is written under a temporary name in the same folder and takes its
// own name only when Finish succeeds; a writer destroyed or abandoned before
// that removes what it wrote, so a failed or cancelled export leaves nothing.
// Encoders and muxers run bit-exact (no version or time stamp in the file),
// so the same frames give the same bytes for the lossless formats.
//
// One thread at a time; every failure is an EMediaError naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Bitmap.h"

namespace fadrix::media {

class EMediaError : public EFadrixError {
 public:
  using EFadrixError::EFadrixError;
};

enum TMediaFormat { mfMp4, mfWebm, mfGif, mfWebp, mfApng };

// The format for a file name, by its extension (any letter case). Raises
// EMediaError for any other extension.
TMediaFormat FormatForPath(const std::string& path);
// ".mp4, .webm, .gif, .webp or .apng", for messages.
const char* MediaExtensions();
// Whether the format stores the frames exactly as given.
bool IsLossless(TMediaFormat format);
// Whether the format needs an even width and height (4:2:0 chroma).
bool NeedsEvenSize(TMediaFormat format);

class TVideoWriter {
 public:
  // Opens the temporary file and the encoder. Raises EMediaError for a size
  // the format cannot take, a folder that cannot be written, or an encoder
  // that is missing.
  TVideoWriter(const std::string& path, int width, int height, int fps);
  ~TVideoWriter();
  TVideoWriter(const TVideoWriter&) = delete;
  TVideoWriter& operator=(const TVideoWriter&) = delete;

  // One frame of width x height pixels (blue, green, red, unused byte) whose
  // top row starts at `top`, the next row `stride` bytes on (negative for a
  // bottom-up layout), `repeats` times in a row.
  void WriteFrame(const std::uint8_t* top, std::ptrdiff_t stride, int repeats = 1);
  // A bitmap of the writer's size.
  void WriteFrame(const TBitmap& frame, int repeats = 1);
  // Flushes the encoder, completes the file and gives it its name.
  void Finish();
  // Stops and removes the temporary file; nothing is left.
  void Abandon();

  TMediaFormat Format() const;
  long long FramesWritten() const;
  const std::string& Path() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

}  // namespace fadrix::media
