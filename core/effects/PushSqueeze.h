// Push, squeeze and slide-out effects.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

// Display must hold the old frame on entry. The strip is the far end of Image, so the new picture
// travels with the old: for W = 100, X = 30, old columns 0 to 69 move to 30 and Image columns 70
// to 99 land at 0.
void PushRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 129
void PushLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 130
// X <= 0 leaves Display untouched, and X = W skips the squeeze, as no column is left for the old
// frame. Display and Image must both be W x H.
void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 131
void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 132
void PushDown(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 133
void PushUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 134
// Squeezes the rows into H - Y; at Y <= 0 or Y >= H that step is skipped.
void PushAndSqueezeDown(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 135
void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 136
// Unlike PushRight, the strip is taken from the place in Image where it lands, so the new picture
// stands still while the old one slides off it to the right.
void SlideOutFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 173
void SlideOutFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 174
void SlideOutFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 175
void SlideOutFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 176

// One-pass frames (see TFrameProc): the squeeze reads the old screen from
// OldPic.
void PushAndSqueezeRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress);
// At X <= 0 this copies OldPic whole, where the two-pass form just returns, because Display need
// not hold the old frame here.
void PushAndSqueezeLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);

// One-pass frames (see TFrameProc): the old frame read from OldPic.
void PushRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                    int Progress);
// For X from 0 to W the two blocks together cover the frame, so nothing of Display's former
// content remains.
void PushLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                   int Progress);
void PushDownFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                   int Progress);
void PushUpFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                 int Progress);
// At Y <= 0 OldPic is copied unsqueezed; at Y = H it is not read and Image fills every row.
void PushAndSqueezeDownFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);
void PushAndSqueezeUpFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void SlideOutFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void SlideOutFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void SlideOutFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);
void SlideOutFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress);

}  // namespace fadrix
