/*
 * Builds the clipping shape for one frame of a transition whose moving front is ragged, then shows
 * the new picture through it. Each effect function maps the frame's X and Y to strip lengths and
 * picks one mode code per axis. UnevenShredRegion passes these on, AddUnevenShredRects appends the
 * rectangles, and RevealThroughRegion receives the finished region. No state is kept here between
 * frames except the random sequence, which every strip advances.
 */
#include "effects/UnevenShreds.h"

#include <algorithm>

#include "effects/RegionReveal.h"

namespace fadrix {

void AddUnevenShredRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                         int VertMode) {
  // The + 1 keeps the step at least 1 for pictures under 200 pixels, so the loops advance and the
  // remainders below never divide by zero. 800 x 600 gives 600 / 200 + 1 = 4.
  const int e = std::min(W, H) / 200 + 1;
  const int mw = W / 2, mh = H / 2;

  // Mode 0 skips the whole pass, so it makes no draws and its length is ignored.
  if (HorzMode != 0) {
    // At full length nothing may be subtracted, or the last frame would leave gaps. Before that, W
    // 800 and HorzLen 400 give s = 80 and r = 320 + Random(160).
    const int s = HorzLen < W ? W / 10 : 0;
    for (int i = 0; i < H; i += e) {
      const int r = HorzLen - s + Random(2 * s);
      // With H 601 and e 4 each strip is 5 thick, so the strips at 0 and 4 share row 4.
      const int b = i + e + H % e;
      const int h = r / 2;  // toward zero for the negative lengths of the early frames
      switch (HorzMode) {
        case 1:
          Rgn.AddRect(W - r, i, W, b);
          break;
        case 2:
          Rgn.AddRect(0, i, r, b);
          break;
        case 3:
          // With W 800 and r 300, h is 150: columns 250 to 400, then 400 to 550.
          Rgn.AddRect(mw - h, i, mw, b);
          Rgn.AddRect(mw, i, mw + h, b);
          break;
        // Any code outside 0 to 3 lands here; the effects below pass 4.
        default:
          Rgn.AddRect(W - h, i, W, b);
          Rgn.AddRect(0, i, h, b);
          break;
      }
    }
  }

  if (VertMode != 0) {
    // The spread comes from the height, since these strips grow vertically, but their spacing e is
    // the same as in the first pass.
    const int s = VertLen < H ? H / 10 : 0;
    for (int i = 0; i < W; i += e) {
      const int r = VertLen - s + Random(2 * s);
      const int c = i + e + W % e;
      const int h = r / 2;
      switch (VertMode) {
        case 1:
          Rgn.AddRect(i, H - r, c, H);
          break;
        case 2:
          Rgn.AddRect(i, 0, c, r);
          break;
        case 3:
          Rgn.AddRect(i, mh - h, c, mh);
          Rgn.AddRect(i, mh, c, mh + h);
          break;
        default:
          Rgn.AddRect(i, H - h, c, H);
          Rgn.AddRect(i, 0, c, h);
          break;
      }
    }
  }
}

// The builder is passed as a function, so its parameters must keep fitting what StripRegion calls.
HRGN UnevenShredRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode) {
  return StripRegion(AddUnevenShredRects, HorzLen, VertLen, W, H, HorzMode, VertMode);
}

void UnevenShredFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, 0, W, H, 1, 0));
}
void UnevenShredFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, 0, W, H, 2, 0));
}
void UnevenShredOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                        int, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, 0, W, H, 3, 0));
}
void UnevenShredInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                     int, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, 0, W, H, 4, 0));
}
// Vertical effects read Y and leave X unused.
void UnevenShredFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(0, Y, W, H, 0, 1));
}
void UnevenShredFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(0, Y, W, H, 0, 2));
}
void UnevenShredFromHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(0, Y, W, H, 0, 3));
}
void UnevenShredInToHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(0, Y, W, H, 0, 4));
}
// Both passes fill one region, each fraying by its own spread, so one axis can be complete while
// the other is still ragged.
void UnevenShredFromBottomAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                   int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 1, 1));
}
void UnevenShredFromTopAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 1, 2));
}
void UnevenShredFromBottomAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                  int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 2, 1));
}
void UnevenShredFromTopAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                               int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 2, 2));
}
void UnevenShredFromHorizonAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                    int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 1, 3));
}
void UnevenShredFromHorizonAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                   int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 2, 3));
}
void UnevenShredFromBottomAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                        int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 3, 1));
}
void UnevenShredFromTopAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                     int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 3, 2));
}
// A full-height bar and a full-width bar, crossing at the middle, widen together.
void UnevenShredFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 3, 3));
}
// Bands grow from all four edges, each about half of X or Y deep.
void UnevenShredToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, UnevenShredRegion(X, Y, W, H, 4, 4));
}

}  // namespace fadrix
