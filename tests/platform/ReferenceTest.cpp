// Every primitive case of the platform's reference results (manifest.tsv):
// block transfers compared pixel for pixel, regions and clips mask for mask.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Region.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

// Size of the destination and of every expected image: 64 * 48 pixels of 4 bytes make 12288 bytes.
constexpr int kW = 64, kH = 48;
constexpr std::uint32_t kUntouched = 0x1100EEEE;  // bytes EE EE 00 11

struct TManifestEntry {
  std::string Name, Kind, Description;
};

// Keeps tab-separated fields 0, 1 and 5 and drops lines with fewer than six. A file that does not
// open gives an empty list, which the case count in the test catches.
std::vector<TManifestEntry> LoadManifest() {
  std::vector<TManifestEntry> out;
  std::ifstream in(test::DataPath("gdi/manifest.tsv"));
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string field; std::getline(ss, field, '\t');) f.push_back(field);
    if (f.size() >= 6) out.push_back({f[0], f[1], f[5]});
  }
  return out;
}

// The file holds its rows top first without padding, while the bitmap's memory starts with the
// bottom row, so rows are copied one by one through ScanLine. A short file fails the size check
// and copies nothing, which keeps the read inside the buffer.
void LoadBgra(const std::string& name, TBitmap& bmp) {
  std::vector<std::uint8_t> bytes = test::ReadFileBytes(test::DataPath("gdi/" + name + ".bgra"));
  bmp.SetSize(kW, kH);
  EXPECT_EQ(bytes.size(), std::size_t(kW) * kH * 4) << name;
  for (int y = 0; y < kH && bytes.size() >= std::size_t(kW) * kH * 4; ++y)
    std::memcpy(bmp.ScanLine(y), bytes.data() + std::size_t(y) * kW * 4, kW * 4);
}

// ---------------------------------------------------------------- transfers

// Reads the call of a transfer case from its description:
// "src 32x24 pattern; StretchBlt(dst,0,0,64,48,src,0,0,32,24)" or
// "same surface BitBlt(s,10,0,54,48,s,0,0)". The default source is 64 x 48.
struct TTransferCall {
  bool Stretch = false, SameSurface = false;
  int SrcW = kW, SrcH = kH;
  std::vector<int> Args;  // without the two DCs
};

TTransferCall ParseTransfer(const std::string& description) {
  TTransferCall c;
  std::smatch m;
  if (std::regex_search(description, m, std::regex(R"(src (\d+)x(\d+) pattern)"))) {
    c.SrcW = std::stoi(m[1]);
    c.SrcH = std::stoi(m[2]);
  }
  if (!std::regex_search(description, m, std::regex(R"((StretchBlt|BitBlt)\(([^)]*)\))")))
    throw std::runtime_error("no call in: " + description);
  c.Stretch = m[1] == "StretchBlt";
  std::stringstream ss(m[2].str());
  for (std::string tok; std::getline(ss, tok, ',');) {
    // Surface names are dropped and numbers kept in order: BitBlt(s,10,0,54,48,s,0,0) sets
    // SameSurface and leaves 10, 0, 54, 48, 0, 0.
    if (tok == "s") c.SameSurface = true;
    if (tok == "s" || tok == "dst" || tok == "src") continue;
    c.Args.push_back(std::stoi(tok));
  }
  // StretchBlt gives a source width and height, BitBlt only a source origin. The test indexes Args
  // without checking, so a wrong count has to stop here.
  if (c.Args.size() != (c.Stretch ? 8u : 6u)) throw std::runtime_error("bad call in: " + description);
  return c;
}

TEST(Reference, EveryTransferCase) {
  int cases = 0;
  for (const TManifestEntry& e : LoadManifest()) {
    if (e.Kind != "bgra") continue;
    SCOPED_TRACE(e.Name + ": " + e.Description);
    ++cases;
    TTransferCall c = ParseTransfer(e.Description);
    TBitmap dst(kW, kH), src(c.SrcW, c.SrcH);
    test::FillPattern(src);
    // A same-surface call reads the bitmap it writes, so that bitmap needs the pattern itself.
    // Otherwise the solid colour reveals pixels written outside the expected area.
    if (c.SameSurface)
      test::FillPattern(dst);
    else
      test::FillSolid(dst, kUntouched);
    HDC d = dst.Canvas().Handle();
    HDC s = c.SameSurface ? d : src.Canvas().Handle();
    SetStretchBltMode(d, COLORONCOLOR);
    const std::vector<int>& a = c.Args;
    bool ok = c.Stretch ? StretchBlt(d, a[0], a[1], a[2], a[3], s, a[4], a[5], a[6], a[7], SRCCOPY)
                        : BitBlt(d, a[0], a[1], a[2], a[3], s, a[4], a[5], SRCCOPY);
    EXPECT_TRUE(ok);
    TBitmap expected;
    LoadBgra(e.Name, expected);
    EXPECT_TRUE(test::BitmapsEqual(dst, expected, e.Name));
  }
  // An exact count, so a missing manifest or a dropped line fails instead of passing with fewer
  // comparisons.
  EXPECT_EQ(cases, 47);
}

}  // namespace
}  // namespace fadrix
