// How a decoded picture meets the size the screen needs. Plain enough for
// the decoding helper's messages, which carry it as a number.
#pragma once

#include <cstdint>

namespace fadrix::qt {

// A picture larger than the target is decoded smaller, keeping its
// proportions and never enlarged:
//   fmWithin  fits inside the target (the placement shows it whole, scaled
//             down in proportion);
//   fmCover   covers the target on both sides (the placement stretches it
//             to the target, so each side needs at least the target's
//             pixels).
enum class TFitMode : std::uint32_t { fmWithin = 0, fmCover = 1 };

}  // namespace fadrix::qt
