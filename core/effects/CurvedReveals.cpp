// Curved and elliptic reveals: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/CurvedReveals.h"

namespace fadrix {

void CurvedRevealFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CurvedRevealFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void EllipticRevealOutFromCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void EllipticRevealInToCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
