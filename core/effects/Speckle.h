// Speckle and random squares.
#pragma once

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"

namespace fadrix {

// Speckle: a solid area Len deep grows from one edge, laid out in bands s
// thick that start every t = s / 2 (so neighbours overlap), and each band
// carries up to n square specks s x s in front of it. For growth along the
// width (the height swaps the roles):
//   D = W / 10 while Len < W, else 0     fringe depth
//   s = max(D / 20, 2)                  speck size and band thickness
//   n = D / s, m = 3D / (4s)            specks per band, near-front limit
// Speck i (1 .. n) lies i*s to (i-1)*s beyond the front and stays when
// Random(i) <= 1 for i <= m, or Random(i) == 0 beyond: the fringe thins out
// ahead of the front. Each band draws its n numbers farthest speck first,
// whatever they decide; the seed is neither set nor restored.
//
// Mode codes: 0 none; 1 from the right (bottom) edge; other from the left
// (top) edge.

// Appends the bands and kept specks to Rgn: the horizontal part band by band
// top to bottom, then the vertical part left to right.
void AddSpeckleRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                     int VertMode);
// The speckled area as one region, made in a single call.
HRGN SpeckleRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode);

void SpeckleAppearFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 124
void SpeckleAppearFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 125
void SpeckleAppearFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 126
void SpeckleAppearFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 127
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 128

}  // namespace fadrix
