// The messages between the application and its decoding helper.
//
// One SOCK_SEQPACKET socket pair: every message is one packet, so a message
// arrives whole or not at all. The application sends a TDecodeRequest with
// the picture as a descriptor (SCM_RIGHTS): the file itself, opened and
// checked as a regular file, or a memfd holding bytes. The helper answers
// with one TDecodeReply; on success it carries a sealed memfd (no shrinking,
// growing or writing any more) holding Height rows of Stride bytes of
// premultiplied 32-bit pixels (blue, green, red, alpha in memory). The helper
// handles one request at a time and keeps nothing between them, except the
// frames of one animated picture:
//
// rkOpenFrames sends an animated picture once (a descriptor as for rkDecode)
// and is answered by a TFrameReply without pixels: Ended set for a still
// picture, otherwise the helper now holds the file and its decoder. Each
// rkNextFrame is answered by a TFrameReply with the next frame's pixels (as
// a decoded picture's) and its delay, or Ended after the last one. Frames
// are decoded only when asked for, so at most one is on its way and each has
// the deadline and processor time of a picture. rkCloseFrames (which has no
// answer), another rkOpenFrames or an rkDecode lets go of the frames.
#pragma once

#include <cstdint>

#include "qt/FitMode.h"

namespace fadrix::decode {

inline constexpr std::uint32_t DecodeProtocolMagic = 0x46445831;  // "FDX1"

enum class TRequestKind : std::uint32_t {
  rkDecode = 1,
  rkCrash = 2,  // test builds only: the helper aborts, as a broken decoder would
  rkHang = 3,   // test builds only: the helper loops until its deadline
  rkProbeFiles = 4,    // test builds only: says which of /tmp, /etc, /usr/share it can open
  rkProbeNetwork = 5,  // test builds only: tries to open a network socket
  rkOpenFrames = 6,
  rkNextFrame = 7,
  rkCloseFrames = 8,
};

struct TDecodeRequest {
  std::uint32_t Magic = DecodeProtocolMagic;
  TRequestKind Kind = TRequestKind::rkDecode;
  std::int32_t TargetWidth = 0;  // 0: native size; otherwise met as Fit says, never enlarged
  std::int32_t TargetHeight = 0;
  qt::TFitMode Fit = qt::TFitMode::fmWithin;  // how a larger picture meets the target
  std::int64_t ByteLimit = 0;  // the most the helper reads from the descriptor
  std::uint32_t CpuSeconds = 0;  // processor time for this picture
  char Extension[12] = {};       // lower case, no dot, NUL-terminated
};

enum class TReplyStatus : std::uint32_t {
  rsDecoded = 1,
  rsFailed = 2,      // Reason says why
  rsIncomplete = 3,  // the file ends early: it may still be being written
};

struct TDecodeReply {
  std::uint32_t Magic = DecodeProtocolMagic;
  TReplyStatus Status = TReplyStatus::rsFailed;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Stride = 0;
  std::uint32_t HasAlpha = 0;  // some pixel is not opaque
  char Reason[512] = {};        // UTF-8, NUL-terminated
};

// The answer to rkOpenFrames and rkNextFrame.
struct TFrameReply {
  TDecodeReply Frame;       // the frame's pixels, as a picture's
  std::int32_t DelayMs = 0;  // how long the frame stays
  std::int32_t Index = 0;    // within its loop: 0 for the first frame
  std::uint32_t Ended = 0;   // no frame (follows): a still picture, or the end
};

// Test builds of the helper hang on a picture file that begins with this.
inline constexpr char TestHangingPicture[] = "FADRIX TEST: HANG";

// The helper's descriptor for its end of the socket pair.
inline constexpr int DecodeSocketFd = 3;

}  // namespace fadrix::decode
