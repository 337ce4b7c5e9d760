// Row kernels of a stretch. The column map is the same for every row, so the
// cost is the gather itself: one load and one store a pixel when portable.
// With AVX2 a map window of 8 columns that spans at most 16 source pixels,
// as every enlargement and any shrink up to about 2:1 does, becomes two
// loads, two in-register permutes and a blend.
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
      // Plain loads: the processor's gather measured slower here when the
      // pixels come from memory.
      for (int j = k; j < k + 8; ++j) out[j] = in[m[j]];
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
#else

TGatherRow GatherRowAvx2() { return nullptr; }
#endif

TGatherRow GatherRowKernel() {
  static const TGatherRow kernel = GatherRowAvx2() ? GatherRowAvx2() : &GatherRowPortable;
  return kernel;
}

}  // namespace fadrix

namespace fadrix {

bool ShrinkWindows(const int* map, int n, std::vector<TShrinkWindow>& windows) {
  for (int k = 1; k < n; ++k)
    if (map[k] <= map[k - 1]) return false;
  for (int k = 0; k < n;) {
    const int from = map[k];
    TShrinkWindow w{from, k, 0};
    for (; k < n && map[k] < from + 16; ++k) w.Mask |= 1u << (map[k] - from);
    windows.push_back(w);
  }
  return true;
}

void ShrinkRowPortable(std::uint32_t* out, const std::uint32_t* in, const TShrinkWindow* windows, int count, int,
                       int) {
  for (int i = 0; i < count; ++i) {
    const TShrinkWindow& w = windows[i];
    int to = w.To;
    for (std::uint32_t m = w.Mask; m != 0; m &= m - 1) out[to++] = in[w.From + __builtin_ctz(m)];
  }
}

#if FADRIX_HAS_AVX2_KERNEL
namespace {

__attribute__((target("avx512f"))) void ShrinkRowAvx512Impl(std::uint32_t* out, const std::uint32_t* in,
                                                            const TShrinkWindow* windows, int count, int n,
                                                            int limit) {
  for (int i = 0; i < count; ++i) {
    const TShrinkWindow& w = windows[i];
    if (w.From + 16 > limit || w.To + 16 > n) {
      // The row's last windows: no load past the source, no store past n.
      ShrinkRowPortable(out, in, &w, 1, n, limit);
      continue;
    }
    // The store's lanes past this window's pixels are written again by the
    // windows after it, which take the next destination pixels.
    const __m512i v = _mm512_loadu_si512(in + w.From);
    _mm512_storeu_si512(out + w.To, _mm512_maskz_compress_epi32(__mmask16(w.Mask), v));
  }
}

}  // namespace

TShrinkRow ShrinkRowAvx512() { return CpuHasAvx512() ? &ShrinkRowAvx512Impl : nullptr; }
#else
TShrinkRow ShrinkRowAvx512() { return nullptr; }
#endif

}  // namespace fadrix
