// Corner, centre and quarter effects: transfers of the new picture along both
// axes at once, reading W, H, X and Y.
#include "effects/CornerEffects.h"

#include <initializer_list>
#include <optional>

#include "effects/BlockTransfer.h"
#include "effects/Compose.h"
#include "effects/RegionReveal.h"

namespace fadrix {

using blocks::Copy;
using blocks::Stretch;

// The whole picture is shrunk to X x Y and pinned to the bottom-right corner. With W = 200, H =
// 100, X = 50 and Y = 25 it lands at (150, 75), so its far edges stay on 200 and 100.
void ExpandFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, W - X, H - Y, X, Y);
}

// Only the horizontal offset follows X here; the top edge stays on row 0 while the shrunken
// picture grows down and to the left.
void ExpandFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, W - X, 0, X, Y);
}

void ExpandFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, 0, X, Y);
}

void ExpandFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, H - Y, X, Y);
}

// Nothing is scaled: the picture keeps its size and is shifted, and what passes the frame's edge
// is lost. At 200 x 100 with X = 50 and Y = 25 its top-left 50 x 25 pixels show at (150, 75).
void SlideInFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, W - X, H - Y);
}

// The vertical offset Y - H is negative until Y reaches H. With H = 100 and Y = 25 the picture
// starts at row -75, so its bottom 25 rows are the ones that show.
void SlideInFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, W - X, Y - H);
}

// Both offsets are negative until the end: a 200 x 100 picture at X = 50, Y = 25 starts at (-150,
// -75), and its bottom-right 50 x 25 pixels fill the frame's top-left corner.
void SlideInFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, X - W, Y - H);
}

void SlideInFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, X - W, H - Y);
}

void RevealFromTopLeft(TBitmap& Display, const TBitmap& Image, int, int, int X, int Y, int) {
  Copy(Display, Image, 0, 0, X, Y, 0, 0);
}

// Source and destination use the same offset, so each pixel appears where it will finally stand.
// Changing one H - Y without the other would turn the reveal into a slide.
void RevealFromBottomLeft(TBitmap& Display, const TBitmap& Image, int, int H, int X, int Y, int) {
  Copy(Display, Image, 0, H - Y, X, Y, 0, H - Y);
}

void RevealFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, W - X, H - Y, X, Y, W - X, H - Y);
}

void RevealFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int, int X, int Y, int) {
  Copy(Display, Image, W - X, 0, X, Y, W - X, 0);
}

// The X x Y block at the fixed corner, magnified onto (2W - X) x (2H - Y)
// anchored at the same corner of the frame.
void AppearAndContractToTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  // At 200 x 100 with X = 50 and Y = 25, a 50 x 25 block becomes 350 x 175, seven times its size.
  // At X = W and Y = H the scale has come down to 1.
  Stretch(Display, Image, 0, 0, X, Y, 0, 0, 2 * W - X, 2 * H - Y);
}

void AppearAndContractToBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  // The negative top keeps the bottom edge fixed: with H = 100 and Y = 25 the block starts at row
  // -75 and is 175 high, so it ends on row 100.
  Stretch(Display, Image, 0, H - Y, X, Y, 0, Y - H, 2 * W - X, 2 * H - Y);
}

void AppearAndContractToBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  // Both offsets go negative to hold the far corner: -150 + 350 = 200 across and -75 + 175 = 100
  // down, for a 200 x 100 frame at X = 50, Y = 25.
  Stretch(Display, Image, W - X, H - Y, X, Y, X - W, Y - H, 2 * W - X, 2 * H - Y);
}

void AppearAndContractToTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Stretch(Display, Image, W - X, 0, X, Y, X - W, 0, 2 * W - X, 2 * H - Y);
}

// Source and destination both centred on the middle of the frame.
void AppearAndContractToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  // At 200 x 100 with X = 50 and Y = 25 the block at (75, 37) is drawn at (-150, -75), 500 x 250
  // in size. That is ten times larger, and the destination's middle is (100, 50), the frame's own.
  Stretch(Display, Image, (W - X) / 2, (H - Y) / 2, X, Y, X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y);
}

void ExpandOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  // The halves round down, so an odd remainder goes to the right or bottom margin: H = 100 and Y =
  // 25 leave 37 rows above and 38 below.
  Stretch(Display, Image, 0, 0, W, H, (W - X) / 2, (H - Y) / 2, X, Y);
}

void RevealOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  Copy(Display, Image, (W - X) / 2, (H - Y) / 2, X, Y, (W - X) / 2, (H - Y) / 2);
}

// A frame of the new picture along the edges, c columns and r rows deep,
// around the centred rectangle of old screen still left.
void RevealInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  const int c = X / 2, r = Y / 2;
  HDC d = Display.Canvas().Handle();
  // Set up before the clip is narrowed, so that the exclusion ends with this method and does not
  // hold back later drawing on the same canvas.
  TClipGuard unclip(d);
  // At 200 x 100 with X = 50 and Y = 25, c is 25 and r is 12, which shields columns 25 to 174 and
  // rows 12 to 87. The copy below can then cover the full frame.
  ExcludeClipRect(d, c, r, W - c, H - r);
  Copy(Display, Image, 0, 0, W, H, 0, 0);
}

// The quarters: h x v pieces at the four corners, m x n being a quarter of
// the picture. An odd width (height) leaves a column (row) in the middle.
void QuartersRevealInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  const int h = X / 2, v = Y / 2;
  // Each piece is read from the place it is drawn to. For h = 25 and v = 12 in a 200 x 100 frame
  // they start at (0, 0), (0, 88), (175, 88) and (175, 0).
  Copy(Display, Image, 0, 0, h, v, 0, 0);
  Copy(Display, Image, 0, H - v, h, v, 0, H - v);
  Copy(Display, Image, W - h, H - v, h, v, W - h, H - v);
  Copy(Display, Image, W - h, 0, h, v, W - h, 0);
}

void QuartersExpandToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  const int h = X / 2, v = Y / 2, m = W / 2, n = H / 2;
  // Each m x n quarter is scaled down to h x v in its own corner. With W = 200, H = 100, X = 50
  // and Y = 25, a 100 x 50 quarter is drawn 25 x 12.
  Stretch(Display, Image, 0, 0, m, n, 0, 0, h, v);
  Stretch(Display, Image, 0, n, m, n, 0, H - v, h, v);
  Stretch(Display, Image, m, n, m, n, W - h, H - v, h, v);
  Stretch(Display, Image, m, 0, m, n, W - h, 0, h, v);
}

// Clockwise: top-left from the left, top-right from the top, bottom-right
// from the right, bottom-left from the bottom.
void QuartersSlideInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  const int h = X / 2, v = Y / 2, m = W / 2, n = H / 2;
  // Quarters keep their full size and move along one axis each. For h = 25, v = 12, m = 100 and n
  // = 50 they start at (-75, 0), (100, -38), (175, 50) and (0, 88).
  Copy(Display, Image, 0, 0, m, n, h - m, 0);
  Copy(Display, Image, m, 0, m, n, m, v - n);
  Copy(Display, Image, m, n, m, n, W - h, n);
  Copy(Display, Image, 0, n, m, n, 0, H - v);
}

// One-pass frames: the old screen outside the blocks the style then covers
// whole, each pixel written once, and the blocks' box as where the frame may
// differ from the old screen.
namespace {

// Paints the old screen everywhere but in the covered rectangles and reports their box. The caller
// must then fill those rectangles completely, since whatever Display held there is left standing.
void OldAround(TBitmap& Display, const TBitmap& OldPic, int W, int H, std::initializer_list<TRect> covered) {
  const TRect frame{0, 0, W, H};
  TRegion blocks;
  // Cutting each rectangle to the frame keeps the reported box inside it, and an empty rectangle
  // adds nothing to the union.
  for (const TRect& c : covered) blocks.Combine(TRegion(IntersectRect(c, frame)), RGN_OR);
  TRegion old(frame);
  old.Combine(blocks, RGN_DIFF);
  // When the blocks cover the whole frame, as for the contracting styles, there is no old screen
  // left to copy.
  if (!old.IsEmpty()) {
    HDC d = Display.Canvas().Handle();
    // The guard's scope closes before the caller draws its blocks, which lie exactly where this
    // clip forbids drawing.
    TClipGuard unclip(d);
    SelectClipRgn(d, &old);
    BitBlt(d, 0, 0, W, H, OldPic.Canvas().Handle(), 0, 0, SRCCOPY);
  }
  // No shape is given, because the blocks hold scaled or shifted pixels and not Image in place.
  // For four corner blocks the box spans the whole frame, although the middle is still old screen.
  NoteFrameChange({blocks.Box(), std::nullopt});
}

// A stretch of an X x Y block covers the whole frame, unless the block is
// empty and it draws nothing.
TRect Magnified(int W, int H, int X, int Y) { return X > 0 && Y > 0 ? TRect{0, 0, W, H} : TRect{}; }

}  // namespace

void ExpandFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                int Y, int Progress) {
  // The rectangle must equal the destination the style computes. A larger one would leave stale
  // pixels between the two, a smaller one would write pixels twice.
  OldAround(Display, OldPic, W, H, {Bounds(W - X, H - Y, X, Y)});
  ExpandFromBottomRight(Display, Image, W, H, X, Y, Progress);
}

void ExpandFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                             int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(W - X, 0, X, Y)});
  ExpandFromTopRight(Display, Image, W, H, X, Y, Progress);
}

void ExpandFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(0, 0, X, Y)});
  ExpandFromTopLeft(Display, Image, W, H, X, Y, Progress);
}

void ExpandFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                               int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(0, H - Y, X, Y)});
  ExpandFromBottomLeft(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                 int Y, int Progress) {
  // Only the visible X x Y part of the shifted picture counts as covered; the rest of it lies
  // outside the frame.
  OldAround(Display, OldPic, W, H, {Bounds(W - X, H - Y, X, Y)});
  SlideInFromBottomRight(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(W - X, 0, X, Y)});
  SlideInFromTopRight(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                             int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(0, 0, X, Y)});
  SlideInFromTopLeft(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Bounds(0, H - Y, X, Y)});
  SlideInFromBottomLeft(Display, Image, W, H, X, Y, Progress);
}

void AppearAndContractToTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                     int X, int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Magnified(W, H, X, Y)});
  AppearAndContractToTopLeft(Display, Image, W, H, X, Y, Progress);
}

void AppearAndContractToBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                        int X, int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Magnified(W, H, X, Y)});
  AppearAndContractToBottomLeft(Display, Image, W, H, X, Y, Progress);
}

void AppearAndContractToBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                         int X, int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Magnified(W, H, X, Y)});
  AppearAndContractToBottomRight(Display, Image, W, H, X, Y, Progress);
}

void AppearAndContractToTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                      int X, int Y, int Progress) {
  OldAround(Display, OldPic, W, H, {Magnified(W, H, X, Y)});
  AppearAndContractToTopRight(Display, Image, W, H, X, Y, Progress);
}

void AppearAndContractToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                    int X, int Y, int Progress) {
  // The magnified block runs from X - W to 2W - X, which spans 0 to W for any X up to W, and
  // likewise for the height.
  OldAround(Display, OldPic, W, H, {Magnified(W, H, X, Y)});
  AppearAndContractToMiddle(Display, Image, W, H, X, Y, Progress);
}

void ExpandOutFromCentreFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                              int Y, int Progress) {
  // The same rounded-down halves as in the style, so the hole in the old screen and the stretched
  // picture coincide for odd differences too.
  OldAround(Display, OldPic, W, H, {Bounds((W - X) / 2, (H - Y) / 2, X, Y)});
  ExpandOutFromCentre(Display, Image, W, H, X, Y, Progress);
}

void QuartersExpandToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                 int Y, int Progress) {
  // Must be halved as the style halves them, or the corner blocks and the old screen around them
  // would no longer meet.
  const int h = X / 2, v = Y / 2;
  OldAround(Display, OldPic, W, H,
            {Bounds(0, 0, h, v), Bounds(0, H - v, h, v), Bounds(W - h, H - v, h, v), Bounds(W - h, 0, h, v)});
  QuartersExpandToMiddle(Display, Image, W, H, X, Y, Progress);
}

}  // namespace fadrix
