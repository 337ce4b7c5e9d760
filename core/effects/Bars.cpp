/*
 * Uncovers a new picture through a region of parallel bars, horizontal, vertical or both. Each
 * effect turns its progress X or Y into bar lengths and picks a mode per direction; BarsRegion
 * builds the region through AddBarsRects, and RevealThroughRegion receives it with the two
 * bitmaps. A mode of 0 with length 0 leaves that direction out. Effects using 2 * X or 2 * Y run
 * in two phases, with every other bar waiting until the first set is complete.
 */
#include "effects/Bars.h"

#include <algorithm>

#include "effects/RegionReveal.h"

namespace fadrix {

// Adds the bars of both directions to one region. Up to W, HorzLen is the length of the even bars
// (the first, third and so on); beyond W those are full and the excess is the length of the odd
// ones. Modes 1 and 2 keep to one side, right or left (bottom or top for columns); 4 starts from
// the left or top and 5 from the right or bottom, and both change sides for the odd bars. Mode 3
// grows both sets at once from opposite sides and needs a length no greater than W or H.
void AddBarsRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                  int VertMode) {
  // Bar thickness follows the shorter side and is at least 1: 200 x 100 gives 100 / 50 + 1 = 3.
  const int e = std::min(W, H) / 50 + 1;

  if (HorzLen > W) {
    // i is the top of an odd bar, and the even bar above it is added in full. Running to H + e
    // keeps the last even bar: with H = 7 and e = 1, i = 7 still adds row 6.
    for (int i = e; i < H + e; i += 2 * e) {
      if (HorzMode == 1 || HorzMode == 4)
        Rgn.AddRect(2 * W - HorzLen, i, W, i + e);
      else if (HorzMode == 2 || HorzMode == 5)
        Rgn.AddRect(0, i, HorzLen - W, i + e);
      Rgn.AddRect(0, i - e, W, i);
    }
  } else {
    for (int i = 0; i < H + e; i += 2 * e) {
      switch (HorzMode) {
        case 1:
        case 5:
          Rgn.AddRect(W - HorzLen, i, W, i + e);
          break;
        case 2:
        case 4:
          Rgn.AddRect(0, i, HorzLen, i + e);
          break;
        // Even bars come from the right and odd ones from the left, so both sets are complete when
        // HorzLen reaches W.
        case 3:
          Rgn.AddRect(0, i + e, HorzLen, i + 2 * e);
          Rgn.AddRect(W - HorzLen, i, W, i + e);
          break;
        default:
          break;
      }
    }
  }

  // The same two phases turned by 90 degrees: columns are measured against H, with bottom in place
  // of right and top in place of left.
  if (VertLen > H) {
    for (int j = e; j < W + e; j += 2 * e) {
      if (VertMode == 1 || VertMode == 4)
        Rgn.AddRect(j, 2 * H - VertLen, j + e, H);
      else if (VertMode == 2 || VertMode == 5)
        Rgn.AddRect(j, 0, j + e, VertLen - H);
      Rgn.AddRect(j - e, 0, j, H);
    }
  } else {
    for (int j = 0; j < W + e; j += 2 * e) {
      switch (VertMode) {
        case 1:
        case 5:
          Rgn.AddRect(j, H - VertLen, j + e, H);
          break;
        case 2:
        case 4:
          Rgn.AddRect(j, 0, j + e, VertLen);
          break;
        case 3:
          Rgn.AddRect(j, H - VertLen, j + e, H);
          Rgn.AddRect(j + e, 0, j + 2 * e, VertLen);
          break;
        default:
          break;
      }
    }
  }
}

HRGN BarsRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode) {
  return StripRegion(AddBarsRects, HorzLen, VertLen, W, H, HorzMode, VertMode);
}

// Doubling X fits both phases into one run of X from 0 to W. At W = 100, X = 30 gives even bars
// from 70 - 30 = 40 to 100; X = 75 gives full even bars and odd ones from 50 to 100.
void BarsInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 0, W, H, 1, 0));
}
void BarsInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 0, W, H, 2, 0));
}
void BarsLeftThenRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 0, W, H, 4, 0));
}
void BarsRightThenLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 0, W, H, 5, 0));
}
// X is not doubled, since mode 3 moves both sets of bars in a single phase.
void BarsFromBothSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, 0, W, H, 3, 0));
}
void BarsFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(0, 2 * Y, W, H, 0, 1));
}
void BarsFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(0, 2 * Y, W, H, 0, 2));
}
void BarsTopThenBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(0, 2 * Y, W, H, 0, 4));
}
void BarsBottomThenTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(0, 2 * Y, W, H, 0, 5));
}
void BarsFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(0, Y, W, H, 0, 3));
}
// Rows and columns go into the same region, so a pixel shows as soon as either direction reaches
// it.
void CrissCrossRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                     int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 1, 1));
}
void CrissCrossRevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                  int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 1, 2));
}
void CrissCrossRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                    int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 2, 1));
}
void CrissCrossRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                                 int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 2, 2));
}
// Mode 4 in both directions: even bars start from the left and top, odd ones follow from the right
// and bottom.
void CrissCrossRevealBounceFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                       int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 4, 4));
}
void CrissCrossRevealBounceFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H,
                                          int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 4, 5));
}
void CrissCrossRevealBounceFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X,
                                        int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 5, 4));
}
void CrissCrossRevealBounceFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H,
                                           int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(2 * X, 2 * Y, W, H, 5, 5));
}
// With X undoubled, mode 1 stays in its first phase and fills just the even rows. The columns in
// mode 3 cover the rest by the time Y reaches H.
void CrissCrossRevealFromRightTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H,
                                           int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, Y, W, H, 1, 3));
}
void CrissCrossRevealFromLeftTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H,
                                          int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, Y, W, H, 2, 3));
}
// Here the rows in mode 3 complete the picture, while the columns from the bottom fill just the
// even ones.
void CrissCrossRevealFromLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H,
                                            int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, Y, W, H, 3, 1));
}
void CrissCrossRevealFromLeftRightAndTop(TBitmap& Display, const TBitmap& Image, int W, int H,
                                         int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, Y, W, H, 3, 2));
}
void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H,
                                               int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, BarsRegion(X, Y, W, H, 3, 3));
}

// Only what both criss-cross patterns cover: the two fronts meet in the middle.
void CrissCrossRevealFromBottomLeftTopRight(TBitmap& Display, const TBitmap& Image, int W, int H,
                                            int X, int Y, int) {
  HRGN a = BarsRegion(2 * X, 2 * Y, W, H, 1, 1);
  {
    HRGN b = BarsRegion(2 * X, 2 * Y, W, H, 2, 2);
    // The result replaces a, so b can go at the end of this block. At X = W and Y = H both
    // patterns are full, and their intersection is still the whole picture.
    CombineRgn(a.get(), a.get(), b.get(), RGN_AND);
  }
  RevealThroughRegion(Display, Image, W, H, std::move(a));
}

}  // namespace fadrix
