// Diagonal reveals, diagonal sweeps, starbursts and triangular shred: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/DiagonalReveals.h"

namespace fadrix {

void RevealDiagonalFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealDiagonalFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealDiagonalFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealDiagonalFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void StarburstClockwiseFromCenter(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void StarburstAnticlockwiseFromCenter(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void TriangularShred(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
