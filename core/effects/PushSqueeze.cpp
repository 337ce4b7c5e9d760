// Push, squeeze and slide-out effects.
//
// Each frame is two transfers: the old frame already in Display moves (or is
// squeezed) inside Display, then a strip of Image fills what it uncovered.
// The first transfer reads and writes one surface with overlapping blocks, and
// must read the old frame as it stood before: the block moves rely on the
// raster layer for that, the squeezes read each row from a copy or move rows
// in an order that never overwrites one still to be read.
//
// Both bitmaps are W x H with no clip, so the row moves run on memory
// directly, each as one stream where it can: a walk whose rows go down
// through memory while each row goes up is far slower here.
#include "effects/PushSqueeze.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fadrix {

namespace {

using TPixel = std::uint32_t;

TPixel* Row(TBitmap& b, int y) { return reinterpret_cast<TPixel*>(b.ScanLine(y)); }

// Copies n pixels from the last to the first, for walks down through memory.
void CopyDescending(TPixel* __restrict d, const TPixel* __restrict s, int n) {
  int i = n;
#if defined(__SSE2__)
  for (; i >= 4; i -= 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 4), v);
  }
#endif
  for (; i > 0; --i) d[i - 1] = s[i - 1];
}

// Copies the w x h block at (sx, sy) of the old frame to (x, y).
void MoveOld(TBitmap& Display, int sx, int sy, int w, int h, int x, int y) {
  HDC d = Display.Canvas().Handle();
  BitBlt(d, x, y, w, h, d, sx, sy, SRCCOPY);
}

// "Push and squeeze" sideways, both transfers row by row: the whole old row
// squeezed into its W - X columns at the far side from the new strip, and
// the X columns of the new row beside it. The two write different columns
// and the strip reads only Image, so taking them a row at a time, in memory
// order, gives the frame of the two whole transfers while each row is in
// cache. The old row is read from a copy of itself; which source column each
// column takes comes from the raster layer's stretch rule.
void SqueezeSideways(TBitmap& Display, const TBitmap& Image, int W, int H, int X, bool right) {
  assert(X <= W && Display.Width() == W && Display.Height() == H && Image.Width() == W && Image.Height() == H);
  if (X <= 0) return;
  const int n = std::max(W - X, 0);  // columns left to the old picture
  const int oldTo = right ? X : 0, newFrom = right ? W - X : 0, newTo = right ? 0 : W - X;
  std::vector<int> map(static_cast<std::size_t>(n));
  detail::StretchAxisMap('x', W, n, 0, map);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(W));
  const detail::TGatherRow gather = detail::GatherRowKernel();
  for (int y = H - 1; y >= 0; --y) {
    TPixel* row = Row(Display, y);
    if (n > 0) {
      std::memcpy(line.data(), row, std::size_t(W) * 4);
      gather(row + oldTo, line.data(), map.data(), n, W);
    }
    std::memcpy(row + newTo, Image.ScanLine(y) + 4 * newFrom, std::size_t(W - n) * 4);
  }
}

// Squeezes the whole old frame into the H - Y rows starting at `to` (0 or
// Y), moving whole rows in place. Shrinking by nearest neighbour takes for
// destination row k a source row m(k) with k <= m(k) <= Y + k: toward the
// bottom walking up from the bottom, toward the top walking down from the
// top, each row is written only after every row still to be read from it.
// Which row each row takes comes from the raster layer's stretch rule; should
// that rule ever break the order, StretchBlt reads from a copy.
void SqueezeRows(TBitmap& Display, int W, int H, int Y, int to) {
  const int n = H - Y;
  if (Y <= 0 || n <= 0) return;
  std::vector<int> map(static_cast<std::size_t>(n));
  detail::StretchAxisMap('y', H, n, 0, map);
  const bool down = to > 0;
  for (int k = 0; k < n; ++k)
    if (down ? map[k] > to + k : map[k] < k) {
      HDC d = Display.Canvas().Handle();
      StretchBlt(d, 0, to, W, n, d, 0, 0, W, H, SRCCOPY);
      return;
    }
  // Toward the bottom the rows go up through memory, toward the top down, and
  // each row is copied the same way.
  for (int k = down ? n - 1 : 0; k >= 0 && k < n; k += down ? -1 : 1) {
    if (map[k] == to + k) continue;
    if (down)
      std::memcpy(Row(Display, to + k), Row(Display, map[k]), std::size_t(W) * 4);
    else
      CopyDescending(Row(Display, to + k), Row(Display, map[k]), W);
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
  SqueezeSideways(Display, Image, W, H, X, true);
}

void PushAndSqueezeLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  SqueezeSideways(Display, Image, W, H, X, false);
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
  SqueezeRows(Display, W, H, Y, Y);
  CopyNew(Display, Image, 0, H - Y, W, Y, 0, 0);
}

void PushAndSqueezeUp(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  SqueezeRows(Display, W, H, Y, 0);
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
