/*
 * Builds bitmaps with predictable pixels, turns regions into masks, runs shell commands, and reads
 * and writes picture files for the tests. The PNG encoder is written out by hand: WritePng lays
 * out the picture data, and Chunk frames each part with Put32 and Crc32. BitmapsEqual uses it to
 * save both pictures at the first difference. Between calls only the CRC table stays in memory,
 * built at its first use.
 */
#include "support/TestSupport.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fadrix::test {

std::string DataPath(const std::string& relative) { return std::string(FADRIX_TEST_DATA) + "/" + relative; }

// Throws when the file cannot be opened, so that a missing file is not taken for an empty one.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Standard error is not captured; it goes where the test's own goes unless the command redirects
// it. A failed popen also gives status -1.
TCommandResult RunCommand(const std::string& command) {
  TCommandResult r{-1, {}};
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // Reads to the end before pclose: closing the pipe early could end the command with SIGPIPE and
  // change its status.
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.Out.append(buf.data(), n);
  const int status = pclose(p);
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // 24 bytes reach just past the size: signature 8, chunk length 4, chunk type 4, width at 16,
  // height at 20. A shorter file fails the read and gives (0, 0).
  unsigned char b[24] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b) || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0) return {0, 0};
  auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
  return {be(16), be(20)};
}

void FillPattern(TBitmap& bmp) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      // At (300, 5) blue is 44, green 5 and red 0x80 | 1 << 4 = 0x90, so the pixel is 0xA590052C.
      // Pixels stay distinct up to 2048 x 4096.
      std::uint32_t b = x & 255, g = y & 255, r = 0x80 | ((x >> 8) << 4) | (y >> 8);
      bmp.SetPixel(x, y, b | (g << 8) | (r << 16) | (0xA5u << 24));
    }
}

void FillNoise(TBitmap& bmp, std::uint32_t seed) {
  // The odd multiplier gives different seeds different starting states. The state then runs on
  // from row to row, so the same seed at another width gives other rows.
  std::uint32_t s = seed * 2654435761u + 12345u;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      bmp.SetPixel(x, y, s);
    }
}

void FillSolid(TBitmap& bmp, std::uint32_t bgrx) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) bmp.SetPixel(x, y, bgrx);
}

std::vector<std::uint8_t> RegionMask(const TRegion& rgn, int w, int h) {
  std::vector<std::uint8_t> mask(std::size_t(w) * h, 0);
  // Right and Bottom are exclusive. The mask is indexed unchecked, which relies on the rectangles
  // being clipped to the area passed here.
  rgn.ForEachRect({0, 0, w, h}, [&](const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) mask[std::size_t(y) * w + x] = 1;
  });
  return mask;
}

namespace {

// Inverting at entry and exit lets an earlier result be passed as `crc` to continue over more
// bytes.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  // Most significant byte first, as PNG wants it: 0x12345678 becomes 12 34 56 78.
  for (int s = 24; s >= 0; s -= 8) v.push_back(std::uint8_t(x >> s));
}

void Chunk(std::ofstream& out, const char* type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> c;
  Put32(c, std::uint32_t(data.size()));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length, hence the 4 bytes skipped.
  Put32(c, Crc32(c.data() + 4, c.size() - 4));
  out.write(reinterpret_cast<const char*>(c.data()), std::streamsize(c.size()));
}

}  // namespace

bool WritePng(const TBitmap& bmp, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.write(reinterpret_cast<const char*>(sig), 8);
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, std::uint32_t(bmp.Width()));
  Put32(ihdr, std::uint32_t(bmp.Height()));
  // 8 bits a channel, colour type 6 (RGBA), standard compression and filtering, no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  // Raw rows in stored (uncompressed) deflate blocks.
  std::vector<std::uint8_t> raw;
  for (int y = 0; y < bmp.Height(); ++y) {
    // Each row starts with its filter type, 0 for none.
    raw.push_back(0);
    const std::uint8_t* row = bmp.ScanLine(y);
    for (int x = 0; x < bmp.Width(); ++x)
      raw.insert(raw.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]});
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::size_t pos = 0;
  do {
    // A stored block holds at most 65535 bytes: 80100 raw bytes make blocks of 65535 and 14565.
    // Each length is followed by its complement.
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.insert(z.end(), {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  // Adler-32 of the raw bytes, not of the blocks, closes the zlib stream.
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return bool(out);
}

::testing::AssertionResult BitmapsEqual(const TBitmap& actual, const TBitmap& expected,
                                        const std::string& name) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << name << ": size " << actual.Width() << "x" << actual.Height()
                                         << ", expected " << expected.Width() << "x" << expected.Height();
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
        std::filesystem::path dir = std::filesystem::path(FADRIX_BINARY_DIR) / "test-failures";
        std::filesystem::create_directories(dir);
        // The name becomes part of a file name, so a slash or space in it turns into an
        // underscore.
        std::string safe = name;
        for (char& c : safe)
          if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        WritePng(actual, (dir / (safe + "-actual.png")).string());
        WritePng(expected, (dir / (safe + "-expected.png")).string());
        char buf[128];
        std::snprintf(buf, sizeof buf, ": first difference at (%d, %d): %08X, expected %08X", x, y,
                      actual.Pixel(x, y), expected.Pixel(x, y));
        return ::testing::AssertionFailure() << name << buf << " (PNGs in " << dir.string() << ")";
      }
  return ::testing::AssertionSuccess();
}

}  // namespace fadrix::test
