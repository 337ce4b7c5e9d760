// Corner, centre and quarter effects.
#pragma once

#include "effects/Effect.h"

namespace fadrix {

// The expanding styles scale the whole picture to X x Y, so it is complete but small from the
// start. They ignore Progress: size and place follow from X and Y alone.
void ExpandFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 35
void ExpandFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 36
void ExpandFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 37
void ExpandFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 38
// The sliding styles move the picture diagonally at full size. The corner of the picture that
// shows first is the one opposite the corner it enters from: here its top-left part.
void SlideInFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 39
void SlideInFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 40
void SlideInFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 41
void SlideInFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 42
// The corner reveals neither scale nor shift: an X x Y block of the picture appears in its final
// place and the rest of Display is left as it was.
void RevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 43
void RevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 44
void RevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 45
void RevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 46
// The contracting styles cover the whole frame as soon as X and Y are above zero, starting from a
// strongly enlarged corner block that shrinks towards its true size.
void AppearAndContractToTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 47
void AppearAndContractToBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 48
void AppearAndContractToBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 49
void AppearAndContractToTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 50
// Enlarges more than the corner versions: the width drawn is 3W - 2X instead of 2W - X, because
// the block must reach past both sides of the frame.
void AppearAndContractToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 51
// Scales the whole picture into the centred X x Y rectangle, whereas the reveal after it shows
// only the picture's own middle there, unscaled.
void ExpandOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 52
void RevealOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 53
// The old screen left in the middle measures W - 2(X / 2) by H - 2(Y / 2), so with odd sizes a
// thin strip remains even at X = W and Y = H.
void RevealInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 54
// The three quarter styles work with X / 2 and Y / 2, so X = 1 or Y = 1 still gives empty pieces.
void QuartersRevealInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 55
void QuartersExpandToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 56
// Unlike the other two quarter styles, each piece advances by X or by Y only, never by both.
void QuartersSlideInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 57


// One-pass frames (see TFrameProc): the old screen where the style draws
// nothing, the style's blocks everywhere else, each pixel written once.
void ExpandFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                int Y, int Progress);
// The style's own procedure draws the blocks, so a change to the rectangle it covers has to be
// made in the one-pass form as well.
void ExpandFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);
void ExpandFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress);
void ExpandFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                               int Y, int Progress);
// Covers the same X x Y corner as the matching expanding style; only the pixels drawn into it
// differ.
void SlideInFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                 int Y, int Progress);
void SlideInFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                              int Progress);
void SlideInFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress);
void SlideInFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                int Y, int Progress);
// With X or Y at zero the style has no block to enlarge, and the frame is the old screen alone.
void AppearAndContractToTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                     int Y, int Progress);
void AppearAndContractToBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                        int X, int Y, int Progress);
void AppearAndContractToBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                         int X, int Y, int Progress);
void AppearAndContractToTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                      int X, int Y, int Progress);
void AppearAndContractToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                    int Y, int Progress);
void ExpandOutFromCentreFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                              int Progress);
// Leaves a cross of old screen between the four corner blocks: at 200 x 100 with X = 50 and Y = 25
// it is 150 columns and 76 rows wide.
void QuartersExpandToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                 int Y, int Progress);

}  // namespace fadrix
