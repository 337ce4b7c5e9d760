// Polygon reveals: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/PolygonReveals.h"

namespace fadrix {

void RevealVFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealVFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealVFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealVFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BowTieHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BowTieVertical(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiagonalCrossIn(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiagonalCrossOut(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ZigzagHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ZigzagVertical(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealDiamondOutFromCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealDiamondInToCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiagonalBoxOut(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
