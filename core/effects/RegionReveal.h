// Copying the new picture through a clip region: the last step of every
// region-shaped reveal.
#pragma once

#include <optional>

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"

namespace fadrix {

// Removes the clip of a device context when it leaves scope, however the
// drawing in between ends.
class TClipGuard {
 public:
  explicit TClipGuard(HDC dc) : FDC(dc) {}
  ~TClipGuard() { SelectClipRgn(FDC, nullptr); }
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;

 private:
  HDC FDC;
};

// Copies Image (0, 0, W, H) onto Display at (0, 0) with Rgn as the clip, then
// removes the clip and releases Rgn, on every path. A null Rgn selects no
// clip, so the whole picture is copied: callers that must draw nothing then
// test for it first.
void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn);

// Copies Block of Image onto the same place of Display: a reveal through a
// rectangle. Under a clip already selected it is a plain copy.
void RevealInPlace(TBitmap& Display, const TBitmap& Image, const TRect& Block);

// The frame of a reveal: Image inside Shape, OldPic outside it, each row of
// Display written once from left to right. All three are the same size and
// Shape lies on them.
void DrawRevealed(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, const TRegion& Shape);

// While one frame is composed on this thread: what reveals onto Display
// copied. When the frame's only drawing was reveals, the frame is the old
// screen outside their regions and the new picture inside them.
class TRevealWatch {
 public:
  // Capturing, the reveals onto Display only say what they would copy.
  explicit TRevealWatch(const TBitmap& Display, bool Capture = false);
  ~TRevealWatch();
  TRevealWatch(const TRevealWatch&) = delete;
  TRevealWatch& operator=(const TRevealWatch&) = delete;

  // The union of the reveals' regions, when the reveals drew all of the
  // `marks` drawing calls made onto Display since the watch began.
  std::optional<TRegion> Shape(std::uint64_t marks) const;
  int Reveals() const { return FReveals; }

  // From the reveals: `Rgn` (null: all of it) limited to W x H was copied in
  // `marks` drawing calls.
  static void Noted(const TBitmap& Display, const TRegion* Rgn, int W, int H, std::uint64_t marks);
  // Whether a reveal onto Display is only to be noted, not drawn.
  static bool Captures(const TBitmap& Display);

 private:
  const TBitmap* FDisplay;
  TRevealWatch* FOuter;
  bool FCapture;
  int FReveals = 0;
  bool FAstray = false;  // a reveal drawn where its region does not say
  std::uint64_t FMarks = 0;
  std::optional<TRegion> FShape;
};

// The strip families' rectangle routines: they append to Rgn what reaches
// HorzLen across and VertLen down a W x H picture in the given modes.
using TStripRects = void (*)(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H,
                             int HorzMode, int VertMode);

// What Add appends to a fresh accumulator, made into one region in a single
// call; null when it appends nothing.
HRGN StripRegion(TStripRects Add, int HorzLen, int VertLen, int W, int H, int HorzMode,
                 int VertMode);

}  // namespace fadrix
