// Fade and pivot.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

// Sine and cosine of -Angle in 16.16 fixed point, truncated toward zero.
struct TPivotTurn {
  int S, C;
};
TPivotTurn PivotTurn(double Angle);

// Draws Image turned anticlockwise by Angle (radians) about (CX, CY) onto
// Display. Coordinates count columns from the left and rows from the bottom
// (v = 0 is the bottom row), so a positive angle turns anticlockwise on the
// screen. Pixels the turned picture does not cover keep what they hold. The
// mapping uses Image's size; only pixels inside both bitmaps are touched.
void PivotImage(TBitmap& Display, const TBitmap& Image, int CX, int CY, double Angle);

void Fade(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 119
void PivotFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 120
void PivotFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 121
void PivotFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 122
void PivotFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 123

// One-pass frames (see TFrameProc): the old screen around the turned picture.
void PivotFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress);
void PivotFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress);
void PivotFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void PivotFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                               int Y, int Progress);

}  // namespace fadrix
