// Sweeps and rotating shapes.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

void SweepClockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 144
void SweepAnticlockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 145
void RotationalRectangleInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 150
void RotationalStarInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 151
void SpiralRectangle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 152

}  // namespace fadrix
