// TPanZoom: the slow drift and zoom over a picture held between transitions.
//
// A path runs from the whole picture (what the transition left on screen)
// to a smaller rectangle of the picture's own aspect somewhere inside it,
// chosen per picture; in between the rectangle moves and shrinks eased
// (slow at both ends). Each frame is one stretched copy of that rectangle of
// the full-resolution picture onto the display rectangle, so at the start of
// the path the frame is the picture as painting shows it, and no jump comes
// when the drift begins.
//
// No window here: the host times the frames and says where they go.
#pragma once

#include "platform/Bitmap.h"

namespace fadrix::app {

struct TPanZoomPath {
  TRect From, To;  // rectangles of the picture, in its pixels
};

class TPanZoom {
 public:
  static constexpr int MinStrength = 1, MaxStrength = 10, DefaultStrength = 4;

  // The zoom at the end of a path of `strength` (1.04 at 1, 1.4 at 10).
  static double EndZoom(int strength);
  // A path over a picture of width x height (Random picks where it goes).
  static TPanZoomPath ChoosePath(int width, int height, int strength);
  // The rectangle at `t` (0..1, clamped), eased.
  static TRect At(const TPanZoomPath& path, double t);
  // The frame: `source` of `picture` stretched onto `dest` of `dst`.
  static void DrawFrame(HDC dst, const TRect& dest, const TBitmap& picture, const TRect& source);
};

}  // namespace fadrix::app
