// Polygon reveals: V wedges, bow ties, diagonal crosses, zigzag bands and
// diamonds whose vertices follow the progress.
#pragma once

#include "effects/Effect.h"
#include "effects/PolygonClip.h"

namespace fadrix {

void RevealVFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 154
void RevealVFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 155
void RevealVFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 156
void RevealVFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 157
void BowTieHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 158
void BowTieVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 159
void DiagonalCrossIn(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 160
void DiagonalCrossOut(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 161
void ZigzagHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 162
void ZigzagVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 163
void RevealDiamondOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 165
void RevealDiamondInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 166
void DiagonalBoxOut(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 167

// The polygons of styles 154 .. 163 and 165 .. 167 for one frame, in the
// order they are combined. Other styles give an empty clip.
TPolygonClip PolygonRevealClip(int Style, int W, int H, int X, int Y, int Progress);

}  // namespace fadrix
