// Push, squeeze and slide-out effects.
//
// Each frame is two transfers: the old frame already in Display moves (or is
// squeezed) inside Display, then a strip of Image fills what it uncovered.
// The first transfer reads and writes one surface with overlapping blocks; the
// raster layer reads the old frame as it stood before, in an order of rows
// that overwrites none still to be read.
#include "effects/PushSqueeze.h"

#include <cassert>

#include "effects/RowPieces.h"

namespace fadrix {

namespace {

// Copies the w x h block at (sx, sy) of the old frame to (x, y). Old: the old
// frame when it is not Display (a one-pass frame).
void MoveOld(TBitmap& Display, int sx, int sy, int w, int h, int x, int y, const TBitmap* Old = nullptr) {
  HDC d = Display.Canvas().Handle();
  BitBlt(d, x, y, w, h, Old ? Old->Canvas().Handle() : d, sx, sy, SRCCOPY);
}

// Copies the w x h block at (sx, sy) of the new picture to (x, y).
void CopyNew(TBitmap& Display, const TBitmap& Image, int sx, int sy, int w, int h, int x, int y) {
  BitBlt(Display.Canvas().Handle(), x, y, w, h, Image.Canvas().Handle(), sx, sy, SRCCOPY);
}

// "Push and squeeze" sideways: the whole old frame squeezed into its W - X
// columns at the far side from the new strip, then the X columns of the new
// picture beside it.
void SqueezeSideways(TBitmap& Display, const TBitmap& Image, int W, int H, int X, bool right) {
  assert(X <= W && Display.Width() == W && Display.Height() == H && Image.Width() == W && Image.Height() == H);
  if (X <= 0) return;
  HDC d = Display.Canvas().Handle();
  const int n = W - X;  // columns left to the old picture
  if (n > 0) StretchBlt(d, right ? X : 0, 0, n, H, d, 0, 0, W, H, SRCCOPY);
  CopyNew(Display, Image, right ? W - X : 0, 0, X, H, right ? 0 : n, 0);
}

// Squeezes the whole old frame into the H - Y rows starting at `to` (0 or Y).
void SqueezeRows(TBitmap& Display, int W, int H, int Y, int to, const TBitmap* Old = nullptr) {
  HDC d = Display.Canvas().Handle();
  if (Old && Y <= 0) BitBlt(d, 0, 0, W, H, Old->Canvas().Handle(), 0, 0, SRCCOPY);
  if (Y <= 0 || Y >= H) return;
  StretchBlt(d, 0, to, W, H - Y, Old ? Old->Canvas().Handle() : d, 0, 0, W, H, SRCCOPY);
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
  SqueezeSideways(Display, Image, W, H, X, true);
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeSideways(Display, Image, W, H, X, false);
}

namespace {

// The one-pass sideways squeezes: each row at once, the squeezed old frame
// beside the new strip, the two pieces left to right.
void SqueezeSidewaysFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int X, bool right) {
  TRowPieces rows(W);
  if (X <= 0) {
    rows.Copy(OldPic, 0, W, 0);
  } else if (right) {
    rows.Copy(Image, W - X, X, 0);
    rows.Stretch(OldPic, 0, W, X, W - X);
  } else {
    rows.Stretch(OldPic, 0, W, 0, W - X);
    rows.Copy(Image, 0, X, W - X);
  }
  rows.Draw(Display);
}

}  // namespace

void PushAndSqueezeRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                              int) {
  SqueezeSidewaysFrame(Display, OldPic, Image, W, X, true);
}

void PushAndSqueezeLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                             int) {
  SqueezeSidewaysFrame(Display, OldPic, Image, W, X, false);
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
  SqueezeRows(Display, W, H, Y, Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeRows(Display, W, H, Y, 0);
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

// The one-pass frames: the same blocks, the old frame read from OldPic.

void PushRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0, &OldPic);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0, &OldPic);
  CopyNew(Display, Image, 0, 0, X, H, W - X, 0);
}

void PushDownFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y, &OldPic);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushUpFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0, &OldPic);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void PushAndSqueezeDownFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeRows(Display, W, H, Y, Y, &OldPic);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUpFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeRows(Display, W, H, Y, 0, &OldPic);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void SlideOutFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0, &OldPic);
  CopyNew(Display, Image, 0, 0, X, H, 0, 0);
}

void SlideOutFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0, &OldPic);
  CopyNew(Display, Image, W - X, 0, X, H, W - X, 0);
}

void SlideOutFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y, &OldPic);
  CopyNew(Display, Image, 0, 0, W, Y, 0, 0);
}

void SlideOutFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0, &OldPic);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, H - Y);
}

}  // namespace fadrix
