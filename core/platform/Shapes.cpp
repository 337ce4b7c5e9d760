// Shape rasterisers: round rectangles, ellipses and polygons as pixel spans,
// with the platform's pixel rules.
//
// Ellipses and round corners. A rectangle (l, t, r, b) covers columns
// l .. r - 2 and rows t .. b - 2: one column and one row less than given.
// The corner ellipse, w x h pixels (the corner size limited to that area), is
// scanned from its widest row out to its tip with an integer error walk (the
// midpoint error of Zingl's "A Rasterizing Algorithm for Drawing Curves",
// 2012): each step may move one column inwards, then one row outwards, and a
// row takes the inset reached when the walk enters it. The walk ends once it
// passes the middle column; in rows it never enters (the tips of tall, narrow
// corners) the corner covers nothing, which leaves an ellipse empty there and
// a round rectangle only the straight part between its corners. A corner
// narrower or lower than 2 pixels leaves a plain rectangle. The four quarters
// sit in the corners, joined by straight rows and columns:
//
//     ..####..       rows of the upper half, each inset from both sides
//     .######.
//     ########       straight middle rows (none for a plain ellipse)
//     .######.       lower half: the upper rows mirrored
//     ..####..
//
// Polygons. Pixel (x, y) is sampled at its top-left corner: scan line y meets
// the edges whose y range holds it (top end included, bottom end not), and the
// pixel is inside when the crossings at or left of x wind around it (WINDING)
// or are odd in number (ALTERNATE). The arithmetic is exact: crossings are
// kept as ceilings of rationals, stepped from row to row without division.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/Region.h"

namespace fadrix::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// For each row 0 .. (h + 1) / 2 - 1 of the upper half of the corner ellipse
// of w x h pixels (w, h >= 2), counted from its tip, the inset of its span
// from both sides. The last row is the widest; the walk runs from it towards
// the tip. T must hold about 24 w h^2.
template <typename T>
void EllipseInsets(i64 w, i64 h, std::vector<int>& inset) {
  const T a = T(w - 1), b = T(h - 1);
  const T odd = b % 2 != 0 ? 1 : 0;
  inset.resize(std::size_t((h + 1) / 2));
  T dx = 4 * (1 - a) * b * b;    // error change of a step inwards
  T dy = 4 * (odd + 1) * a * a;  // error change of a step outwards
  T err = dx + dy + odd * a * a;
  const T stepX = 8 * b * b, stepY = 8 * a * a;
  i64 x = 0, y = i64(inset.size()) - 1;
  inset[std::size_t(y)] = 0;
  while (y > 0 && x <= w / 2) {
    const T e2 = 2 * err;
    if (e2 >= dx) {
      ++x;
      dx += stepX;
      err += dx;
    }
    if (e2 <= dy) {
      --y;
      dy += stepY;
      err += dy;
      inset[std::size_t(y)] = int(x);
    }
  }
  // Rows past the walk's end, up to the tip: nothing of the corner.
  std::fill(inset.begin(), inset.begin() + y, int((w + 1) / 2));
}

void Insets(i64 w, i64 h, std::vector<int>& inset) {
  // The doubled error, about 24 w h^2, stays below 2^63 up to 2^19 pixels a side.
  if (w <= (i64(1) << 19) && h <= (i64(1) << 19))
    EllipseInsets<i64>(w, h, inset);
  else
    EllipseInsets<i128>(w, h, inset);
}

}  // namespace

std::vector<TSpan> RoundRectSpans(int l, int t, int r, int b, int cornerW, int cornerH) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  std::vector<TSpan> spans;
  const i64 width = i64(r) - 1 - l, height = i64(b) - 1 - t;  // covered columns and rows
  if (width <= 0 || height <= 0) return spans;
  const int right = r - 1, bottom = b - 1;  // exclusive edges of the covered area
  const i64 ew = std::min<i64>(std::llabs(cornerW), width), eh = std::min<i64>(std::llabs(cornerH), height);
  if (ew < 2 || eh < 2) {
    spans.reserve(std::size_t(height));
    for (int y = t; y < bottom; ++y) spans.push_back({y, l, right});
    return spans;
  }
  std::vector<int> inset;
  Insets(ew, eh, inset);
  const i64 half = i64(inset.size());  // rows of the upper half
  spans.reserve(std::size_t(height));
  for (i64 y = 0; y < half; ++y)
    if (l + 2 * i64(inset[std::size_t(y)]) < right)
      spans.push_back({int(t + y), int(l + inset[std::size_t(y)]), int(right - inset[std::size_t(y)])});
  for (i64 y = t + half; y < bottom - eh + half; ++y) spans.push_back({int(y), l, right});
  // The lower half mirrors the upper one; an odd middle row is not repeated.
  for (i64 y = eh - 1 - half; y >= 0; --y)
    if (l + 2 * i64(inset[std::size_t(y)]) < right)
      spans.push_back({int(bottom - 1 - y), int(l + inset[std::size_t(y)]), int(right - inset[std::size_t(y)])});
  return spans;
}

std::vector<TSpan> EllipseSpans(int l, int t, int r, int b) {
  // A corner as large as the whole area makes the round rectangle an ellipse.
  return RoundRectSpans(l, t, r, b, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

namespace {

// One non-horizontal polygon edge, walked down one scan line at a time. Its
// crossing with scan line y is x = X0 + (y - Y0) * DX / DY (DY > 0); the
// first pixel at or right of it is Ceil, kept with the remainder
// Rem = Ceil * DY - exact numerator, 0 <= Rem < DY.
struct TEdge {
  i64 YTop, YBottom;  // scan lines YTop .. YBottom - 1
  int Winding;        // +1 drawn downwards, -1 upwards
  i64 DY, StepQ, StepR;
  i64 Ceil, Rem;

  void Start(i64 y, const TPoint& p0, i64 dx) {
    // Exact crossing at the first scan line, in 128 bits: far vertices do not overflow.
    i128 num = i128(p0.x) * DY + i128(y - p0.y) * dx;
    i128 q = num / DY, r = num % DY;
    if (r < 0) {
      r += DY;
      --q;
    }
    // floor -> ceiling
    Ceil = i64(q) + (r != 0 ? 1 : 0);
    Rem = r != 0 ? DY - i64(r) : 0;
    // Per scan line the exact x moves by dx / DY = StepQ + StepR / DY.
    StepQ = dx / DY;
    StepR = dx % DY;
    if (StepR < 0) {
      StepR += DY;
      --StepQ;
    }
  }
  void Step() {
    // ceil(x + q + f) with x = Ceil - Rem / DY and f = StepR / DY.
    Ceil += StepQ;
    Rem -= StepR;
    if (Rem < 0) {
      Rem += DY;
      ++Ceil;
    }
  }
};

}  // namespace

std::vector<TSpan> PolygonSpans(const TPoint* p, int n, int fillMode) {
  return PolyPolygonSpans(p, &n, 1, fillMode);
}

std::vector<TSpan> PolyPolygonSpans(const TPoint* p, const int* counts, int rings, int fillMode) {
  std::vector<TSpan> spans;
  if (!p || !counts) return spans;
  std::vector<TEdge> edges;
  for (int ring = 0; ring < rings; p += std::max(counts[ring], 0), ++ring) {
    const int n = counts[ring];
    if (n < 3) continue;
    for (int i = 0; i < n; ++i) {
      TPoint a = p[i], c = p[(i + 1) % n];
      if (a.y == c.y) continue;
      int winding = c.y > a.y ? 1 : -1;
      if (c.y < a.y) std::swap(a, c);
      TEdge e{};
      e.YTop = a.y;
      e.YBottom = c.y;
      e.Winding = winding;
      e.DY = i64(c.y) - a.y;
      e.Start(a.y, a, i64(c.x) - a.x);
      edges.push_back(e);
    }
  }
  if (edges.empty()) return spans;
  std::sort(edges.begin(), edges.end(), [](const TEdge& u, const TEdge& v) { return u.YTop < v.YTop; });

  std::vector<TEdge*> active;
  struct TCross {
    i64 X;
    int Winding;
  };
  std::vector<TCross> cross;
  std::size_t next = 0;
  i64 y = edges.front().YTop;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].YTop);
    while (next < edges.size() && edges[next].YTop == y) active.push_back(&edges[next++]);
    cross.clear();
    for (TEdge* e : active) cross.push_back({e->Ceil, e->Winding});
    std::sort(cross.begin(), cross.end(), [](const TCross& u, const TCross& v) { return u.X < v.X; });
    // Pixels from one crossing up to the next share a winding number.
    int wind = 0;
    for (std::size_t k = 0; k + 1 < cross.size(); ++k) {
      wind += fillMode == ALTERNATE ? 1 : cross[k].Winding;
      bool inside = fillMode == ALTERNATE ? (wind & 1) != 0 : wind != 0;
      if (!inside || cross[k + 1].X <= cross[k].X) continue;
      if (!spans.empty() && spans.back().y == int(y) && spans.back().x1 == int(cross[k].X))
        spans.back().x1 = int(cross[k + 1].X);  // touching pieces of one run
      else
        spans.push_back({int(y), int(cross[k].X), int(cross[k + 1].X)});
    }
    ++y;
    std::erase_if(active, [&](TEdge* e) { return e->YBottom <= y; });
    for (TEdge* e : active) e->Step();
  }
  return spans;
}

}  // namespace fadrix::detail
