#include "platform/StreamRows.h"

#include <cstring>

#include "platform/Bitmap.h"
#include "platform/Cpu.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fadrix {

namespace {

// About what a desktop processor's last cache holds: a smaller frame may
// still be there when it is read again.
constexpr std::size_t kStreamedBytes = std::size_t(16) << 20;

#if defined(__x86_64__)
// Whole cache lines go past the cache, the partial ones at the ends through
// it: a line written both ways is slow.
__attribute__((target("avx2"))) void StreamRowAvx2(std::uint32_t* out, const std::uint32_t* in, std::size_t n) {
  std::size_t k = 0;
  for (; k < n && (reinterpret_cast<std::uintptr_t>(out + k) & 63) != 0; ++k) out[k] = in[k];
  for (; k + 16 <= n; k += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + k + 8));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + k + 8), b);
  }
  for (; k < n; ++k) out[k] = in[k];
}
#endif

}  // namespace

bool StreamsRows(const TBitmap& Surface) {
#if defined(__x86_64__)
  return std::size_t(Surface.Height()) * std::size_t(Surface.Stride()) >= kStreamedBytes && CpuHasAvx2();
#else
  (void)Surface;
  return false;
#endif
}

void StreamRow(std::uint32_t* out, const std::uint32_t* in, std::size_t n) {
#if defined(__x86_64__)
  // Short pieces, a few lines long, are not worth their ends done one by one.
  if (n >= 256 && CpuHasAvx2()) {
    StreamRowAvx2(out, in, n);
    return;
  }
#endif
  std::memcpy(out, in, n * 4);
}

void CopyRow(std::uint32_t* out, const std::uint32_t* in, std::size_t n, bool stream) {
  if (stream)
    StreamRow(out, in, n);
  else
    std::memcpy(out, in, n * 4);
}

void EndStreamedRows() {
#if defined(__x86_64__)
  _mm_sfence();
#endif
}

}  // namespace fadrix
