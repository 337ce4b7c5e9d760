// Brightness offsets added to 32-bit pixels with each of blue, green and red
// clamped to 0 ... 255 and the fourth byte kept: the inner loops of the roll
// shading of the unroll effects.
//
// An offset is packed as two byte patterns, the amount to add and the amount
// to take away (at most one of them non-zero, each at most 255, which clamps
// exactly as a larger offset would), so that saturating byte arithmetic does
// the clamping four pixels at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fadrix::blocks {

struct TShade {
  std::uint32_t Add = 0, Sub = 0;  // per pixel: blue, green, red, fourth byte 0
};

inline TShade PackShade(int offset) {
  const auto add = std::uint32_t(std::clamp(offset, 0, 255)),
             sub = std::uint32_t(std::clamp(-offset, 0, 255));
  return {add * 0x010101u, sub * 0x010101u};
}

namespace detail {
inline void ShadePixel(std::uint8_t* px, std::uint32_t add, std::uint32_t sub) {
  for (int c = 0; c < 3; ++c) {
    const int v = px[c] + int((add >> (8 * c)) & 0xFF) - int((sub >> (8 * c)) & 0xFF);
    px[c] = std::uint8_t(std::clamp(v, 0, 255));
  }
}
}  // namespace detail

// One shade for `count` pixels from `in` on, written from `out` on (which may
// be `in` itself).
inline void AddShade(std::uint8_t* out, const std::uint8_t* in, int count, TShade s) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i add = _mm_set1_epi32(int(s.Add)), sub = _mm_set1_epi32(int(s.Sub));
  for (; i + 4 <= count; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_subs_epu8(_mm_adds_epu8(v, add), sub));
  }
#endif
  for (; i < count; ++i) {
    std::uint8_t px[4];
    std::memcpy(px, in + 4 * i, 4);
    detail::ShadePixel(px, s.Add, s.Sub);
    std::memcpy(out + 4 * i, px, 4);
  }
}

// One shade for `count` pixels from px on.
inline void AddShade(std::uint8_t* px, int count, TShade s) { AddShade(px, px, count, s); }

// Pixel i of the `count` from px on takes add[i] and sub[i].
inline void AddShades(std::uint8_t* px, int count, const std::uint32_t* add, const std::uint32_t* sub) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    auto* p = reinterpret_cast<__m128i*>(px + 4 * i);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sub + i));
    _mm_storeu_si128(p, _mm_subs_epu8(_mm_adds_epu8(_mm_loadu_si128(p), a), s));
  }
#endif
  for (; i < count; ++i) detail::ShadePixel(px + 4 * i, add[i], sub[i]);
}

}  // namespace fadrix::blocks
