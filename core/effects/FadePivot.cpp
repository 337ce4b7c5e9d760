// Fade and pivot: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/FadePivot.h"

namespace fadrix {

void Fade(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PivotFromTopLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PivotFromBottomLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PivotFromTopRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PivotFromBottomRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
