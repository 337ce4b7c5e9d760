// Blinds, bar reveals and shred grids.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void BlindVertically(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 137
void BlindHorizontally(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 138
void UnevenBlindFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 139
void UnevenBlindFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 140
void UnevenBlindFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 141
void UnevenBlindFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 142
void RectangularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 143
void RectanglesAppearFromLeftAndDisappearToRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 146
void RectanglesAppearFromRightAndDisappearToLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 147
void RectanglesAppearFromUpAndDisappearToBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 148
void RectanglesAppearFromBottomAndDisappearToUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 149
void CircularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 153
void DiamondShred(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 164

}  // namespace fadrix
