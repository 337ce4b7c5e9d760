// Uneven shreds: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/UnevenShreds.h"

namespace fadrix {

void UnevenShredFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredOutFromMiddleHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredInToMiddleHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromHorizon(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredInToHorizon(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromBottomAndRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromTopAndRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromBottomAndLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromTopAndLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromHorizonAndRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromHorizonAndLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromBottomAndVertMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromTopAndVertMiddle(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredFromCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void UnevenShredToCentre(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
