// A slow per-pixel model of block transfers for the block-transfer effect
// tests: the expected frame is built pixel by pixel from the platform's stretch
// index rule (detail::StretchAxisMap), never through BitBlt or StretchBlt.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "support/TestSupport.h"

namespace fadrix::test {

// (l, t, w, h) of the new picture into the block (x, y, dw, dh) of the frame.
// A negative dw (dh) mirrors, the block covering x + dw + 1 ... x.
struct TTransfer {
  int l, t, w, h;
  int x, y, dw, dh;
};

inline TTransfer CopyOf(int l, int t, int w, int h, int x, int y) { return {l, t, w, h, x, y, w, h}; }
inline TTransfer StretchOf(int l, int t, int w, int h, int x, int y, int dw, int dh) {
  return {l, t, w, h, x, y, dw, dh};
}

// Every pixel of the block inside the frame takes the source pixel the stretch
// rule names for it; a block or source of zero size draws nothing. A source
// pixel outside the picture is a failure: none of these effects reads one.
inline void ApplyTransfer(TBitmap& frame, const TBitmap& image, const TTransfer& t) {
  if (t.w == 0 || t.h == 0 || t.dw == 0 || t.dh == 0) return;
  const int bw = std::abs(t.dw), bh = std::abs(t.dh);
  const int bl = t.dw < 0 ? t.x + t.dw + 1 : t.x, bt = t.dh < 0 ? t.y + t.dh + 1 : t.y;
  std::vector<int> xs(bw), ys(bh);
  detail::StretchAxisMap('x', t.w, t.dw, 0, xs);
  detail::StretchAxisMap('y', t.h, t.dh, 0, ys);
  for (int j = 0; j < bh; ++j) {
    const int y = bt + j;
    if (y < 0 || y >= frame.Height()) continue;
    for (int i = 0; i < bw; ++i) {
      const int x = bl + i;
      if (x < 0 || x >= frame.Width()) continue;
      const int sx = t.l + xs[i], sy = t.t + ys[j];
      if (sx < 0 || sx >= image.Width() || sy < 0 || sy >= image.Height()) {
        ADD_FAILURE() << "transfer (" << t.l << ", " << t.t << ", " << t.w << ", " << t.h << ") into ("
                      << t.x << ", " << t.y << ", " << t.dw << ", " << t.dh << ") reads outside the picture";
        return;
      }
      frame.SetPixel(x, y, image.Pixel(sx, sy));
    }
  }
}

// An old screen and a new picture of one size, both noise, so every pixel
// tells where it came from.
struct TFramePair {
  TBitmap Old, Image;
  TFramePair(int w, int h) : Old(w, h), Image(w, h) {
    FillNoise(Old, 11u * w + h);
    FillNoise(Image, 7919u * h + w + 1);
  }
  int W() const { return Old.Width(); }
  int H() const { return Old.Height(); }

  // One frame of `style` at (X, Y), drawn as the caller does.
  void Draw(int style, int X, int Y, TBitmap& display) const {
    display.Assign(Old);
    SetStretchBltMode(display.Canvas().Handle(), COLORONCOLOR);
    EffectTable[style].Proc(display, Image, W(), H(), X, Y, 50);
  }

  // The old screen with the transfers applied in order.
  void Expect(const std::vector<TTransfer>& transfers, TBitmap& expected) const {
    expected.Assign(Old);
    for (const TTransfer& t : transfers) ApplyTransfer(expected, Image, t);
  }
};

// Sizes every family is run at: single pixels and lines, odd, portrait, below
// ten pixels either way, and a few ordinary ones.
struct TSize {
  int w, h;
};
inline constexpr TSize FrameSizes[] = {{1, 1},  {1, 6},   {6, 1},   {2, 2},   {5, 3},  {9, 4},
                                       {10, 3}, {13, 7},  {7, 13},  {31, 17}, {17, 31}, {64, 48},
                                       {48, 64}, {101, 9}};

inline std::string FrameName(int style, int W, int H, int X, int Y) {
  return "style " + std::to_string(style) + " " + std::to_string(W) + "x" + std::to_string(H) +
         " X=" + std::to_string(X) + " Y=" + std::to_string(Y);
}

}  // namespace fadrix::test
