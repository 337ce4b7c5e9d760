// Blinds, bar reveals and shred grids: the new picture shows through many
// small rectangles, circles or diamonds.
#pragma once

#include <vector>

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"
#include "effects/PolygonClip.h"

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

// Adds the rectangles of styles 137 .. 143 and 146 .. 149 to Rgn in drawing
// order. False when the style shows nothing at all in this frame (a zero
// period), in which case nothing was added and no region is to be made.
bool BlindRects(TComplexRegion& Rgn, int Style, int W, int H, int X, int Y, int Progress);

// Bounding boxes of the circles of the circular shred, in the order united.
std::vector<TRect> ShredCircles(int W, int H, int Progress);
// The diamonds of the diamond shred, in the order united.
TPolygonClip DiamondShredClip(int W, int H, int Progress);

}  // namespace fadrix
