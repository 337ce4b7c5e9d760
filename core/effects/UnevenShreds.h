// Uneven shreds.
#pragma once

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"

namespace fadrix {

// Strips e = min(W, H) / 200 + 1 apart, each e + (extent mod e) thick so the
// last one ends at the picture's edge; neighbours overlap by extent mod e.
// Every strip draws its own length r = Len - s + Random(2s), where the spread
// s is a tenth of the picture while Len is below its extent and 0 after, so
// the front frays around Len and shimmers from frame to frame. The seed is
// neither set nor restored: one draw per strip, horizontal strips top to
// bottom first, then vertical ones left to right.
//
// Mode codes, horizontal (vertical in brackets):
//   0 none
//   1 from the right (bottom) edge, r long
//   2 from the left (top) edge, r long
//   3 out from the middle column (row), r / 2 to each side
//   other: from both edges, r / 2 from each

// Appends the strips' rectangles to Rgn in the order of the draws.
void AddUnevenShredRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                         int VertMode);
// The strips as one region, made in a single call.
HRGN UnevenShredRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode);

void UnevenShredFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 65
void UnevenShredFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 66
void UnevenShredOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 67
void UnevenShredInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 68
void UnevenShredFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 76
void UnevenShredFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 77
void UnevenShredFromHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 78
void UnevenShredInToHorizon(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 79
void UnevenShredFromBottomAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 100
void UnevenShredFromTopAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 101
void UnevenShredFromBottomAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 102
void UnevenShredFromTopAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 103
void UnevenShredFromHorizonAndRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 104
void UnevenShredFromHorizonAndLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 105
void UnevenShredFromBottomAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 106
void UnevenShredFromTopAndVertMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 107
void UnevenShredFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 108
void UnevenShredToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 109

}  // namespace fadrix
