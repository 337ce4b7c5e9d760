// Pixel effects: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/PixelEffects.h"

namespace fadrix {

void Pixelate(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void Dissolve(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RandomBarsHorizontal(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void RandomBarsVertical(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void ChannelMix(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
