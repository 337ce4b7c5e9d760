// The effect procedure contract and the catalogue.
//
// An effect draws one frame of a transition into Display, which holds the old
// screen on entry, from Image, the new picture; both are W x H at 32 bits per
// pixel. X and Y are the extents reached at this progress (the longer side
// scaled from Progress, the shorter following it), Progress is 1 .. 99. The
// caller has set COLORONCOLOR on Display and selected no clip. An effect:
//   - draws only into Display and never changes Image;
//   - keeps nothing between calls (only the process-wide random seed lives on);
//   - releases every region and temporary it makes, on every path;
//   - returns with no clip selected and the stretch mode as it found it.
#pragma once

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/MulDiv.h"
#include "platform/Random.h"
#include "platform/Region.h"

namespace fadrix {

using TEffectProc = void (*)(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);

struct TEffect {
  const char* Name;
  TEffectProc Proc;
};

// Style number: 0 is "Custom" (drawn by the control's custom-draw path),
// 1 .. 176 select EffectTable[n].
using TShowStyle = std::uint8_t;
constexpr int EffectCount = 176;

// Indexed by style. Entry 0 only names "Custom" and has no procedure.
extern const TEffect EffectTable[EffectCount + 1];

// X and Y of a frame as the caller computes them: the longer side from
// Progress, the shorter derived from it.
// An empty picture gives (0, 0) rather than MulDiv's -1 for a zero divisor.
inline TPoint EffectExtents(int W, int H, int Progress) {
  if (W <= 0 || H <= 0) return {0, 0};
  if (H > W) {
    int y = MulDiv(H, Progress, 100);
    return {MulDiv(y, W, H), y};
  }
  int x = MulDiv(W, Progress, 100);
  return {x, MulDiv(x, H, W)};
}

}  // namespace fadrix
