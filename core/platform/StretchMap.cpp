// Nearest-neighbour index maps of COLORONCOLOR stretching.
#include <cstdlib>

#include "platform/Bitmap.h"

namespace fadrix::detail {

namespace {
// Source index taken by walk step k of a stretch from s to d pixels.
int WalkIndex(char /*axis*/, long long s, long long d, long long k) {
  return int(((2 * k + 1) * s) / (2 * d));
}
}  // namespace

void StretchAxisMap(char axis, int srcLen, int dstLen, int first, std::span<int> map) {
  long long s = std::llabs(srcLen), d = std::llabs(dstLen);
  bool mirrorDst = dstLen < 0, mirrorSrc = srcLen < 0;
  for (std::size_t i = 0; i < map.size(); ++i) {
    long long pos = first + static_cast<long long>(i);
    long long k = mirrorDst ? d - 1 - pos : pos;
    int v = WalkIndex(axis, s, d, k);
    map[i] = mirrorSrc ? int(s - 1 - v) : v;
  }
}

}  // namespace fadrix::detail
