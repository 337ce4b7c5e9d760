// Push, squeeze and slide-out effects.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void PushRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 129
void PushLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 130
void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 131
void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 132
void PushDown(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 133
void PushUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 134
void PushAndSqueezeDown(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 135
void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 136
void SlideOutFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 173
void SlideOutFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 174
void SlideOutFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 175
void SlideOutFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 176

}  // namespace fadrix
