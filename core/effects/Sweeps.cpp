// Sweeps and rotating shapes: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/Sweeps.h"

namespace fadrix {

void SweepClockwise(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SweepAnticlockwise(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RotationalRectangleInCenter(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RotationalStarInCenter(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SpiralRectangle(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
