// Copying the new picture through a clip region: the last step of every
// region-shaped reveal.
#pragma once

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

// The strip families' rectangle routines: they append to Rgn what reaches
// HorzLen across and VertLen down a W x H picture in the given modes.
using TStripRects = void (*)(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H,
                             int HorzMode, int VertMode);

// What Add appends to a fresh accumulator, made into one region in a single
// call; null when it appends nothing.
HRGN StripRegion(TStripRects Add, int HorzLen, int VertLen, int W, int H, int HorzMode,
                 int VertMode);

}  // namespace fadrix
