// Push, squeeze and slide-out effects: not built yet. Until they are, these styles leave the old
// screen as it is.
#include "effects/PushSqueeze.h"

namespace fadrix {

void PushRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushAndSqueezeRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushAndSqueezeLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushDown(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushUp(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushAndSqueezeDown(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void PushAndSqueezeUp(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideOutFromRight(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideOutFromLeft(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideOutFromBottom(TBitmap&, const TBitmap&, int, int, int, int, int) {}
void SlideOutFromTop(TBitmap&, const TBitmap&, int, int, int, int, int) {}

}  // namespace fadrix
