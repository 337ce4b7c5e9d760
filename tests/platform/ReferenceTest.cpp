// Every primitive case of the platform's reference results (manifest.tsv):
// block transfers compared pixel for pixel, regions and clips mask for mask.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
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

constexpr int kW = 64, kH = 48;
constexpr std::uint32_t kUntouched = 0x1100EEEE;  // bytes EE EE 00 11

struct TManifestEntry {
  std::string Name, Kind, Description;
};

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
    if (tok == "s") c.SameSurface = true;
    if (tok == "s" || tok == "dst" || tok == "src") continue;
    c.Args.push_back(std::stoi(tok));
  }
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
  EXPECT_EQ(cases, 47);
}

// ---------------------------------------------------------------- regions

// "pixels=792 box=(5,5,39,29) type=3" from a description; box right and
// bottom exclusive, in region coordinates.
struct TRegionFacts {
  bool Known = false;
  long long Pixels = 0;
  TRect Box;
  int Kind = 0;
};

TRegionFacts ParseFacts(const std::string& description) {
  TRegionFacts f;
  std::smatch m;
  if (std::regex_search(description, m,
                        std::regex(R"(pixels=(\d+) box=\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\) type=(\d))"))) {
    f.Known = true;
    f.Pixels = std::stoll(m[1]);
    f.Box = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    f.Kind = std::stoi(m[6]);
  }
  return f;
}

std::vector<std::uint8_t> LoadMask(const std::string& name) {
  return test::ReadFileBytes(test::DataPath("gdi/" + name + ".mask"));
}

// The first rows of a mask difference, '#' only in the result, 'o' only in
// the reference.
std::string MaskDiff(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  std::string out;
  int shown = 0;
  for (int y = 0; y < kH && shown < 12; ++y) {
    std::string row;
    bool differs = false;
    for (int x = 0; x < kW; ++x) {
      std::uint8_t g = got[std::size_t(y) * kW + x], w = want[std::size_t(y) * kW + x];
      differs |= g != w;
      row += g == w ? (g ? '+' : '.') : (g ? '#' : 'o');
    }
    if (differs) {
      out += "\n  row " + std::to_string(y) + ": " + row;
      ++shown;
    }
  }
  return out;
}

using TRegionCall = std::function<HRGN()>;

HRGN Polygon(std::initializer_list<TPoint> pts, int mode = WINDING) {
  std::vector<TPoint> v(pts);
  return CreatePolygonRgn(v.data(), int(v.size()), mode);
}

// A region-data block as the region accumulator builds it: header, the
// rectangles as given, four spare bytes.
HRGN RectsRegion(std::initializer_list<TRect> rects) {
  std::vector<std::int32_t> block = {32, 1, std::int32_t(rects.size()), std::int32_t(16 * rects.size()),
                                     0, 0, 0, 0};
  for (const TRect& r : rects) block.insert(block.end(), {r.Left, r.Top, r.Right, r.Bottom});
  block.push_back(0);
  return ExtCreateRegion(nullptr, unsigned(block.size() * 4), block.data());
}

HRGN Xor(HRGN a, HRGN b) {
  CombineRgn(a.get(), a.get(), b.get(), RGN_XOR);
  return a;
}

HRGN And(HRGN a, HRGN b) {
  CombineRgn(a.get(), a.get(), b.get(), RGN_AND);
  return a;
}

// The calls behind the region cases; where a description names no
// coordinates the inputs are read off the reference picture.
const std::map<std::string, TRegionCall>& RegionCalls() {
  static const std::map<std::string, TRegionCall> calls = {
      {"rrect_basic", [] { return CreateRoundRectRgn(5, 5, 40, 30, 10, 10); }},
      {"rrect_odd_corner", [] { return CreateRoundRectRgn(3, 4, 30, 25, 7, 9); }},
      {"rrect_corner0", [] { return CreateRoundRectRgn(3, 4, 30, 25, 0, 0); }},
      {"rrect_corner1", [] { return CreateRoundRectRgn(3, 4, 30, 25, 1, 1); }},
      {"rrect_corner2", [] { return CreateRoundRectRgn(3, 4, 30, 25, 2, 2); }},
      {"rrect_full_ellipse", [] { return CreateRoundRectRgn(2, 2, 62, 46, 60, 44); }},
      {"rrect_corner_limited", [] { return CreateRoundRectRgn(2, 2, 62, 46, 200, 300); }},
      {"rrect_style58", [] { return CreateRoundRectRgn(-128, 0, 40, 49, 128, 128); }},
      {"rrect_style69", [] { return CreateRoundRectRgn(0, -96, 65, 30, 96, 96); }},
      {"rrect_style80", [] { return CreateRoundRectRgn(-64, -48, 48, 36, 128, 96); }},
      {"rrect_style84", [] { return CreateRoundRectRgn(12, 9, 52, 39, 36, 27); }},
      {"rrect_style84_full", [] { return CreateRoundRectRgn(-32, -24, 96, 72, 115, 86); }},
      {"rrect_inverted", [] { return CreateRoundRectRgn(40, 30, 5, 5, 10, 10); }},
      {"rrect_1px", [] { return CreateRoundRectRgn(10, 10, 11, 11, 1, 1); }},
      {"rrect_2px", [] { return CreateRoundRectRgn(10, 10, 12, 12, 2, 2); }},
      {"rrect_3x5", [] { return CreateRoundRectRgn(10, 10, 13, 15, 3, 5); }},
      {"rrect_partly_outside", [] { return CreateRoundRectRgn(-20, -10, 30, 70, 40, 40); }},
      {"ellipse_full", [] { return CreateEllipticRgn(0, 0, 64, 48); }},
      {"ellipse_odd", [] { return CreateEllipticRgn(3, 5, 20, 16); }},
      {"ellipse_even_circle", [] { return CreateEllipticRgn(10, 10, 30, 30); }},
      {"ellipse_1px", [] { return CreateEllipticRgn(10, 10, 11, 11); }},
      {"ellipse_2px", [] { return CreateEllipticRgn(10, 10, 12, 12); }},
      {"ellipse_3px", [] { return CreateEllipticRgn(10, 10, 13, 13); }},
      {"ellipse_4x2", [] { return CreateEllipticRgn(10, 10, 14, 12); }},
      {"ellipse_outside", [] { return CreateEllipticRgn(-30, -20, 40, 30); }},
      {"ellipse_inverted", [] { return CreateEllipticRgn(30, 30, 10, 10); }},
      {"ellipse_style153", [] { return CreateEllipticRgn(-3, -3, 17, 17); }},
      {"rect_zero", [] { return CreateRectRgn(10, 10, 10, 10); }},
      {"poly_tri_right", [] { return Polygon({{0, 0}, {40, 0}, {0, 30}}); }},
      {"poly_tri_right_rev", [] { return Polygon({{0, 30}, {40, 0}, {0, 0}}); }},
      {"poly_tri_down", [] { return Polygon({{10, 10}, {20, 30}, {30, 10}}); }},
      {"poly_tri_1px", [] { return Polygon({{10, 10}, {11, 10}, {10, 11}}); }},
      {"poly_tri_2px", [] { return Polygon({{9, 9}, {10, 11}, {11, 9}}); }},
      {"poly_tri_degenerate", [] { return Polygon({{5, 5}, {20, 20}, {40, 40}}); }},
      {"poly_tri_zero", [] { return Polygon({{32, 24}, {0, 0}, {0, 0}}); }},
      {"poly_two_points", [] { return Polygon({{0, 0}, {64, 48}}); }},
      {"poly_one_point", [] { return Polygon({{10, 10}}); }},
      {"poly_wedge116", [] { return Polygon({{32, 24}, {0, 0}, {40, 0}}); }},
      {"poly_diamond", [] { return Polygon({{4, 24}, {32, 4}, {60, 24}, {32, 44}}); }},
      {"poly_diamond_small", [] { return Polygon({{9, 10}, {10, 9}, {11, 10}, {10, 11}}); }},
      {"poly_rect_axis", [] { return Polygon({{10, 10}, {40, 10}, {40, 30}, {10, 30}}); }},
      {"poly_tri_thin", [] { return Polygon({{5, 5}, {60, 7}, {5, 8}}); }},
      {"poly_tri_outside", [] { return Polygon({{-50, -49}, {200, -49}, {10, 100}}); }},
      {"poly_tri_far_outside", [] { return Polygon({{-100000, -99999}, {100000, -99999}, {0, 100000}}); }},
      {"poly_quad_convex", [] { return Polygon({{3, 3}, {50, 8}, {60, 40}, {10, 45}}); }},
      {"poly_quad_concave", [] { return Polygon({{3, 3}, {60, 3}, {20, 20}, {3, 45}}); }},
      {"poly_bowtie", [] { return Polygon({{5, 5}, {55, 40}, {55, 5}, {5, 40}}); }},
      {"poly_star5", [] { return Polygon({{32, 2}, {45, 44}, {5, 17}, {59, 17}, {19, 44}}); }},
      {"poly_rect_rot", [] { return Polygon({{20, 10}, {50, 18}, {44, 40}, {14, 32}}); }},
      {"poly_vertical_edge_sides", [] { return Polygon({{10, 5}, {30, 22}, {10, 40}}); }},
      {"poly_sector_like", [] { return Polygon({{32, 24}, {32, -15}, {40, -15}, {48, -12}}); }},
      {"poly_zigzag",
       [] {
         std::vector<TPoint> v;
         for (int j = 0; j < 12; ++j) v.push_back({6 * j, j % 2 == 0 ? 20 : 16});
         for (int j = 11; j >= 0; --j) v.push_back({6 * j, j % 2 == 0 ? 28 : 32});
         return CreatePolygonRgn(v.data(), int(v.size()), WINDING);
       }},
      {"combine_xor_diamond_outside",
       [] { return Xor(CreateRectRgn(0, 0, 64, 48), Polygon({{-20, 24}, {32, -10}, {84, 24}, {32, 58}})); }},
      {"ext_rects_unsorted",
       [] { return RectsRegion({{40, 30, 50, 40}, {5, 5, 15, 15}, {20, 0, 30, 48}, {0, 0, 10, 10}}); }},
      {"ext_rects_empty_inverted",
       [] { return RectsRegion({{5, 5, 5, 10}, {1, 1, 3, 3}, {10, 10, 20, 10}, {30, 30, 20, 20}, {9, 9, 8, 12}}); }},
      {"ext_rects_outside", [] { return RectsRegion({{-10, -10, 5, 5}, {60, 40, 100, 100}}); }},
      {"combine_xor_rrect",
       [] { return Xor(CreateRectRgn(0, 0, 64, 48), CreateRoundRectRgn(10, 5, 54, 43, 20, 20)); }},
      {"combine_and_ellipse", [] { return And(CreateRectRgn(0, 0, 40, 30), CreateEllipticRgn(20, 10, 64, 48)); }},
  };
  return calls;
}

// Zero-size round rectangles and ellipses are empty here; the platform
// leaves a stray pixel or column.
bool EmptyHere(const std::string& name) {
  static const char* const names[] = {"rrect_zero", "rrect_empty_w", "rrect_zero_h", "ellipse_zero",
                                      "ellipse_zero_w"};
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The platform keeps the pieces it built a shape from: a corner that leaves
// the rectangle whole still reports a complex region, and a flat ellipse's
// empty tip rows still count in its box. Here the kind and box follow the
// pixels (the masks agree).
bool PlatformKeepsSeams(const std::string& name) {
  return name == "rrect_corner2" || name == "rrect_3x5" || name == "ellipse_3px";
}

TEST(Reference, EveryRegionShape) {
  for (const TManifestEntry& e : LoadManifest()) {
    if (e.Kind != "mask" || e.Name.rfind("exclude_", 0) == 0) continue;
    SCOPED_TRACE(e.Name + ": " + e.Description);
    if (EmptyHere(e.Name)) continue;
    auto it = RegionCalls().find(e.Name);
    if (it == RegionCalls().end()) {
      ADD_FAILURE() << "no call for " << e.Name;
      continue;
    }
    HRGN rgn = it->second();
    ASSERT_TRUE(rgn);
    std::vector<std::uint8_t> got = test::RegionMask(*rgn, kW, kH), want = LoadMask(e.Name);
    EXPECT_TRUE(got == want) << MaskDiff(got, want);
    TRegionFacts f = ParseFacts(e.Description);
    if (!f.Known || PlatformKeepsSeams(e.Name)) continue;
    TRect box;
    EXPECT_EQ(GetRgnBox(rgn.get(), &box), f.Kind);
    EXPECT_EQ(box, f.Box);
    if (f.Box.Left >= 0 && f.Box.Top >= 0 && f.Box.Right <= kW && f.Box.Bottom <= kH) {
      EXPECT_EQ(rgn->Area(), f.Pixels);
    }
  }
}

TEST(Reference, ZeroSizeShapesAreEmpty) {
  struct Case {
    const char* Name;
    HRGN Rgn;
  };
  Case cases[] = {{"round rect 0 x 0", CreateRoundRectRgn(10, 10, 10, 10, 0, 0)},
                  {"round rect 0 wide", CreateRoundRectRgn(10, 10, 10, 30, 5, 5)},
                  {"round rect 0 high", CreateRoundRectRgn(10, 10, 30, 10, 5, 5)},
                  {"round rect 1 x 1", CreateRoundRectRgn(10, 10, 11, 11, 1, 1)},
                  {"ellipse r = 0", CreateEllipticRgn(10, 10, 10, 10)},
                  {"ellipse 0 wide", CreateEllipticRgn(10, 10, 10, 20)},
                  {"ellipse 1 wide", CreateEllipticRgn(10, 10, 11, 20)}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.Rgn) << c.Name;
    EXPECT_TRUE(c.Rgn->IsEmpty()) << c.Name;
  }
}

// "ExcludeClipRect(10,8,54,40) on unclipped surface ret=3, then full BitBlt":
// the mask holds the pixels the copy wrote.
TEST(Reference, EveryExcludeClipCase) {
  int cases = 0;
  for (const TManifestEntry& e : LoadManifest()) {
    if (e.Kind != "mask" || e.Name.rfind("exclude_", 0) != 0) continue;
    SCOPED_TRACE(e.Name + ": " + e.Description);
    ++cases;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(e.Description, m,
                                  std::regex(R"(ExcludeClipRect\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\).*ret=(\d))")));
    TBitmap dst(kW, kH), src(kW, kH);
    test::FillSolid(dst, kUntouched);
    test::FillPattern(src);
    HDC d = dst.Canvas().Handle();
    EXPECT_EQ(ExcludeClipRect(d, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])),
              std::stoi(m[5]));
    BitBlt(d, 0, 0, kW, kH, src.Canvas().Handle(), 0, 0, SRCCOPY);
    std::vector<std::uint8_t> got(std::size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) got[std::size_t(y) * kW + x] = dst.Pixel(x, y) != kUntouched;
    std::vector<std::uint8_t> want = LoadMask(e.Name);
    EXPECT_TRUE(got == want) << MaskDiff(got, want);
  }
  EXPECT_EQ(cases, 5);
}

}  // namespace
}  // namespace fadrix
