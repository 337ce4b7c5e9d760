// Vertical block-transfer effects.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void ExpandFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 18
void ExpandFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 19
void SlideInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 20
void SlideInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 21
void RevealFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 22
void RevealFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 23
void ExpandInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 24
void ExpandInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 25
void ExpandInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 26
void ExpandOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 27
void RevealFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 28
void SlideInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 29
void ExpandInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 30
void UnrollFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 31
void UnrollFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 32
void BuildUpFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 33
void BuildUpFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 34

}  // namespace fadrix
