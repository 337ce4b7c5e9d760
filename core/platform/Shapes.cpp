// Shape rasterisers: the outline of round rectangles, ellipses and polygons
// as pixel spans.
#include <algorithm>
#include <cmath>

#include "platform/Region.h"

namespace fadrix::detail {

std::vector<TSpan> RoundRectSpans(int l, int t, int r, int b, int cornerW, int cornerH) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // The shape covers one column and one row less than the rectangle given.
  r -= 1;
  b -= 1;
  std::vector<TSpan> spans;
  if (r <= l || b <= t) return spans;
  double rx = std::min(std::abs(cornerW), r - l) / 2.0, ry = std::min(std::abs(cornerH), b - t) / 2.0;
  for (int y = t; y < b; ++y) {
    double cy = y + 0.5;
    double inset = 0;
    if (rx > 0 && ry > 0) {
      double dy = 0;
      if (cy < t + ry) dy = t + ry - cy;
      else if (cy > b - ry) dy = cy - (b - ry);
      if (dy > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
    }
    int x0 = int(std::lround(l + inset)), x1 = int(std::lround(r - inset));
    if (x1 > x0) spans.push_back({y, x0, x1});
  }
  return spans;
}

std::vector<TSpan> EllipseSpans(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return RoundRectSpans(l, t, r, b, r - l, b - t);
}

std::vector<TSpan> PolygonSpans(const TPoint* p, int n, int fillMode) {
  std::vector<TSpan> spans;
  if (n < 3) return spans;
  int ymin = p[0].y, ymax = p[0].y;
  for (int i = 1; i < n; ++i) {
    ymin = std::min(ymin, p[i].y);
    ymax = std::max(ymax, p[i].y);
  }
  struct TCross {
    double x;
    int dir;
  };
  std::vector<TCross> xs;
  for (int y = ymin; y < ymax; ++y) {
    double cy = y + 0.5;
    xs.clear();
    for (int i = 0; i < n; ++i) {
      TPoint a = p[i], c = p[(i + 1) % n];
      if (a.y == c.y) continue;
      bool down = c.y > a.y;
      double y0 = std::min(a.y, c.y), y1 = std::max(a.y, c.y);
      if (cy < y0 || cy >= y1) continue;
      double x = a.x + (cy - a.y) * double(c.x - a.x) / double(c.y - a.y);
      xs.push_back({x, down ? 1 : -1});
    }
    std::sort(xs.begin(), xs.end(), [](const TCross& u, const TCross& v) { return u.x < v.x; });
    int wind = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
      wind += fillMode == WINDING ? xs[k].dir : 1;
      bool inside = fillMode == WINDING ? wind != 0 : (wind & 1);
      if (!inside) continue;
      int x0 = int(std::ceil(xs[k].x - 0.5)), x1 = int(std::ceil(xs[k + 1].x - 0.5));
      if (x1 > x0) spans.push_back({y, x0, x1});
    }
  }
  return spans;
}

}  // namespace fadrix::detail
