// Blinds, bar reveals and shred grids: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/Blinds.h"

namespace fadrix {

void BlindVertically(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BlindHorizontally(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenBlindFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenBlindFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenBlindFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenBlindFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RectangularShred(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RectanglesAppearFromLeftAndDisappearToRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RectanglesAppearFromRightAndDisappearToLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RectanglesAppearFromUpAndDisappearToBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RectanglesAppearFromBottomAndDisappearToUp(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void CircularShred(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void DiamondShred(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
