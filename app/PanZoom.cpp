/*
 * Computes a slow zoom into a picture and paints its frames. ChoosePath fixes the two end
 * rectangles, At finds the one between them for a given moment, and DrawFrame stretches that part
 * onto the target.
 */
#include "app/PanZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"

namespace fadrix::app {

double TPanZoom::EndZoom(int strength) {
  return 1.0 + 0.04 * std::clamp(strength, MinStrength, MaxStrength);
}

TPanZoomPath TPanZoom::ChoosePath(int width, int height, int strength) {
  const TRect whole{0, 0, width, height};
  const double zoom = EndZoom(strength);
  const int w = std::max(1, int(std::lround(width / zoom))), h = std::max(1, int(std::lround(height / zoom)));
  // Where the end lies: one of nine places (corners, edge middles, centre),
  // so that most paths also drift.
  const int fx = Random(3), fy = Random(3);
  // With a width of 1000 and strength 10, w is 714 and x is 0, 143 or 286, so the end rectangle
  // stays inside the picture.
  const int x = (width - w) * fx / 2, y = (height - h) * fy / 2;
  return {whole, {x, y, x + w, y + h}};
}

TRect TPanZoom::At(const TPanZoomPath& path, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The easing curve is flat at both ends: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
  const double e = t * t * (3 - 2 * t);
  const auto mix = [e](int a, int b) { return int(std::lround(a + (b - a) * e)); };
  return {mix(path.From.Left, path.To.Left), mix(path.From.Top, path.To.Top), mix(path.From.Right, path.To.Right),
          mix(path.From.Bottom, path.To.Bottom)};
}

void TPanZoom::DrawFrame(HDC dst, const TRect& dest, const TBitmap& picture, const TRect& source) {
  if (dest.IsEmpty() || source.IsEmpty()) return;
  StretchBlt(dst, dest.Left, dest.Top, dest.Width(), dest.Height(), picture.Canvas().Handle(),
             source.Left, source.Top, source.Width(), source.Height(), SRCCOPY);
}

}  // namespace fadrix::app
