#include "platform/MulDiv.h"

namespace fadrix {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long n = static_cast<long long>(a) * b;
  long long q = n / c;
  long long r = n % c;
  // Round half away from zero: compare twice the remainder with the divisor.
  unsigned long long ar = r < 0 ? -static_cast<unsigned long long>(r) : r;
  unsigned long long ac = c < 0 ? -static_cast<long long>(c) : c;
  if (2 * ar >= ac) q += ((n < 0) != (c < 0)) ? -1 : 1;
  // The platform reports a quotient that does not fit as -1.
  if (q > 2147483647LL || q < -2147483648LL) return -1;
  return static_cast<int>(q);
}

}  // namespace fadrix
