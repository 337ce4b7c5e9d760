// Vertical block-transfer effects: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/VertTransfer.h"

namespace fadrix {

void ExpandFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInToMiddleHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandOutFromMiddleHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RevealFromMiddleHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideInFromTopAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ExpandInFromTopAndBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnrollFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnrollFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BuildUpFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void BuildUpFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
