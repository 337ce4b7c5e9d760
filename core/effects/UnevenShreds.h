// Uneven shreds.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void UnevenShredFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 65
void UnevenShredFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 66
void UnevenShredOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 67
void UnevenShredInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 68
void UnevenShredFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 76
void UnevenShredFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 77
void UnevenShredFromHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 78
void UnevenShredInToHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 79
void UnevenShredFromBottomAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 100
void UnevenShredFromTopAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 101
void UnevenShredFromBottomAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 102
void UnevenShredFromTopAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 103
void UnevenShredFromHorizonAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 104
void UnevenShredFromHorizonAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 105
void UnevenShredFromBottomAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 106
void UnevenShredFromTopAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 107
void UnevenShredFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 108
void UnevenShredToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 109

}  // namespace fadrix
