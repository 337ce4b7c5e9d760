// Pixel effects.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void Pixelate(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 168
void Dissolve(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 169
void RandomBarsHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 170
void RandomBarsVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 171
void ChannelMix(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 172

}  // namespace fadrix
