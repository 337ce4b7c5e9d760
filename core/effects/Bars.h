// Bars and criss-cross reveals.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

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
