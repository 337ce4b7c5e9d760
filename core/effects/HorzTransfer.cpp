// Horizontal block-transfer effects: not built yet. Until they are, these
// styles leave the old screen as it is.
#include "effects/HorzTransfer.h"

namespace fadrix {

void ExpandFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInToMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandOutFromMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealOutFromMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealInFromSides(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromSides(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnrollFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnrollFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BuildUpFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BuildUpFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
