// MulDiv: the scaling every layout and effect computes with, as the platform
// rounds it.
#pragma once

namespace fadrix {

// a * b / c with a 64-bit intermediate, rounded half away from zero;
// -1 when c is 0 or the quotient does not fit in an int.
int MulDiv(int a, int b, int c);

}  // namespace fadrix
