// Diagonal reveals, diagonal sweeps, starbursts and triangular shred: the new
// picture shows through triangles united into one clip.
#pragma once

#include "effects/Effect.h"
#include "effects/PolygonClip.h"

namespace fadrix {

void RevealDiagonalFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 110
void RevealDiagonalFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 111
void RevealDiagonalFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 112
void RevealDiagonalFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 113
void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 114
void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 115
void StarburstClockwiseFromCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 116
void StarburstAnticlockwiseFromCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 117
void TriangularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 118

// The triangles of styles 110 .. 118 for one frame, in the order they are
// united. Other styles give an empty list.
TPolygonClip DiagonalRevealClip(int Style, int W, int H, int X, int Y, int Progress);

}  // namespace fadrix
