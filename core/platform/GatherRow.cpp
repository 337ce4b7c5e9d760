// Row kernels of a stretch. The column map is the same for every row, so the
// cost is the gather itself: one load and one store a pixel when portable.
// With AVX2 a map window of 8 columns that spans at most 16 source pixels,
// as every enlargement and any shrink up to about 2:1 does, becomes two
// loads, two in-register permutes and a blend; a sparser window, one
// gather.
#include <cstdint>

#include "platform/Cpu.h"
#include "platform/RowKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FADRIX_HAS_AVX2_KERNEL 1
#endif

namespace fadrix {

void GatherRowPortable(std::uint32_t* out, const std::uint32_t* in, const int* m, int n, int /*limit*/) {
  std::uint32_t* __restrict o = out;
  const std::uint32_t* __restrict i = in;
  const int* __restrict mm = m;
  int k = 0;
  // Four loads, then four stores: the loads do not wait on the stores.
  for (; k + 4 <= n; k += 4) {
    std::uint32_t p0 = i[mm[k]], p1 = i[mm[k + 1]], p2 = i[mm[k + 2]], p3 = i[mm[k + 3]];
    o[k] = p0;
    o[k + 1] = p1;
    o[k + 2] = p2;
    o[k + 3] = p3;
  }
  for (; k < n; ++k) o[k] = i[mm[k]];
}

#if FADRIX_HAS_AVX2_KERNEL
namespace {

__attribute__((target("avx2"))) void GatherRowAvx2Impl(std::uint32_t* out, const std::uint32_t* in, const int* m,
                                                         int n, int limit) {
  const __m256i seven = _mm256_set1_epi32(7);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const int a = m[k], z = m[k + 7];
    const int base = a < z ? a : z;
    const int span = a < z ? z - a : a - z;
    if (span > 15 || base + 16 > limit) {
      // A sparse window (a shrink past 2:1) or one at the row's end: the
      // processor's gather reads just the eight pixels.
      const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + k));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k),
                          _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), at, 4));
      continue;
    }
    const __m256i idx = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + k)),
                                         _mm256_set1_epi32(base));
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base + 8));
    // The permutes look at the low three bits; the blend picks the half.
    const __m256i fromLo = _mm256_permutevar8x32_epi32(lo, idx);
    const __m256i fromHi = _mm256_permutevar8x32_epi32(hi, idx);
    const __m256i useHi = _mm256_cmpgt_epi32(idx, seven);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_blendv_epi8(fromLo, fromHi, useHi));
  }
  for (; k < n; ++k) out[k] = in[m[k]];
}

}  // namespace

TGatherRow GatherRowAvx2() { return CpuHasAvx2() ? &GatherRowAvx2Impl : nullptr; }

void StreamPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t n) {
  std::size_t k = 0;
  // Up to the first 16-byte boundary of out; in may lie anywhere.
  for (; k < n && (reinterpret_cast<std::uintptr_t>(out + k) & 15) != 0; ++k) out[k] = in[k];
  for (; k + 16 <= n; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 8));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 12));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + k), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 4), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 8), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + k + 12), d);
  }
  for (; k < n; ++k) out[k] = in[k];
}

void StreamFence() { _mm_sfence(); }
#else
void StreamPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) out[k] = in[k];
}

void StreamFence() {}

TGatherRow GatherRowAvx2() { return nullptr; }
#endif

TGatherRow GatherRowKernel() {
  static const TGatherRow kernel = GatherRowAvx2() ? GatherRowAvx2() : &GatherRowPortable;
  return kernel;
}

}  // namespace fadrix
