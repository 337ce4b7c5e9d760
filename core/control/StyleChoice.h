// How a slideshow picks the effect of its next transition.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

enum TStyleChoice { scInOrder, scRandom, scFixed };

// The style after `current` (0 ... EffectCount): in order the next one,
// 176 wrapping to 1 and 0 (none chosen yet) giving 1; at random any of the
// 176, `current` included, one draw of Random; fixed `current` itself.
TShowStyle NextStyle(TStyleChoice choice, TShowStyle current);

}  // namespace fadrix
