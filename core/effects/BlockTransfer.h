// The vocabulary of the block-transfer families: blocks of the new picture
// copied or stretched into the frame. Blocks are (left, top, width, height)
// with the origin top-left; a destination block may reach outside the frame,
// the raster layer drops what lies outside. Stretches run under whatever mode
// the caller set on Display (COLORONCOLOR for effects).
#pragma once

#include "effects/Effect.h"
#include "effects/RegionReveal.h"

namespace fadrix::blocks {

// copy (l, t, w, h) of Image to (x, y) of Display. In place it is a reveal,
// whose shape a frame may be composed from.
inline void Copy(TBitmap& Display, const TBitmap& Image, int l, int t, int w, int h, int x, int y) {
  if (l == x && t == y)
    RevealInPlace(Display, Image, Bounds(x, y, w, h));
  else
    BitBlt(Display.Canvas().Handle(), x, y, w, h, Image.Canvas().Handle(), l, t, SRCCOPY);
}

// stretch (l, t, w, h) of Image into (x, y, dw, dh) of Display. A negative
// dw (dh) mirrors: the block then covers x + dw + 1 ... x (y + dh + 1 ... y).
inline void Stretch(TBitmap& Display, const TBitmap& Image, int l, int t, int w, int h, int x, int y, int dw,
                    int dh) {
  StretchBlt(Display.Canvas().Handle(), x, y, dw, dh, Image.Canvas().Handle(), l, t, w, h, SRCCOPY);
}

// The columns [from, to) of the old screen, full height, into Display: the
// part of a one-pass frame that no block of the new picture covers.
inline void OldColumns(TBitmap& Display, const TBitmap& OldPic, int from, int to) {
  if (to > from) BitBlt(Display.Canvas().Handle(), from, 0, to - from, OldPic.Height(), OldPic.Canvas().Handle(), from, 0,
                        SRCCOPY);
}

// The rows [from, to) of the old screen, full width, into Display.
inline void OldRows(TBitmap& Display, const TBitmap& OldPic, int from, int to) {
  if (to > from) BitBlt(Display.Canvas().Handle(), 0, from, OldPic.Width(), to - from, OldPic.Canvas().Handle(), 0, from,
                        SRCCOPY);
}

// Width of the roll of an unroll effect along an axis of `Length` pixels when
// the unrolled part is `Extent` long: a tenth of the length, less while the
// roll is growing in, and halved room at the end so that the strip it mirrors
// never passes the far edge. 0 when Length is below 10.
constexpr int RollWidth(int Length, int Extent) {
  int r = Length / 10;
  if (Extent < r) return Extent;
  if (Length - Extent < 2 * r) return (Length - Extent) / 2;
  return r;
}

}  // namespace fadrix::blocks
