// Curved and elliptic reveals.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

// The four side reveals follow one axis only: left and right use X, top and bottom use Y, and the
// other value has no effect.
void CurvedRevealFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 58
void CurvedRevealFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 59
void CurvedRevealFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 69
void CurvedRevealFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 70
// The corner reveals need X and Y together, since each sets one side of the rounded rectangle.
void CurvedRevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 80
void CurvedRevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 81
void CurvedRevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 82
void CurvedRevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 83
void EllipticRevealOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 84
// The old screen remains in a rounded hole around the centre, which closes as X nears W and Y
// nears H.
void EllipticRevealInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 85

}  // namespace fadrix
