// Horizontal block-transfer effects.
#pragma once

#include <cstdint>

#include "effects/Effect.h"

namespace fadrix {

// Adds a brightness ramp to columns First ... First + Count - 1 of every row:
// the offset starts at -Depth in column First, climbs to the middle of the
// band and falls after it (the shading of a roll). Each of blue, green and red
// is clamped to 0 ... 255; the fourth byte is kept. Nothing happens for
// Count < 2 or Depth 0. Columns outside the bitmap are skipped, the ramp
// keeping its place.
void ShadeColumns(TBitmap& Bitmap, std::uint8_t Depth, int First, int Count);

// Display is both the surface written and the only argument that can carry the old screen, so it
// has to hold that picture before the call. The frame forms further down take the old screen as an
// argument of its own. W, H, X, Y and Progress are all plain int, so two of them swapped at a call
// still compile.
void ExpandFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 1
void ExpandFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 2
void SlideInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 3
void SlideInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 4
// The left form comes first in this pair, whereas 1 to 4 and 7 to 8 put the right form first; 14
// and 15 turn round in the same way. The signatures of 1 to 17 are identical, so the compiler
// accepts a mirrored function in the wrong place of a table: go by the number at the end of the
// line, not by an assumed right-left rhythm.
void RevealFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 5
void RevealFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 6
void ExpandInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 7
void ExpandInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 8
void ExpandInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 9
void ExpandOutFromMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 10
void RevealOutFromMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 11
void RevealInFromSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 12
void ExpandInFromSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 13
void UnrollFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 14
void UnrollFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 15
void BuildUpFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 16
void BuildUpFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 17

// One-pass frames (see TFrameProc): the old screen where the style draws
// nothing, the style's blocks everywhere else, each pixel written once.
void ExpandFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);
// The old screen goes second and the new picture third. Both are const TBitmap&, so exchanging
// them compiles and swaps the roles of the two pictures. Unlike the form without OldPic, this one
// doesn't need the old screen copied into Display first.
void ExpandFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress);
void SlideInFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void SlideInFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);
void RevealFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress);
void RevealFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);
// From here the declarations leave the numeric order of the list above: 10, 11, 12, then 7, 8, 9,
// 13, then 16, 17 and last 14, 15. Pair a frame form with its effect by the name before "Frame",
// never by position: this is the seventh frame form but belongs to 10.
void ExpandOutFromMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress);
void RevealOutFromMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress);
void RevealInFromSidesFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                            int Y, int Progress);
// Back to 7, with 8, 9 and 13 following.
void ExpandInFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void ExpandInFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void ExpandInToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void ExpandInFromSidesFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
// 16 and 17 stand ahead of 14 and 15 here.
void BuildUpFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void BuildUpFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);
// Counterpart of 14. With 15 after it, each of the seventeen effects has a frame form, so a new
// effect needs both declarations to keep the two sets matched.
void UnrollFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress);
void UnrollFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);

}  // namespace fadrix
