/*
 * Steps through the effects by modulo or draws one at random, and otherwise hands the current
 * style back.
 */
#include "control/StyleChoice.h"

#include "platform/Random.h"

namespace fadrix {

TShowStyle NextStyle(TStyleChoice choice, TShowStyle current) {
  switch (choice) {
    case scInOrder:
      return TShowStyle(current % EffectCount + 1);
    case scRandom:
      return TShowStyle(Random(EffectCount) + 1);
    case scFixed:
      break;
  }
  return current;
}

}  // namespace fadrix
