// Corner, centre and quarter effects: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/CornerEffects.h"

namespace fadrix {

void ExpandFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void AppearAndContractToTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void AppearAndContractToBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void AppearAndContractToBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void AppearAndContractToTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void AppearAndContractToMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandOutFromCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealOutFromCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealInToCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void QuartersRevealInToMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void QuartersExpandToMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void QuartersSlideInToMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
