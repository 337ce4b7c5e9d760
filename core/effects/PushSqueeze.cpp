// Push, squeeze and slide-out effects.
//
// Each frame is two transfers: the old frame already in Display moves (or is
// squeezed) inside Display, then a strip of Image fills what it uncovered.
// The first transfer reads and writes one surface with overlapping blocks; the
// raster layer reads the whole source before writing, so the old frame is
// never read after it has been partly overwritten.
#include "effects/PushSqueeze.h"

namespace fadrix {

namespace {

// Copies the w x h block at (sx, sy) of the old frame to (x, y).
void MoveOld(TBitmap& Display, int sx, int sy, int w, int h, int x, int y) {
  HDC d = Display.Canvas().Handle();
  BitBlt(d, x, y, w, h, d, sx, sy, SRCCOPY);
}

// Squeezes the whole old frame into the block (x, y, w, h).
void SqueezeOld(TBitmap& Display, int W, int H, int x, int y, int w, int h) {
  HDC d = Display.Canvas().Handle();
  StretchBlt(d, x, y, w, h, d, 0, 0, W, H, SRCCOPY);
}

// Copies the w x h block at (sx, sy) of the new picture to (x, y).
void CopyNew(TBitmap& Display, const TBitmap& Image, int sx, int sy, int w, int h, int x, int y) {
  BitBlt(Display.Canvas().Handle(), x, y, w, h, Image.Canvas().Handle(), sx, sy, SRCCOPY);
}

}  // namespace

void PushRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0);
  CopyNew(Display, Image, 0, 0, X, H, W - X, 0);
}

void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeOld(Display, W, H, X, 0, W - X, H);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeOld(Display, W, H, 0, 0, W - X, H);
  CopyNew(Display, Image, 0, 0, X, H, W - X, 0);
}

void PushDown(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void PushAndSqueezeDown(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeOld(Display, W, H, 0, Y, W, H - Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeOld(Display, W, H, 0, 0, W, H - Y);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void SlideOutFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0);
  CopyNew(Display, Image, 0, 0, X, H, 0, 0);
}

void SlideOutFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0);
  CopyNew(Display, Image, W - X, 0, X, H, W - X, 0);
}

void SlideOutFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y);
  CopyNew(Display, Image, 0, 0, W, Y, 0, 0);
}

void SlideOutFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, H - Y);
}

}  // namespace fadrix
