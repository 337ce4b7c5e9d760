// Bars and criss-cross reveals.
#pragma once

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"

namespace fadrix {

// The picture is cut into strips e = min(W, H) / 50 + 1 thick; rows for the
// horizontal strips, columns for the vertical ones, numbered from 0 at the
// top (left), so strip k covers k*e .. (k+1)*e - 1 and the last one may reach
// past the picture. A reach up to the picture's extent grows the even strips
// (first phase); beyond it the even strips are complete and the odd ones grow
// by the excess (second phase).
//
// Mode codes, horizontal (vertical in brackets):
//   0 none
//   1 even, then odd strips from the right (bottom)
//   2 even, then odd strips from the left (top)
//   3 one phase: odd from the left (top), even from the right (bottom)
//   4 even from the left (top), then odd from the right (bottom)
//   5 even from the right (bottom), then odd from the left (top)
// Mode 3 vertical adds even strips from the bottom before odd ones from the top.

// Appends the strips' rectangles to Rgn: horizontal strips top to bottom,
// then vertical ones left to right.
void AddBarsRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                  int VertMode);
// The strips as one region, made in a single call.
HRGN BarsRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode);

void BarsInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 60
void BarsInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 61
void BarsLeftThenRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 62
void BarsRightThenLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 63
void BarsFromBothSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 64
void BarsFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 71
void BarsFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 72
void BarsTopThenBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 73
void BarsBottomThenTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 74
void BarsFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 75
void CrissCrossRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 86
void CrissCrossRevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 87
void CrissCrossRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 88
void CrissCrossRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 89
void CrissCrossRevealBounceFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 90
void CrissCrossRevealBounceFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 91
void CrissCrossRevealBounceFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 92
void CrissCrossRevealBounceFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 93
void CrissCrossRevealFromRightTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 94
void CrissCrossRevealFromLeftTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 95
void CrissCrossRevealFromLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 96
void CrissCrossRevealFromLeftRightAndTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 97
void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 98
void CrissCrossRevealFromBottomLeftTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 99

}  // namespace fadrix
