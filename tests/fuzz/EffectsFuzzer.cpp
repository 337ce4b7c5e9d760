// libFuzzer target over the transition effects: any style, size (1 to 2000
// a side, mostly tiny or odd), progress, random seed and Image handle. An
// effect must stay inside both bitmaps (AddressSanitizer's red zones are the
// guard bands; the fuzz script widens them), leave Image and its handle as
// they were, and return with no clip, the stretch mode and the origin as it
// found them. A broken promise aborts, which libFuzzer reports.
//
// Input: style, progress, two bytes per side, four of seed, four of handle;
// what follows fills the pictures.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "effects/Effect.h"

namespace {

using namespace fadrix;

// Mostly tiny, odd or just past a power of two; now and then anything up to
// 2000.
int SideOf(std::uint8_t a, std::uint8_t b) {
  const unsigned v = a | (b << 8);
  switch (v & 3) {
    case 0: return 1 + int((v >> 2) % 8);
    case 1: return 1 + 2 * int((v >> 2) % 40);
    case 2: return std::max(1, (1 << ((v >> 2) % 11)) + int((v >> 6) % 3) - 1);
    default: return 1 + int((v >> 2) % 2000);
  }
}

std::uint32_t Word(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

void Fill(TBitmap& bitmap, const std::uint8_t* data, std::size_t size, std::uint32_t salt) {
  std::uint32_t x = salt | 1;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    for (int i = 0; i < bitmap.Width() * 4; i += 4) {
      x = x * 1664525u + 1013904223u;
      std::uint32_t pixel = x >> 8;
      if (size) pixel ^= data[(std::size_t(y) * bitmap.Width() + i / 4) % size] * 0x010101u;
      std::memcpy(row + i, &pixel, 3);
      row[i + 3] = 0;
    }
  }
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 14) return 0;
  const int style = 1 + data[0] % EffectCount;
  const int progress = 1 + data[1] % 99;
  int w = SideOf(data[2], data[3]), h = SideOf(data[4], data[5]);
  // A few megapixels at most, so that each run stays quick.
  if (static_cast<long long>(w) * h > 2'000'000) h = std::max(1, 2'000'000 / w);
  const std::uint32_t seed = Word(data + 6), handle = Word(data + 10);
  data += 14;
  size -= 14;

  TBitmap image(w, h), display(w, h), before(w, h);
  Fill(image, data, size, seed);
  Fill(display, data + size / 2, size - size / 2, ~seed);
  before.Assign(image);
  image.SetHandle(handle);
  HDC dc = display.Canvas().Handle();
  SetStretchBltMode(dc, COLORONCOLOR);
  SetRandSeed(seed);
  const TPoint e = EffectExtents(w, h, progress);
  EffectTable[style].Proc(display, image, w, h, e.x, e.y, progress);

  Check(dc->ClipRegion() == nullptr);
  Check(GetStretchBltMode(dc) == COLORONCOLOR);
  Check(dc->ViewportOrg() == TPoint{0, 0});
  Check(display.Width() == w && display.Height() == h);
  Check(image.Width() == w && image.Height() == h && image.Handle() == handle);
  Check(std::memcmp(image.Bits(), before.Bits(), std::size_t(w) * h * 4) == 0);
  return 0;
}
