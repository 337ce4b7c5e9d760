// Fade and pivot.
#include "effects/FadePivot.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "effects/PixelEffects.h"

namespace fadrix {

void Fade(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  // Display holds the old picture at every call, so each frame is
  // old + (new - old) * k / 256, never a blend of blends.
  BlendRect(Display, Image, Progress, 0, 0, W, H);
}

TPivotTurn PivotTurn(double Angle) {
  return {int(std::sin(-Angle) * 65536.0), int(std::cos(-Angle) * 65536.0)};
}

namespace {

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

// Narrows [first, last] to the steps u at which lo <= start + u * step <= hi.
void KeepInside(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi,
                std::int64_t& first, std::int64_t& last) {
  if (step == 0) {
    if (start < lo || start > hi) last = first - 1;
    return;
  }
  if (step < 0) {
    std::swap(lo, hi);
  }
  first = std::max(first, CeilDiv(lo - start, step));
  last = std::min(last, FloorDiv(hi - start, step));
}

}  // namespace

void PivotImage(TBitmap& Display, const TBitmap& Image, int CX, int CY, double Angle) {
  const TPivotTurn t = PivotTurn(Angle);
  const int Wd = Image.Width(), Ht = Image.Height();
  const int cols = std::min(Wd, Display.Width()), rows = std::min(Ht, Display.Height());
  if (cols <= 0 || rows <= 0) return;
  // Image pixel (su, sv) lies sv rows above the start of the block, which is
  // the bottom row.
  const auto* image = reinterpret_cast<const std::uint32_t*>(Image.ScanLine(Ht - 1));
  // The products are taken in 64 bits: exact for any picture size, and equal
  // to the 32-bit ones wherever those do not overflow.
  const std::int64_t S = t.S, C = t.C;
  const std::int64_t d0 = 1 - std::int64_t(CX);  // d at u = 0
  // su = CX + (a >> 16) lies in 0 .. Wd - 1 exactly when a lies in
  // -CX * 65536 .. (Wd - CX) * 65536 - 1; likewise sv and b.
  const std::int64_t aLo = -std::int64_t(CX) * 65536, aHi = (std::int64_t(Wd) - CX) * 65536 - 1;
  const std::int64_t bLo = -std::int64_t(CY) * 65536, bHi = (std::int64_t(Ht) - CY) * 65536 - 1;
  for (int r = rows - 1; r >= 0; --r) {
    const std::int64_t e = std::int64_t(Ht - 1 - r) + 1 - CY;
    // a = d * C - e * S and b = d * S + e * C are linear in u: the pixels
    // that take a source pixel form one run, found once per row.
    const std::int64_t a0 = d0 * C - e * S, b0 = d0 * S + e * C;
    std::int64_t first = 0, last = cols - 1;
    KeepInside(a0, C, aLo, aHi, first, last);
    KeepInside(b0, S, bLo, bHi, first, last);
    if (first > last) continue;
    auto* out = reinterpret_cast<std::uint32_t*>(Display.ScanLine(r));
    std::int64_t a = a0 + first * C, b = b0 + first * S;
    for (std::int64_t u = first; u <= last; ++u, a += C, b += S) {
      const std::int64_t su = CX + (a >> 16), sv = CY + (b >> 16);
      assert(su >= 0 && su < Wd && sv >= 0 && sv < Ht);
      out[u] = image[sv * Wd + su];
    }
  }
}

namespace {
// The turn still to go at this progress, a quarter turn over the transition.
double TurnLeft(int percent) { return percent * std::numbers::pi / 200; }
}  // namespace

void PivotFromTopLeft(TBitmap& Display, const TBitmap& Image, int, int, int, int, int Progress) {
  PivotImage(Display, Image, -1, -1, TurnLeft(100 - Progress));
}

void PivotFromBottomLeft(TBitmap& Display, const TBitmap& Image, int, int H, int, int, int Progress) {
  PivotImage(Display, Image, -1, H, TurnLeft(Progress - 100));
}

void PivotFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int, int, int, int Progress) {
  PivotImage(Display, Image, W, -1, TurnLeft(Progress - 100));
}

void PivotFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  PivotImage(Display, Image, W, H, TurnLeft(100 - Progress));
}

}  // namespace fadrix
