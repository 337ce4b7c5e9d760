// Curved and elliptic reveals: the new picture through one rounded
// rectangle. The corner ellipses are given larger than the rectangle on
// purpose: the region call limits them to its width and height, which turns
// the moving end into half an ellipse.
#include "effects/CurvedReveals.h"

#include "effects/RegionReveal.h"

namespace fadrix {

// The curved end is W deep: at W = 200 and X = 50 its tip is at column 100 while the top and
// bottom edges lag behind. Running on to 2X brings the lagging edges across the frame by X = W. H
// + 1 makes up for the row the region call leaves out.
void CurvedRevealFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, CreateRoundRectRgn(-2 * W, 0, 2 * X, H + 1, 2 * W, 2 * W));
}

void CurvedRevealFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(W - 2 * X, 0, 3 * W, H + 1, 2 * W, 2 * W));
}

// The same shape turned downwards, with the tip at row 2Y and the far rounded end kept above the
// frame.
void CurvedRevealFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, CreateRoundRectRgn(0, -2 * H, W + 1, 2 * Y, 2 * H, 2 * H));
}

void CurvedRevealFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(0, H - 2 * Y, W + 1, 3 * H, 2 * H, 2 * H));
}

// The factor 3/2 carries the rounded corner past the frame. At X = W and Y = H the curve's centre
// is at (W / 2, H / 2) with radii W and H, so the frame's corner lies inside it.
void CurvedRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(-W, -H, 3 * X / 2, 3 * Y / 2, 2 * W, 2 * H));
}

void CurvedRevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(W - 3 * X / 2, -H, 2 * W, 3 * Y / 2, 2 * W, 2 * H));
}

void CurvedRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(-W, H - 3 * Y / 2, 3 * X / 2, 2 * H, 2 * W, 2 * H));
}

void CurvedRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                 int) {
  RevealThroughRegion(Display, Image, W, H,
                      CreateRoundRectRgn(W - 3 * X / 2, H - 3 * Y / 2, 2 * W, 2 * H, 2 * W, 2 * H));
}

// The corner ellipses measure nine tenths of the 2X x 2Y rectangle, which leaves short straight
// sides: X = 50 gives a width of 100 and ellipses 90 wide.
void EllipticRevealOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                 int) {
  RevealThroughRegion(
      Display, Image, W, H,
      CreateRoundRectRgn(W / 2 - X, H / 2 - Y, W / 2 + X, H / 2 + Y, 9 * X / 5, 9 * Y / 5));
}

void EllipticRevealInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                              int) {
  HRGN full = CreateRectRgn(0, 0, W, H);
  {
    // The hole shrinks as X and Y grow: at 200 x 100 with X = 50 and Y = 25 it runs from (-50,
    // -25) to (250, 125).
    HRGN hole = CreateRoundRectRgn(X - W / 2, Y - H / 2, 3 * (W / 2) - X, 3 * (H / 2) - Y,
                                   9 * (W - X) / 5, 9 * (H - Y) / 5);
    // Inside the frame the exclusive-or removes the hole; parts of the hole beyond the frame join
    // the region but lie outside the picture.
    CombineRgn(full.get(), full.get(), hole.get(), RGN_XOR);
  }
  RevealThroughRegion(Display, Image, W, H, std::move(full));
}

}  // namespace fadrix
