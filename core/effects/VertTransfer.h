// Vertical block-transfer effects.
#pragma once

#include <cstdint>

#include "effects/Effect.h"

namespace fadrix {

// Adds a brightness ramp to the whole rows First ... First + Count - 1,
// worked from the last row up: -Depth there, climbing towards the middle of
// the band and falling after it. With Depth above Count div 2 the ramp turns
// one step early, so the top rows end darker than -Depth. Each of blue, green
// and red is clamped to 0 ... 255; the fourth byte is kept. Nothing happens
// for Count < 2 or Depth 0. Rows outside the bitmap are skipped, the ramp
// keeping its place.
void ShadeRows(TBitmap& Bitmap, std::uint8_t Depth, int First, int Count);

void ExpandFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 18
void ExpandFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 19
void SlideInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 20
void SlideInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 21
void RevealFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 22
void RevealFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 23
void ExpandInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 24
void ExpandInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 25
void ExpandInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 26
void ExpandOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 27
void RevealFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 28
void SlideInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 29
void ExpandInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 30
void UnrollFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 31
void UnrollFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 32
void BuildUpFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 33
void BuildUpFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 34

// One-pass frames (see TFrameProc): the old screen where the style draws
// nothing, the style's blocks everywhere else, each pixel written once.
void ExpandFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void ExpandFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                        int Progress);
void SlideInFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void SlideInFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress);
void RevealFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                        int Progress);
void RevealFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void ExpandOutFromMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                        int X, int Y, int Progress);
void RevealFromMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                     int X, int Y, int Progress);
void SlideInFromTopAndBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                  int X, int Y, int Progress);
void ExpandInFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);
void ExpandInFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);
void ExpandInToMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                                     int Progress);
void ExpandInFromTopAndBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                                   int Progress);
void BuildUpFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void BuildUpFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress);
void UnrollFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                        int Progress);
void UnrollFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);

}  // namespace fadrix
