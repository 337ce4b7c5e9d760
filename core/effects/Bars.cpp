// Bars and criss-cross reveals: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/Bars.h"

namespace fadrix {

void BarsInFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsInFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsLeftThenRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsRightThenLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsFromBothSides(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsTopThenBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsBottomThenTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BarsFromTopAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealBounceFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealBounceFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealBounceFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealBounceFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromRightTopAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromLeftTopAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromLeftRightAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromLeftRightAndTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromTopLeftRightAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CrissCrossRevealFromBottomLeftTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
