// One frame of a transition, composed the way the control composes it:
// the old screen copied whole into Display, then the new picture whole at
// progress 100, or the style's effect for progress 1 .. 99.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

// Display, OldPic and Image must all measure the same. Style 0 ("Custom")
// draws nothing over the old screen here: its frames come from the
// control's custom-draw event.
void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int Style,
                        int Progress);

}  // namespace fadrix
