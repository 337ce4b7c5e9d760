// Fade and pivot.
#include "effects/FadePivot.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numbers>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "effects/PixelEffects.h"
#include "effects/RowBands.h"
#include "platform/Cpu.h"
#include "platform/StreamRows.h"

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
  if (step < 0) std::swap(lo, hi);
  first = std::max(first, CeilDiv(lo - start, step));
  last = std::min(last, FloorDiv(hi - start, step));
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step of CopyRun's run (same conditions, Wd and Ht below
// 32768); returns the pixels done. Rows is the most rows of the picture that
// eight neighbours can step over, ceil(7 |S| / 65536), from 0 to kMaxRows,
// or -1 for a gather. Within eight columns (|C| <= 65536), Rows + 1 loads
// and permutes, the rows then picked lane by lane, take about half the time
// of a gather; from three rows on they measured slower than the gather in
// whole frames (more lines touched per step).
//
// Each step also asks for the lines that the same pixels of a row further on
// will read (p and q moved by aheadP and aheadQ): a row of the turned picture
// crosses many rows of the picture, which no hardware prefetcher follows, and
// a gather waiting on memory holds up the ones after it. Prefetches take any
// address; the ones off the picture are computed as integers and are
// harmless. The loads' steps ask, every Every-th step, at their own first
// load and at the last row 8 * Every - 1 pixels on, moved by the whole rows
// and columns of that offset: off by at most a row or a column, which
// neighbouring steps and rows ask for anyway, and faster than working out
// each lane's place ahead. Every other step (a line's width) measured
// 3-5 % faster where the row goes down the picture (S < 0) at 1920 x 1080
// to 3840 x 2160; where it goes up, every step (every other: up to 9 %
// slower from 2560 x 1440 on). A gather's lanes spread over more rows, and
// a whole-row offset there misses a row for up to half of them: it keeps
// the exact places, at every other lane (fewer measured faster at
// 1920 x 1080 and up to 11 % slower at 3840 x 2160; all eight, slower).
constexpr int kMaxRows = 2;

// The pixels at (vp >> 16, vq >> 16): one multiply-add of the 16-bit halves
// by (1, Wd) gives each offset.
__attribute__((target("avx2"))) inline __m256i GatherAvx2(const std::uint32_t* image, __m256i vp, __m256i vq,
                                                          __m256i rowPitch, __m256i high) {
  const __m256i at = _mm256_madd_epi16(_mm256_or_si256(_mm256_srli_epi32(vp, 16), _mm256_and_si256(vq, high)),
                                       rowPitch);
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(image), at, 4);
}

template <int Rows, int Every, bool Stream>
__attribute__((target("avx2"))) std::int64_t CopyRunAvx2(std::uint32_t* out, const std::uint32_t* image, int Wd,
                                                          int Ht, std::int64_t p, std::int64_t q, std::int64_t C,
                                                          std::int64_t S, std::int64_t count, std::int64_t aheadP,
                                                          std::int64_t aheadQ) {
  const __m256i stepP = _mm256_set1_epi32(int(8 * C)), stepQ = _mm256_set1_epi32(int(8 * S));
  const __m256i rowPitch = _mm256_set1_epi32(1 | (Wd << 16)), high = _mm256_set1_epi32(int(0xFFFF0000u));
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vp = _mm256_add_epi32(_mm256_set1_epi32(int(p)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(C))));
  __m256i vq = _mm256_add_epi32(_mm256_set1_epi32(int(q)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(S))));
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(image);
  const std::int64_t pixels = std::int64_t(Wd) * Ht;
  const std::int64_t aheadAt = (aheadQ >> 16) * Wd + (aheadP >> 16);
  std::int64_t k = 0;
  for (; k + 8 <= count; k += 8, p += 8 * C, q += 8 * S) {
    __m256i px;
    if constexpr (Rows >= 0) {
      const std::int64_t low = std::min(q, q + 7 * S) >> 16, column = std::min(p, p + 7 * C) >> 16;
      const std::int64_t at0 = low * Wd + column;
      if ((k / 8) % Every == 0) {
        _mm_prefetch(reinterpret_cast<const char*>(base + std::uintptr_t((at0 + aheadAt) * 4)), _MM_HINT_T0);
        _mm_prefetch(
            reinterpret_cast<const char*>(base + std::uintptr_t((at0 + aheadAt + Rows * Wd + 8 * Every - 1) * 4)),
            _MM_HINT_T0);
      }
      // Near the top of the picture the last rows' loads would pass its end.
      if (at0 + Rows * Wd + 8 <= pixels) [[likely]] {
        const __m256i index = _mm256_sub_epi32(_mm256_srli_epi32(vp, 16), _mm256_set1_epi32(int(column)));
        const __m256i row = _mm256_sub_epi32(_mm256_srli_epi32(vq, 16), _mm256_set1_epi32(int(low)));
        const std::uint32_t* from = image + at0;
        px = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), index);
        for (int j = 1; j <= Rows; ++j) {
          const __m256i line = _mm256_permutevar8x32_epi32(
              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + std::int64_t(j) * Wd)), index);
          px = _mm256_blendv_epi8(px, line, _mm256_cmpeq_epi32(row, _mm256_set1_epi32(j)));
        }
      } else {
        px = GatherAvx2(image, vp, vq, rowPitch, high);
      }
    } else {
      const __m256i ahead = _mm256_madd_epi16(
          _mm256_or_si256(_mm256_srli_epi32(_mm256_add_epi32(vp, _mm256_set1_epi32(int(aheadP))), 16),
                          _mm256_and_si256(_mm256_add_epi32(vq, _mm256_set1_epi32(int(aheadQ))), high)),
          rowPitch);
      alignas(32) std::int32_t next[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(next), ahead);
      for (int j = 0; j < 8; j += Every)
        _mm_prefetch(reinterpret_cast<const char*>(base + std::uintptr_t(std::intptr_t(next[j]) * 4)), _MM_HINT_T0);
      px = GatherAvx2(image, vp, vq, rowPitch, high);
    }
    if constexpr (Stream)
      _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k), px);
    else
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), px);
    vp = _mm256_add_epi32(vp, stepP);
    vq = _mm256_add_epi32(vq, stepQ);
  }
  return k;
}

// The steps of CopyRunAvx2 for the turn; with Stream, out is 32-byte aligned
// and the stores go past the cache.
template <bool Stream>
std::int64_t CopyRunSteps(std::uint32_t* out, const std::uint32_t* image, int Wd, int Ht, std::int64_t p,
                          std::int64_t q, std::int64_t C, std::int64_t S, std::int64_t count, std::int64_t aheadP,
                          std::int64_t aheadQ) {
  static_assert(kMaxRows == 2);
  switch ((7 * std::abs(S) + 65535) >> 16) {
    case 0: return CopyRunAvx2<0, 2, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ);
    case 1:
      return S < 0 ? CopyRunAvx2<1, 2, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ)
                   : CopyRunAvx2<1, 1, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ);
    case 2:
      return S < 0 ? CopyRunAvx2<2, 2, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ)
                   : CopyRunAvx2<2, 1, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ);
    default: return CopyRunAvx2<-1, 2, Stream>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ);
  }
}
#endif

// Copies one run of a row: out[k] = image[(q >> 16) * Wd + (p >> 16)] for
// k = 0 .. count - 1, p and q stepping by C and S. The caller has made sure
// that every p lies in 0 .. Wd * 65536 - 1 and every q in 0 .. Ht * 65536 - 1.
void CopyRun(std::uint32_t* out, const std::uint32_t* image, int Wd, [[maybe_unused]] int Ht, std::int64_t p,
             std::int64_t q, std::int64_t C, std::int64_t S, std::int64_t count, std::int64_t aheadP,
             std::int64_t aheadQ) {
  std::int64_t k = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (Wd < 32768 && Ht < 32768 && CpuHasAvx2()) {
    k = CopyRunSteps<false>(out, image, Wd, Ht, p, q, C, S, count, aheadP, aheadQ);
    p += k * C;
    q += k * S;
  }
#endif
#if defined(__SSE2__)
  if (Wd < 32768 && Ht < 32768) {
    // p and q then fit in 31 bits, su and sv in 15, and one multiply-add of
    // the 16-bit halves (su, sv) by (1, Wd) gives the offset su + sv * Wd.
    const __m128i stepP = _mm_set1_epi32(int(4 * C)), stepQ = _mm_set1_epi32(int(4 * S));
    const __m128i rowPitch = _mm_set1_epi32(1 | (Wd << 16)), high = _mm_set1_epi32(int(0xFFFF0000u));
    __m128i vp = _mm_setr_epi32(int(p), int(p + C), int(p + 2 * C), int(p + 3 * C));
    __m128i vq = _mm_setr_epi32(int(q), int(q + S), int(q + 2 * S), int(q + 3 * S));
    alignas(16) std::int32_t at[4];
    const std::int64_t from = k;
    for (; k + 4 <= count; k += 4) {
      __m128i halves = _mm_or_si128(_mm_srli_epi32(vp, 16), _mm_and_si128(vq, high));
      _mm_store_si128(reinterpret_cast<__m128i*>(at), _mm_madd_epi16(halves, rowPitch));
      out[k] = image[at[0]];
      out[k + 1] = image[at[1]];
      out[k + 2] = image[at[2]];
      out[k + 3] = image[at[3]];
      vp = _mm_add_epi32(vp, stepP);
      vq = _mm_add_epi32(vq, stepQ);
    }
    p += (k - from) * C;
    q += (k - from) * S;
  }
#endif
  for (; k < count; ++k, p += C, q += S) {
    assert(p >= 0 && (p >> 16) < Wd && q >= 0 && (q >> 16) < Ht);
    out[k] = image[(q >> 16) * Wd + (p >> 16)];
  }
}

// CopyRun with the run's whole cache lines written past the cache, the
// partial ones at its ends through it (see StreamRow).
void CopyRunStreamed(std::uint32_t* out, const std::uint32_t* image, int Wd, int Ht, std::int64_t p,
                     std::int64_t q, std::int64_t C, std::int64_t S, std::int64_t count, std::int64_t aheadP,
                     std::int64_t aheadQ) {
  std::int64_t k = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (Wd < 32768 && Ht < 32768 && CpuHasAvx2()) {
    const std::int64_t head =
        std::min<std::int64_t>(count, std::int64_t((64 - (reinterpret_cast<std::uintptr_t>(out) & 63)) & 63) / 4);
    const std::int64_t body = (count - head) & ~std::int64_t(15);
    CopyRun(out, image, Wd, Ht, p, q, C, S, head, aheadP, aheadQ);
    CopyRunSteps<true>(out + head, image, Wd, Ht, p + head * C, q + head * S, C, S, body, aheadP, aheadQ);
    k = head + body;
  }
#endif
  CopyRun(out + k, image, Wd, Ht, p + k * C, q + k * S, C, S, count - k, aheadP, aheadQ);
}

}  // namespace

namespace {

// Old, when given, measures as Display and fills every pixel of it that the
// turned picture leaves: the whole frame in one pass.
void PivotOnto(TBitmap& Display, const TBitmap* Old, const TBitmap& Image, int CX, int CY, double Angle) {
  const TPivotTurn t = PivotTurn(Angle);
  const int Wd = Image.Width(), Ht = Image.Height();
  const int cols = std::min(Wd, Display.Width()), rows = std::min(Ht, Display.Height());
  // A whole frame too big for the cache goes past it (see StreamRows.h).
  const bool stream = Old && StreamsRows(Display);
  auto oldRow = [&](int r, std::int64_t from, std::int64_t to) {
    if (!Old || to <= from) return;
    auto* out = reinterpret_cast<std::uint32_t*>(Display.ScanLine(r)) + from;
    const auto* in = reinterpret_cast<const std::uint32_t*>(Old->ScanLine(r)) + from;
    CopyRow(out, in, std::size_t(to - from), stream);
  };
  // Written past the device context: marked, so that whoever watches the
  // drawing (the dirty part presented, a reveal's capture) sees it.
  Display.Canvas().Handle()->MarkDirty(Old ? TRect{0, 0, Display.Width(), Display.Height()}
                                           : TRect{0, 0, std::max(cols, 0), std::max(rows, 0)});
  if (Old) {
    for (int r = rows; r < Display.Height(); ++r) oldRow(r, 0, Display.Width());
    if (cols <= 0)
      for (int r = 0; r < rows; ++r) oldRow(r, 0, Display.Width());
    if (stream) EndStreamedRows();
  }
  if (cols <= 0 || rows <= 0) return;
  // Image pixel (su, sv) lies sv rows above the start of the block, which is
  // the bottom row.
  const auto* image = reinterpret_cast<const std::uint32_t*>(Image.ScanLine(Ht - 1));
  // The products are taken in 64 bits: exact for any picture size, and equal
  // to the 32-bit ones wherever those do not overflow.
  const std::int64_t S = t.S, C = t.C;
  const std::int64_t d0 = 1 - std::int64_t(CX);  // d at u = 0
  // With the pivot folded in, p = d * C - e * S + CX * 65536 and
  // q = d * S + e * C + CY * 65536 give su = p >> 16 and sv = q >> 16 (a
  // multiple of 65536 passes through the floor shift unchanged); the source
  // lies inside the picture exactly when 0 <= p < Wd * 65536 and
  // 0 <= q < Ht * 65536.
  const std::int64_t pOffset = std::int64_t(CX) * 65536, qOffset = std::int64_t(CY) * 65536;
  const std::int64_t pHi = std::int64_t(Wd) * 65536 - 1, qHi = std::int64_t(Ht) * 65536 - 1;
  // Rows go from the side away from the pivot toward it: at 1920 x 1080 that
  // measured clearly faster than the other way for a pivot at either edge.
  // A whole frame, which also copies the old screen around the runs, goes up
  // through memory (bottom row first): clearly faster again. The order does
  // not change the frame.
  const bool topFirst = !Old && 2 * std::int64_t(CY) < Ht;  // pivot in the lower half
  struct TRun {
    std::int64_t P, Q, First, Last;  // p and q at u = 0; the columns that take a source pixel
  };
  // p and q are linear in u: the pixels that take a source pixel form one
  // run, found once per row.
  auto runOf = [&](int r) {
    const std::int64_t e = std::int64_t(Ht - 1 - r) + 1 - CY;
    TRun run{d0 * C - e * S + pOffset, d0 * S + e * C + qOffset, 0, cols - 1};
    KeepInside(run.P, C, 0, pHi, run.First, run.Last);
    KeepInside(run.Q, S, 0, qHi, run.First, run.Last);
    return run;
  };
  // The prefetches look four rows ahead in the order the rows are done: two
  // measured slower, most of all while other work shares the memory.
  constexpr int kAhead = 4;
  const int dir = topFirst ? 1 : -1;
  const std::int64_t aheadP = std::int64_t(dir) * kAhead * S, aheadQ = -std::int64_t(dir) * kAhead * C;
  auto band = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const int r = topFirst ? i : rows - 1 - i;
      const TRun run = runOf(r);
      if (run.First > run.Last) {
        oldRow(r, 0, Display.Width());
        continue;
      }
      oldRow(r, 0, run.First);
      auto* out = reinterpret_cast<std::uint32_t*>(Display.ScanLine(r));
      if (stream)
        CopyRunStreamed(out + run.First, image, Wd, Ht, run.P + run.First * C, run.Q + run.First * S, C, S,
                        run.Last - run.First + 1, aheadP, aheadQ);
      else
        CopyRun(out + run.First, image, Wd, Ht, run.P + run.First * C, run.Q + run.First * S, C, S,
                run.Last - run.First + 1, aheadP, aheadQ);
      oldRow(r, run.Last + 1, Display.Width());
    }
  };
  // Shared between two threads, rows go in groups of about 2 MB of the frame:
  // the picture's lines that the rows on either side of a cut both read are
  // fetched by both threads. RowBands' own quarter-size chunks measured
  // 3-7 % slower at 3840 x 2160; groups two and four times this size, no
  // better.
  const int group = std::max(1, int(524288 / cols));
  ForRowBands((rows - 1) / group + 1, std::int64_t(rows) * cols,
              [&](int from, int to) {
                band(from * group, std::min(rows, to * group));
                if (stream) EndStreamedRows();
              });
}

}  // namespace

void PivotImage(TBitmap& Display, const TBitmap& Image, int CX, int CY, double Angle) {
  PivotOnto(Display, nullptr, Image, CX, CY, Angle);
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

void PivotFromTopLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int, int, int, int,
                           int Progress) {
  PivotOnto(Display, &OldPic, Image, -1, -1, TurnLeft(100 - Progress));
}

void PivotFromBottomLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int, int H, int, int,
                              int Progress) {
  PivotOnto(Display, &OldPic, Image, -1, H, TurnLeft(Progress - 100));
}

void PivotFromTopRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int, int,
                            int Progress) {
  PivotOnto(Display, &OldPic, Image, W, -1, TurnLeft(Progress - 100));
}

void PivotFromBottomRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int,
                               int Progress) {
  PivotOnto(Display, &OldPic, Image, W, H, TurnLeft(100 - Progress));
}

}  // namespace fadrix
