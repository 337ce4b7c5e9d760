// Push, squeeze and slide-out effects.
//
// Each frame is two transfers: the old frame already in Display moves (or is
// squeezed) inside Display, then a strip of Image fills what it uncovered.
// The first transfer reads and writes one surface with overlapping blocks, and
// must read the old frame as it stood before: the block copies rely on the
// raster layer for that, the squeezes read each row from a copy or move rows
// in an order that never overwrites one still to be read.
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

// Squeezes the whole old frame into the L - E lines starting at `to` (0 or
// E) along one axis ('x': columns, 'y': rows), L being W or H. The source
// line of each destination line comes from the raster layer's stretch rule.
void SqueezeOld(TBitmap& Display, int W, int H, char axis, int E, int to) {
  const int L = axis == 'x' ? W : H, n = L - E;
  if (E <= 0 || n <= 0) return;
  std::vector<int> map(static_cast<std::size_t>(n));
  detail::StretchAxisMap(axis, L, n, 0, map);
  if (axis == 'x') {
    // Each row goes through a copy of itself, so no order of reading and
    // writing matters.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(W));
    const std::uint32_t* __restrict in = line.data();
    const int* __restrict m = map.data();
    for (int y = 0; y < H; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(Display.ScanLine(y));
      std::memcpy(line.data(), row, std::size_t(W) * 4);
      std::uint32_t* __restrict out = row + to;
      int k = 0;
      for (; k + 4 <= n; k += 4) {
        out[k] = in[m[k]];
        out[k + 1] = in[m[k + 1]];
        out[k + 2] = in[m[k + 2]];
        out[k + 3] = in[m[k + 3]];
      }
      for (; k < n; ++k) out[k] = in[m[k]];
    }
    return;
  }
  // Rows move whole and in place. Shrinking by nearest neighbour takes for
  // destination row k a source row m(k) with k <= m(k) <= E + k: toward the
  // bottom walking up from the bottom, toward the top walking down from the
  // top, each row is written only after every row still to be read from it.
  // Should the rule ever break that order, StretchBlt reads from a copy.
  const bool down = to > 0;
  for (int k = 0; k < n; ++k)
    if (down ? map[k] > to + k : map[k] < k) {
      HDC d = Display.Canvas().Handle();
      StretchBlt(d, 0, to, W, n, d, 0, 0, W, H, SRCCOPY);
      return;
    }
  for (int k = down ? n - 1 : 0; k >= 0 && k < n; k += down ? -1 : 1)
    if (map[k] != to + k) std::memcpy(Display.ScanLine(to + k), Display.ScanLine(map[k]), std::size_t(W) * 4);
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
  SqueezeOld(Display, W, H, 'x', X, X);
  CopyNew(Display, Image, W - X, 0, X, H, 0, 0);
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeOld(Display, W, H, 'x', X, 0);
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
  SqueezeOld(Display, W, H, 'y', Y, Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeOld(Display, W, H, 'y', Y, 0);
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
