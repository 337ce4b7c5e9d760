// Speckle and random squares.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void SpeckleAppearFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 124
void SpeckleAppearFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 125
void SpeckleAppearFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 126
void SpeckleAppearFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 127
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 128

}  // namespace fadrix
