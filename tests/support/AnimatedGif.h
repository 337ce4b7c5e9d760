// A small animated GIF written by hand (Qt writes no GIF): solid frames of
// known colours and delays, looping for ever.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fadrix::test {

struct TGifFrame {
  std::uint32_t Rgb;  // 0xRRGGBB
  int DelayCs;        // hundredths of a second
};

inline std::string AnimatedGif(int width, int height, const std::vector<TGifFrame>& frames, bool loop = true) {
  std::string out = "GIF89a";
  auto word = [&](int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
  };
  word(width);
  word(height);
  out += char(0xF1);  // a global table of 4 colours
  out += '\0';
  out += '\0';
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t c = i < int(frames.size()) ? frames[i].Rgb : 0;
    out += char(c >> 16);
    out += char(c >> 8);
    out += char(c);
  }
  if (loop) {
    out += "\x21\xFF\x0BNETSCAPE2.0";
    out += std::string("\x03\x01\x00\x00\x00", 5);
  }
  for (int f = 0; f < int(frames.size()); ++f) {
    out += "\x21\xF9\x04";
    out += char(0x04);  // keep the frame in place
    word(frames[f].DelayCs);
    out += '\0';
    out += '\0';
    out += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';
    // LZW of minimum code size 2, 3-bit codes: a clear code before every
    // pixel keeps the code size from growing.
    std::vector<std::uint8_t> bytes;
    std::uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
      acc |= std::uint32_t(c) << bits;
      bits += 3;
      while (bits >= 8) {
        bytes.push_back(std::uint8_t(acc));
        acc >>= 8;
        bits -= 8;
      }
    };
    for (int p = 0; p < width * height; ++p) {
      code(4);
      code(f & 3);
    }
    code(5);
    if (bits > 0) bytes.push_back(std::uint8_t(acc));
    out += char(2);
    for (std::size_t i = 0; i < bytes.size(); i += 255) {
      const std::size_t n = std::min<std::size_t>(255, bytes.size() - i);
      out += char(n);
      out.append(reinterpret_cast<const char*>(bytes.data() + i), n);
    }
    out += '\0';
  }
  out += ';';
  return out;
}

}  // namespace fadrix::test
