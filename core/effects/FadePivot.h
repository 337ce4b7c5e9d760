// Fade and pivot.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void Fade(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 119
void PivotFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 120
void PivotFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 121
void PivotFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 122
void PivotFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 123

}  // namespace fadrix
