/*
 * Computes rectangles and colours as new values without any shared state; the system colours come
 * from a fixed table, not from the running desktop.
 */
#include "platform/Types.h"

#include <algorithm>

namespace fadrix {

TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  // Spans 0..10 and 20..30 give Left 20 and Right 10, which counts as empty and becomes all zeros.
  return r.IsEmpty() ? TRect{} : r;
}

TRect NormalizeRect(const TRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

TRect OffsetRect(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TRect InflateRect(const TRect& r, int dx, int dy) {
  return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

TColor ColorToRGB(TColor c) {
  // Only a high byte of 0xFF selects the table; clNone (0x1FFFFFFF) has 0x1F there and comes out
  // as 0xFFFFFF, white.
  if ((c & 0xFF000000) != clSystemColor) return c & 0x00FFFFFF;
  // The classic light desktop scheme.
  switch (c & 0xFF) {
    case 5:  // window
      return clWhite;
    case 10:  // active border
      return RGB(0xB4, 0xB4, 0xB4);
    case 15:  // button face
      return RGB(0xF0, 0xF0, 0xF0);
    default:
      return RGB(0xC0, 0xC0, 0xC0);
  }
}

}  // namespace fadrix
