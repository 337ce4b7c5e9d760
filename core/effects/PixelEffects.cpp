// Pixel effects: Pixelate, Dissolve, the random bars and Channel Mix.
//
// The random effects seed the generator with the new picture's handle before
// the first draw and give the seed back afterwards, so every frame of one
// transition draws the same numbers and a pixel, row or column stays switched
// once switched. They run the generator's sequence on a seed of their own:
// the shared seed is left exactly as found, and a draw on another thread
// meanwhile can neither disturb the pattern nor be lost to the restore.
#include "effects/PixelEffects.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include "platform/Cpu.h"
#include "platform/Random.h"
#include "platform/StreamRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FADRIX_PIXEL_AVX2 1
#endif

namespace fadrix {

namespace {

std::uint32_t* Pixels(TBitmap& b, int row) { return reinterpret_cast<std::uint32_t*>(b.ScanLine(row)); }

// The walks below write pixels themselves: what they write is marked as the
// drawing calls mark theirs, for hosts that present only what changed.
void MarkWritten(TBitmap& b, const TRect& r) { b.Canvas().Handle()->MarkDirty(r); }
void MarkWritten(TBitmap& b) { MarkWritten(b, {0, 0, b.Width(), b.Height()}); }
const std::uint32_t* Pixels(const TBitmap& b, int row) {
  return reinterpret_cast<const std::uint32_t*>(b.ScanLine(row));
}

// The pixel walks below trust the caller that both bitmaps are W x H.
void AssertFrame([[maybe_unused]] const TBitmap& Display, [[maybe_unused]] const TBitmap& Image,
                 [[maybe_unused]] int W, [[maybe_unused]] int H) {
  assert(Display.Width() == W && Display.Height() == H && Image.Width() == W && Image.Height() == H);
}

#if FADRIX_PIXEL_AVX2
// The kernels below come in an AVX2 form, used where the processor has it
// (CpuHasAvx2), and a portable one that also finishes what the wide steps
// leave.

// Stores past the cache where `stream` (then `to` is aligned to 32 bytes).
__attribute__((target("avx2"))) inline void Store(__m256i* to, __m256i v, bool stream) {
  if (stream)
    _mm256_stream_si256(to, v);
  else
    _mm256_storeu_si256(to, v);
}

// Whether a kernel asked to write Dst past the cache can: its stores must be
// aligned.
bool Streams(const void* Dst, bool stream) { return stream && (reinterpret_cast<std::uintptr_t>(Dst) & 31) == 0; }

// The blend of BlendPixels, eight pixels a step; returns how many it did.
__attribute__((target("avx2"))) std::size_t BlendPixelsAvx2(std::uint8_t* Dst, const std::uint8_t* Base,
                                                              const std::uint8_t* __restrict Src,
                                                              std::size_t Count, const int* k, bool stream) {
  // Unpacking and packing work within each 128-bit half, the same way both
  // ways, so every 16-bit lane meets the weight of its own byte.
  const __m256i weights =
      _mm256_setr_epi16(short(2 * k[0]), short(2 * k[1]), short(2 * k[2]), 0, short(2 * k[0]), short(2 * k[1]),
                        short(2 * k[2]), 0, short(2 * k[0]), short(2 * k[1]), short(2 * k[2]), 0,
                        short(2 * k[0]), short(2 * k[1]), short(2 * k[2]), 0);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Base + 4 * i));
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + 4 * i));
    __m256i qlo = _mm256_unpacklo_epi8(q, zero), qhi = _mm256_unpackhi_epi8(q, zero);
    __m256i dlo = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(p, zero), qlo), 7);
    __m256i dhi = _mm256_slli_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(p, zero), qhi), 7);
    qlo = _mm256_add_epi16(qlo, _mm256_mulhi_epi16(dlo, weights));
    qhi = _mm256_add_epi16(qhi, _mm256_mulhi_epi16(dhi, weights));
    Store(reinterpret_cast<__m256i*>(Dst + 4 * i), _mm256_packus_epi16(qlo, qhi), stream);
  }
  return i;
}
#endif

}  // namespace

// ---------------------------------------------------------------- blending

namespace {

// Dst = Base blended toward Src (Base may be Dst).
void BlendFrom(std::uint8_t* Dst, const std::uint8_t* Base, const std::uint8_t* __restrict Src, std::size_t Count,
               const TChannelWeights& Weights, bool stream = false) {
  // The fourth byte goes through with weight 0, which leaves it as it is.
  const int k[4] = {Weights[0], Weights[1], Weights[2], 0};
  std::size_t i = 0;
#if FADRIX_PIXEL_AVX2
  if (CpuHasAvx2()) i = BlendPixelsAvx2(Dst, Base, Src, Count, k, Streams(Dst, stream));
#endif
#if defined(__SSE2__)
  // Four pixels a step in 16-bit lanes. floor(d * k / 256) is the high half
  // of (d * 128) * (k * 2): d * 128 and k * 2 both fit in 16 bits, and the
  // high half of a signed product rounds toward minus infinity.
  const __m128i weights = _mm_setr_epi16(short(2 * k[0]), short(2 * k[1]), short(2 * k[2]), 0,
                                         short(2 * k[0]), short(2 * k[1]), short(2 * k[2]), 0);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= Count; i += 4) {
    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Base + 4 * i));
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + 4 * i));
    __m128i qlo = _mm_unpacklo_epi8(q, zero), qhi = _mm_unpackhi_epi8(q, zero);
    __m128i dlo = _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(p, zero), qlo), 7);
    __m128i dhi = _mm_slli_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(p, zero), qhi), 7);
    qlo = _mm_add_epi16(qlo, _mm_mulhi_epi16(dlo, weights));
    qhi = _mm_add_epi16(qhi, _mm_mulhi_epi16(dhi, weights));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + 4 * i), _mm_packus_epi16(qlo, qhi));
  }
#endif
  for (; i < Count; ++i)
    for (int c = 0; c < 4; ++c)
      Dst[4 * i + c] = std::uint8_t(Base[4 * i + c] + (((Src[4 * i + c] - Base[4 * i + c]) * k[c]) >> 8));
}

}  // namespace

void BlendPixels(std::uint8_t* __restrict Dst, const std::uint8_t* __restrict Src, std::size_t Count,
                 const TChannelWeights& Weights) {
  BlendFrom(Dst, Dst, Src, Count, Weights);
}

void BlendRect(TBitmap& Dst, const TBitmap& Src, int Percent, int Left, int Top, int Cols, int Rows) {
  const int k = MulDiv(256, Percent, 100);
  TRect r = IntersectRect(Bounds(Left, Top, Cols, Rows),
                          {0, 0, std::min(Dst.Width(), Src.Width()), std::min(Dst.Height(), Src.Height())});
  if (r.IsEmpty()) return;
  MarkWritten(Dst, r);
  if (r.Left == 0 && r.Width() == Dst.Width() && Dst.Width() == Src.Width()) {
    // Whole rows of both are one run of memory, bottom row first.
    BlendPixels(Dst.ScanLine(r.Bottom - 1), Src.ScanLine(r.Bottom - 1), std::size_t(r.Width()) * r.Height(),
                {k, k, k});
    return;
  }
  for (int y = r.Bottom - 1; y >= r.Top; --y)
    BlendPixels(Dst.ScanLine(y) + 4 * r.Left, Src.ScanLine(y) + 4 * r.Left, std::size_t(r.Width()),
                {k, k, k});
}

// ---------------------------------------------------------------- Pixelate

TPixelateWindow PixelateWindow(int W, int H, int X, int Y, int Progress) {
  TPixelateWindow w{};
  if (Progress <= 50) {
    w.Factor = 180 - MulDiv(Progress, 82, 50);
    w.Left = MulDiv(X, w.Factor, 100);
    w.Top = MulDiv(Y, w.Factor, 100);
  } else {
    w.Factor = 180 + MulDiv(Progress - 100, 82, 50);
    w.Left = MulDiv(W - X, w.Factor, 100);
    w.Top = MulDiv(H - Y, w.Factor, 100);
  }
  w.Width = std::max(W - 2 * w.Left, 2);
  w.Height = std::max(H - 2 * w.Top, 2);
  w.BlendPercent = Progress >= 41 && Progress <= 59 ? 5 * (Progress - 41) + 5 : 0;
  return w;
}

void Pixelate(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  AssertFrame(Display, Image, W, H);
  if (W <= 0 || H <= 0) return;
  const TPixelateWindow w = PixelateWindow(W, H, X, Y, Progress);
  const TBitmap* source = Progress <= 50 ? &Display : &Image;
  if (w.BlendPercent > 0) {
    BlendRect(Display, Image, w.BlendPercent, w.Left, w.Top, w.Width, w.Height);
    source = &Display;
  }
  // Destination and window share the centre; the destination reaches past
  // every edge of the frame. Source may be Display: the raster layer reads
  // the rows of the magnification in an order that overwrites none it reads.
  StretchBlt(Display.Canvas().Handle(), -2 * w.Left, -2 * w.Top, W + 4 * w.Left, H + 4 * w.Top,
             source->Canvas().Handle(), w.Left, w.Top, w.Width, w.Height, SRCCOPY);
}

// ---------------------------------------------------------------- random effects

namespace {

struct TStep {
  std::uint32_t Multiplier, Increment;
};

// n steps of the generator in one: s -> a^n s + (a^(n-1) + ... + a + 1).
constexpr TStep Steps(int n) {
  TStep t{1u, 0u};
  for (int k = 0; k < n; ++k) t = {t.Multiplier * kRandMultiplier, NextRandSeed(t.Increment)};
  return t;
}

#if defined(__SSE2__)
// Low halves of the four 32-bit lane products.
__m128i MulLow32(__m128i a, __m128i b) {
  __m128i even = _mm_mul_epu32(a, b);
  __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

// Random(100) < p exactly when s * 100 < p * 2^32, that is when the new seed
// s is below ceil(p * 2^32 / 100).
std::uint32_t DrawLimit(int progress) {
  return std::uint32_t(((std::uint64_t(progress) << 32) + 99) / 100);
}

#if FADRIX_PIXEL_AVX2
// Pixel i of Src replaces that of Dst where the i-th draw from `seed` on is
// below `limit`, 32 draws a step; returns how many pixels it did and leaves
// the seed after the last draw in `seed`. Four vectors of eight lanes hold 32
// consecutive seeds and step 32 draws at once, four chains keeping the
// multiplier busy. The lanes hold s + 2^31, so that a signed compare orders
// them as unsigned: the shifted seeds follow the same recurrence, 2^31 *
// (1 - a) being 0 modulo 2^32 for the odd a.
__attribute__((target("avx2"))) std::size_t SelectDrawnAvx2(std::uint32_t* Dst, const std::uint32_t* Base,
                                                             const std::uint32_t* __restrict Src,
                                                             std::size_t count, std::uint32_t& seed,
                                                             std::uint32_t limit, bool stream) {
  constexpr int kChains = 4, kLanes = 8 * kChains;
  if (count < kLanes) return 0;
  alignas(32) std::uint32_t seeds[kLanes];
  std::uint32_t s = seed;
  for (std::uint32_t& x : seeds) x = (s = NextRandSeed(s)) ^ 0x80000000u;
  __m256i v[kChains];
  for (int j = 0; j < kChains; ++j) v[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(seeds + 8 * j));
  constexpr TStep step = Steps(kLanes);
  const __m256i a = _mm256_set1_epi32(int(step.Multiplier)), c = _mm256_set1_epi32(int(step.Increment));
  const __m256i biasedLimit = _mm256_set1_epi32(int(limit ^ 0x80000000u));
  __m256i last = v[kChains - 1];
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    for (int j = 0; j < kChains; ++j) {
      auto* d = reinterpret_cast<__m256i*>(Dst + i + 8 * j);
      const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Base + i + 8 * j));
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i + 8 * j));
      Store(d, _mm256_blendv_epi8(q, p, _mm256_cmpgt_epi32(biasedLimit, v[j])), stream);
    }
    last = v[kChains - 1];
    for (int j = 0; j < kChains; ++j) v[j] = _mm256_add_epi32(_mm256_mullo_epi32(v[j], a), c);
  }
  seed = std::uint32_t(_mm256_extract_epi32(last, 7)) ^ 0x80000000u;
  return i;
}

// TakeMasked, eight pixels a step; returns how many it did.
__attribute__((target("avx2"))) std::size_t TakeMaskedAvx2(std::uint32_t* Dst, const std::uint32_t* Base,
                                                            const std::uint32_t* __restrict Src,
                                                            const std::uint32_t* __restrict mask,
                                                            std::size_t count, bool stream) {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    auto* d = reinterpret_cast<__m256i*>(Dst + i);
    const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Base + i));
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + i));
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
    Store(d, _mm256_blendv_epi8(q, p, m), stream);
  }
  return i;
}
#endif

// The pixels of Src where the mask is set, those of Base elsewhere (Base may
// be Dst).
void TakeMasked(std::uint32_t* Dst, const std::uint32_t* Base, const std::uint32_t* __restrict Src,
                const std::uint32_t* __restrict mask, std::size_t count, bool stream = false) {
  std::size_t i = 0;
#if FADRIX_PIXEL_AVX2
  if (CpuHasAvx2()) i = TakeMaskedAvx2(Dst, Base, Src, mask, count, Streams(Dst, stream));
#endif
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Base + i));
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + i));
    __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst + i), _mm_or_si128(_mm_andnot_si128(m, q), _mm_and_si128(m, p)));
  }
#endif
  for (; i < count; ++i) Dst[i] = mask[i] ? Src[i] : Base[i];
}

// The sequence of Random on a local seed.
class TRandomStream {
 public:
  explicit TRandomStream(std::uint32_t seed) : FSeed(seed) {}

  int Next(int n) {
    FSeed = NextRandSeed(FSeed);
    return RandomOfSeed(FSeed, n);
  }

  // Masks for the next Count draws of Random(100): all ones where the draw
  // is below Progress (1 .. 99).
  void FillMasks(std::uint32_t* mask, std::size_t count, int progress) {
    const std::uint32_t limit = DrawLimit(progress);
    std::uint32_t s = FSeed;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (count >= 8) {
      // As in SelectDrawnAvx2, with two chains of four lanes.
      std::uint32_t seeds[8];
      for (std::uint32_t& x : seeds) x = (s = NextRandSeed(s)) ^ 0x80000000u;
      __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seeds));
      __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seeds + 4));
      constexpr TStep step = Steps(8);
      const __m128i a = _mm_set1_epi32(int(step.Multiplier)), c = _mm_set1_epi32(int(step.Increment));
      const __m128i biasedLimit = _mm_set1_epi32(int(limit ^ 0x80000000u));
      __m128i last = hi;
      for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i), _mm_cmplt_epi32(lo, biasedLimit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mask + i + 4), _mm_cmplt_epi32(hi, biasedLimit));
        last = hi;
        lo = _mm_add_epi32(MulLow32(lo, a), c);
        hi = _mm_add_epi32(MulLow32(hi, a), c);
      }
      s = std::uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(last, _MM_SHUFFLE(3, 3, 3, 3)))) ^ 0x80000000u;
    }
#endif
    for (; i < count; ++i) {
      s = NextRandSeed(s);
      mask[i] = s < limit ? ~0u : 0u;
    }
    FSeed = s;
  }

  // Pixel i of Dst becomes that of Src where the i-th of the next Count
  // draws of Random(100) is below Progress, that of Base elsewhere.
  void SelectDrawn(std::uint32_t* Dst, const std::uint32_t* Base, const std::uint32_t* Src, std::size_t count,
                   int progress, bool stream) {
    std::size_t i = 0;
#if FADRIX_PIXEL_AVX2
    if (CpuHasAvx2())
      i = SelectDrawnAvx2(Dst, Base, Src, count, FSeed, DrawLimit(progress), Streams(Dst, stream));
#endif
    std::uint32_t mask[256];
    while (i < count) {
      const std::size_t n = std::min<std::size_t>(count - i, std::size(mask));
      FillMasks(mask, n, progress);
      TakeMasked(Dst + i, Base + i, Src + i, mask, n);
      i += n;
    }
  }

 private:
  std::uint32_t FSeed;
};

}  // namespace

// The random effects and Channel Mix draw the frame from the old screen in
// `Base`, which may be Display itself, in one pass over each pixel.
namespace {

// A frame drawn from another bitmap than Display may go past the cache.
bool StreamsFrame(const TBitmap& Display, const TBitmap* Base) {
  return Base && Base != &Display && StreamsRows(Display);
}

// Display = Base blended toward Image by k, all of it.
void BlendFrame(TBitmap& Display, const TBitmap& Base, const TBitmap& Image, int W, int H,
                const TChannelWeights& k) {
  if (W <= 0 || H <= 0) return;
  MarkWritten(Display);
  const bool stream = StreamsFrame(Display, &Base);
  BlendFrom(Display.ScanLine(H - 1), Base.ScanLine(H - 1), Image.ScanLine(H - 1), std::size_t(W) * H, k, stream);
  if (stream) EndStreamedRows();
}

void DissolveFrom(TBitmap& Display, const TBitmap& Base, const TBitmap& Image, int W, int H, int Progress) {
  AssertFrame(Display, Image, W, H);
  if (W <= 0 || H <= 0) return;
  TRandomStream random(Image.Handle());
  MarkWritten(Display);
  const bool stream = StreamsFrame(Display, &Base);
  // Pixel order is memory order: the whole picture is one run of draws.
  random.SelectDrawn(Pixels(Display, H - 1), Pixels(Base, H - 1), Pixels(Image, H - 1), std::size_t(W) * H,
                     Progress, stream);
  if (stream) EndStreamedRows();
}

void RandomBarsHorizontalFrom(TBitmap& Display, const TBitmap* Base, const TBitmap& Image, int W, int H,
                              int Progress) {
  AssertFrame(Display, Image, W, H);
  TRandomStream random(Image.Handle());
  const bool stream = StreamsFrame(Display, Base);
  for (int y = H - 1; y >= 0; --y) {
    const bool drawn = random.Next(100) < Progress;
    if (!drawn && !Base) continue;
    CopyRow(Pixels(Display, y), Pixels(drawn ? Image : *Base, y), std::size_t(W), stream);
    MarkWritten(Display, {0, y, W, y + 1});
  }
  if (stream) EndStreamedRows();
}

void RandomBarsVerticalFrom(TBitmap& Display, const TBitmap& Base, const TBitmap& Image, int W, int H,
                            int Progress) {
  AssertFrame(Display, Image, W, H);
  TRandomStream random(Image.Handle());
  std::vector<std::uint32_t> mask(static_cast<std::size_t>(W));
  random.FillMasks(mask.data(), mask.size(), Progress);
  MarkWritten(Display);
  const bool stream = StreamsFrame(Display, &Base);
  // Rows in memory order, bottom row first.
  for (int y = H - 1; y >= 0; --y)
    TakeMasked(Pixels(Display, y), Pixels(Base, y), Pixels(Image, y), mask.data(), mask.size(), stream);
  if (stream) EndStreamedRows();
}

void ChannelMixFrom(TBitmap& Display, const TBitmap& Base, const TBitmap& Image, int W, int H, int Progress) {
  AssertFrame(Display, Image, W, H);
  TRandomStream random(Image.Handle());
  const int c1 = random.Next(3);
  int c2;
  do {
    c2 = random.Next(3);
  } while (c2 == c1);
  const int c3 = ~(c1 | c2) & 3;

  TChannelWeights k{};
  if (Progress <= 33) {
    k[c1] = MulDiv(256, Progress, 33);
  } else if (Progress <= 66) {
    k[c1] = 256;
    k[c2] = MulDiv(256, Progress - 33, 33);
  } else {
    k[c1] = k[c2] = 256;
    k[c3] = MulDiv(256, Progress - 66, 33);
  }
  BlendFrame(Display, Base, Image, W, H, k);
}

}  // namespace

void Dissolve(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  DissolveFrom(Display, Display, Image, W, H, Progress);
}

void RandomBarsHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  RandomBarsHorizontalFrom(Display, nullptr, Image, W, H, Progress);
}

void RandomBarsVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  RandomBarsVerticalFrom(Display, Display, Image, W, H, Progress);
}

void ChannelMix(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  ChannelMixFrom(Display, Display, Image, W, H, Progress);
}

void FadeFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int, int Progress) {
  AssertFrame(Display, Image, W, H);
  const int k = MulDiv(256, Progress, 100);
  BlendFrame(Display, OldPic, Image, W, H, {k, k, k});
}

void DissolveFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int,
                   int Progress) {
  DissolveFrom(Display, OldPic, Image, W, H, Progress);
}

void RandomBarsHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int,
                               int, int Progress) {
  RandomBarsHorizontalFrom(Display, &OldPic, Image, W, H, Progress);
}

void RandomBarsVerticalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int,
                             int, int Progress) {
  RandomBarsVerticalFrom(Display, OldPic, Image, W, H, Progress);
}

void ChannelMixFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int,
                     int Progress) {
  ChannelMixFrom(Display, OldPic, Image, W, H, Progress);
}

void PixelateFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                   int Progress) {
  AssertFrame(Display, Image, W, H);
  if (W <= 0 || H <= 0) return;
  const TPixelateWindow w = PixelateWindow(W, H, X, Y, Progress);
  // The magnification covers every pixel of the frame from a window inside
  // the picture; the old screen is then only its source. A blend, or a window
  // reaching past the picture, needs the old screen under it.
  if (w.BlendPercent > 0 || w.Left + w.Width > W || w.Top + w.Height > H) {
    BitBlt(Display.Canvas().Handle(), 0, 0, W, H, OldPic.Canvas().Handle(), 0, 0, SRCCOPY);
    Pixelate(Display, Image, W, H, X, Y, Progress);
    return;
  }
  const TBitmap& source = Progress <= 50 ? OldPic : Image;
  StretchBlt(Display.Canvas().Handle(), -2 * w.Left, -2 * w.Top, W + 4 * w.Left, H + 4 * w.Top,
             source.Canvas().Handle(), w.Left, w.Top, w.Width, w.Height, SRCCOPY);
}

}  // namespace fadrix
