// Push, squeeze and slide-out effects.
//
// Each frame is two transfers: the old frame already in Display moves (or is
// squeezed) inside Display, then a strip of Image fills what it uncovered.
// The first transfer reads and writes one surface with overlapping blocks, and
// must read the old frame as it stood before: the block copies rely on the
// raster layer for that, the squeezes walk in an order that never overwrites a
// line still to be read.
#include "effects/PushSqueeze.h"

#include <cstring>
#include <vector>

namespace fadrix {

namespace {

// Copies the w x h block at (sx, sy) of the old frame to (x, y).
void MoveOld(TBitmap& Display, int sx, int sy, int w, int h, int x, int y) {
  HDC d = Display.Canvas().Handle();
  BitBlt(d, x, y, w, h, d, sx, sy, SRCCOPY);
}

// Squeezes the whole old frame along one axis ('x': columns, 'y': rows) into
// the L - E lines starting at `to` (0 or E), L being W or H.
//
// Shrinking by nearest neighbour takes for destination line k a source line
// m(k) with k <= m(k) <= E + k, so the frame can be squeezed in place: toward
// the far end walking from the far end, toward 0 walking from 0, each line is
// written only after every line still to be read from it. The maps come from
// the raster layer's own stretch rule; should a map ever break that order the
// stretch goes through StretchBlt, which reads from a copy.
void SqueezeOld(TBitmap& Display, int W, int H, char axis, int E, bool towardFarEnd) {
  const int L = axis == 'x' ? W : H, n = L - E, to = towardFarEnd ? E : 0;
  if (E <= 0 || n <= 0) return;
  std::vector<int> map(static_cast<std::size_t>(n));
  detail::StretchAxisMap(axis, L, n, 0, map);
  bool inPlace = true;
  for (int k = 0; k < n; ++k) inPlace = inPlace && (towardFarEnd ? map[k] <= to + k : map[k] >= k);
  if (!inPlace) {
    HDC d = Display.Canvas().Handle();
    if (axis == 'x')
      StretchBlt(d, to, 0, n, H, d, 0, 0, W, H, SRCCOPY);
    else
      StretchBlt(d, 0, to, W, n, d, 0, 0, W, H, SRCCOPY);
    return;
  }
  const int first = towardFarEnd ? n - 1 : 0, step = towardFarEnd ? -1 : 1;
  if (axis == 'y') {
    for (int k = first; k >= 0 && k < n; k += step)
      if (map[k] != to + k)
        std::memcpy(Display.ScanLine(to + k), Display.ScanLine(map[k]), std::size_t(W) * 4);
    return;
  }
  // Columns: each row goes through a copy of itself, which keeps the loop
  // free of stores that later loads might depend on.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(W));
  const std::uint32_t* __restrict in = line.data();
  const int* __restrict m = map.data();
  for (int y = 0; y < H; ++y) {
    auto* __restrict row = reinterpret_cast<std::uint32_t*>(Display.ScanLine(y));
    std::memcpy(line.data(), row, std::size_t(W) * 4);
    for (int k = 0; k < n; ++k) row[to + k] = in[m[k]];
  }
}

// Copies the w x h block at (sx, sy) of the new picture to (x, y).
void CopyNew(TBitmap& Display, const TBitmap& Image, int sx, int sy, int w, int h, int x, int y) {
  BitBlt(Display.Canvas().Handle(), x, y, w, h, Image.Canvas().Handle(), sx, sy, SRCCOPY);
}

}  // namespace

void PushRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0);
  CopyNew(Display, Image, 0, 0, X, H, W - X, 0);
}

void PushAndSqueezeRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeOld(Display, W, H, 'x', X, true);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeOld(Display, W, H, 'x', X, false);
  CopyNew(Display, Image, 0, 0, X, H, W - X, 0);
}

void PushDown(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void PushAndSqueezeDown(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeOld(Display, W, H, 'y', Y, true);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeOld(Display, W, H, 'y', Y, false);
  CopyNew(Display, Image, 0, 0, W, Y, 0, H - Y);
}

void SlideOutFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, 0, 0, W - X, H, X, 0);
  CopyNew(Display, Image, 0, 0, X, H, 0, 0);
}

void SlideOutFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  MoveOld(Display, X, 0, W - X, H, 0, 0);
  CopyNew(Display, Image, W - X, 0, X, H, W - X, 0);
}

void SlideOutFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, 0, W, H - Y, 0, Y);
  CopyNew(Display, Image, 0, 0, W, Y, 0, 0);
}

void SlideOutFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  MoveOld(Display, 0, Y, W, H - Y, 0, 0);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, H - Y);
}

}  // namespace fadrix
