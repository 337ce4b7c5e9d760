// Nearest-neighbour index maps of COLORONCOLOR stretching.
//
// The walk starts at the destination block's origin (its high end when the
// destination is mirrored) and takes, for walk step j, source index
//
//   v(j) = floor((2 j s + E) / (2 d))      s, d = source and destination lengths
//
// counted from the source block's start. The phase E is what the platform's
// walk gives:
//   enlarging or equal (s <= d)      E = s - 1        (both axes)
//   shrinking rows                   E = d            (v = round(j s / d))
//   shrinking columns                E = 2 s - d      (v = round((j + 1) s / d) - 1)
//   ... one column, not mirrored     E = 2 s - 3      (10 -> 1 takes column 8)
// A block mirrored on both sides walks like an unmirrored one.
//
// Because v is closed-form, a walk can start at any step: a clipped part of a
// huge block costs only its visible pixels.
#include <cstdint>
#include <cstdlib>

#include "platform/RowKernels.h"

namespace fadrix {

TStretchWalk::TStretchWalk(TAxis axis, int srcLen, int dstLen) {
  std::uint64_t s = std::uint64_t(std::llabs(srcLen)), d = std::uint64_t(std::llabs(dstLen));
  FMirror = (srcLen < 0) != (dstLen < 0);
  FDstLen = d;
  FTwoS = 2 * s;
  FDen = 2 * d;
  if (d == 0) return;
  FStepQ = FTwoS / FDen;
  FStepR = FTwoS % FDen;
  if (s <= d)
    FPhase = s == 0 ? 0 : s - 1;
  else if (axis == TAxis::Rows)
    FPhase = d;
  else if (d == 1 && !FMirror)
    FPhase = 2 * s - 3;
  else
    FPhase = 2 * s - d;
}

void TStretchWalk::Fill(std::int64_t first, std::span<int> map) const {
  if (map.empty() || FDen == 0) return;
  // 2 j s + E stays below 2^64 for any pair of int lengths.
  std::uint64_t j = FMirror ? FDstLen - 1 - std::uint64_t(first) : std::uint64_t(first);
  std::uint64_t num = j * FTwoS + FPhase;
  std::uint64_t v = num / FDen, r = num % FDen;
  if (!FMirror) {
    for (int& out : map) {
      out = int(v);
      v += FStepQ;
      r += FStepR;
      if (r >= FDen) {
        r -= FDen;
        ++v;
      }
    }
  } else {
    // Walking back from the high end; past the last output v may wrap, unused.
    for (int& out : map) {
      out = int(v);
      v -= FStepQ;
      if (r < FStepR) {
        r += FDen - FStepR;
        --v;
      } else {
        r -= FStepR;
      }
    }
  }
}

void StretchAxisMap(TAxis axis, int srcLen, int dstLen, int first, std::span<int> map) {
  TStretchWalk(axis, srcLen, dstLen).Fill(first, map);
}

}  // namespace fadrix
