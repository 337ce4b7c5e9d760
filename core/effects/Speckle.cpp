// Speckle and random squares: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/Speckle.h"

namespace fadrix {

void SpeckleAppearFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SpeckleAppearFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SpeckleAppearFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SpeckleAppearFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RandomSquaresAppear(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
