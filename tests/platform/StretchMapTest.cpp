// COLORONCOLOR index maps against the platform's own 1-D results, through
// the whole StretchBlt path: 1-row surfaces for columns, 1-column surfaces
// for rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/RowKernels.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

struct TMapLine {
  char Axis;
  int SrcSurf, Sx, Sw, DstSurf, Dx, Dw;
  std::vector<int> Expected;  // source index per destination index, -1 untouched
  std::string Text;
};

std::vector<TMapLine> LoadMaps() {
  std::vector<TMapLine> lines;
  std::ifstream in(test::DataPath("gdi/stretch_map.txt"));
  std::string text;
  while (std::getline(in, text)) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream is(text);
    TMapLine m;
    std::string colon;
    is >> m.Axis >> m.SrcSurf >> m.Sx >> m.Sw >> m.DstSurf >> m.Dx >> m.Dw >> colon;
    for (int v; is >> v;) m.Expected.push_back(v);
    m.Text = text.substr(0, text.find(':'));
    lines.push_back(std::move(m));
  }
  return lines;
}

constexpr std::uint32_t kUntouched = 0x1100EEEE;

// Runs one line as a StretchBlt and returns the source index each destination
// pixel took (-1 where it kept the sentinel).
std::vector<int> RunLine(const TMapLine& m) {
  bool x = m.Axis == 'x';
  TBitmap src(x ? m.SrcSurf : 1, x ? 1 : m.SrcSurf);
  TBitmap dst(x ? m.DstSurf : 1, x ? 1 : m.DstSurf);
  for (int i = 0; i < m.SrcSurf; ++i) src.SetPixel(x ? i : 0, x ? 0 : i, 0xA5000000u | std::uint32_t(i));
  test::FillSolid(dst, kUntouched);
  SetStretchBltMode(dst.Canvas().Handle(), COLORONCOLOR);
  if (x)
    StretchBlt(dst.Canvas().Handle(), m.Dx, 0, m.Dw, 1, src.Canvas().Handle(), m.Sx, 0, m.Sw, 1, SRCCOPY);
  else
    StretchBlt(dst.Canvas().Handle(), 0, m.Dx, 1, m.Dw, src.Canvas().Handle(), 0, m.Sx, 1, m.Sw, SRCCOPY);
  std::vector<int> got(m.DstSurf);
  for (int i = 0; i < m.DstSurf; ++i) {
    std::uint32_t p = dst.Pixel(x ? i : 0, x ? 0 : i);
    got[i] = p == kUntouched ? -1 : int(p & 0xFFFFFF);
  }
  return got;
}

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += std::to_string(x) + ' ';
  return s;
}

TEST(StretchMap, EveryPlatformMapThroughStretchBlt) {
  std::vector<TMapLine> lines = LoadMaps();
  ASSERT_GT(lines.size(), 1000u);
  int failures = 0;
  for (const TMapLine& m : lines) {
    ASSERT_EQ(int(m.Expected.size()), m.DstSurf) << m.Text;
    std::vector<int> got = RunLine(m);
    if (got != m.Expected && ++failures <= 10)
      ADD_FAILURE() << m.Text << "\n  expected " << Join(m.Expected) << "\n  got      " << Join(got);
  }
  EXPECT_EQ(failures, 0);
}

// A walk started anywhere gives the same indices as the whole walk, both
// directions, both axes.
TEST(StretchMap, WalkStartsAtAnyIndex) {
  struct Case {
    char Axis;
    int Sw, Dw;
  };
  const Case cases[] = {{'x', 10, 3},  {'y', 10, 3},   {'x', 3, 5},    {'y', -7, 61},
                        {'x', 201, -61}, {'y', 640, -7}, {'x', 4, 1064}, {'x', -5, -17}};
  for (const Case& c : cases) {
    int d = std::abs(c.Dw);
    std::vector<int> whole(d);
    StretchAxisMap(test::AxisOf(c.Axis), c.Sw, c.Dw, 0, whole);
    for (int first = 0; first < d; first += 1 + d / 9) {
      for (int n : {1, 2, d - first}) {
        if (first + n > d) continue;
        std::vector<int> part(n);
        StretchAxisMap(test::AxisOf(c.Axis), c.Sw, c.Dw, first, part);
        EXPECT_EQ(part, std::vector<int>(whole.begin() + first, whole.begin() + first + n))
            << c.Axis << " " << c.Sw << " -> " << c.Dw << " from " << first;
      }
    }
  }
}

// Far into a block of a million pixels the walk still lands on the index
// the whole walk reaches (4 source pixels, 250000 each; 3 -> 1000003).
TEST(StretchMap, HugeBlocksStayExact) {
  std::vector<int> tail(4);
  StretchAxisMap(TAxis::Columns, 4, 1000000, 999996, tail);
  EXPECT_EQ(tail, (std::vector<int>{3, 3, 3, 3}));
  StretchAxisMap(TAxis::Columns, 4, 1000000, 249998, tail);
  EXPECT_EQ(tail, (std::vector<int>{0, 0, 1, 1}));
  StretchAxisMap(TAxis::Rows, 4, -1000000, 249998, tail);
  EXPECT_EQ(tail, (std::vector<int>{3, 3, 2, 2}));
  std::vector<int> one(1);
  StretchAxisMap(TAxis::Columns, 2147483647, 2147483647, 2147483646, one);
  EXPECT_EQ(one[0], 2147483646);
  StretchAxisMap(TAxis::Rows, 1, -2147483647, 0, one);
  EXPECT_EQ(one[0], 0);
}

// Every row kernel against the plain definition, on monotonic maps of many
// ratios both ways, reading from a buffer that ends at the last pixel the
// map names, so that a kernel reading past `limit` trips the sanitizer.
TEST(StretchMap, RowKernelsGatherExactlyAndReadOnlyBelowTheLimit) {
  std::vector<std::pair<const char*, TGatherRow>> kernels{{"portable", &GatherRowPortable}};
  if (GatherRowAvx2()) kernels.emplace_back("avx2", GatherRowAvx2());
  const std::pair<int, int> lengths[] = {{1, 1},   {3, 40},  {40, 3},   {17, 16},  {16, 17},  {100, 37},
                                         {37, 100}, {31, 16}, {33, 16}, {200, 199}, {960, 1920}, {1920, 893},
                                         {1920, 96}, {3840, 37}};
  for (auto [srcLen, dstLen] : lengths) {
    for (int sign : {1, -1}) {
      std::vector<int> map(static_cast<std::size_t>(dstLen));
      StretchAxisMap(TAxis::Columns, sign * srcLen, dstLen, 0, map);
      const int limit = srcLen;
      std::vector<std::uint32_t> in(static_cast<std::size_t>(limit));
      for (int k = 0; k < limit; ++k) in[std::size_t(k)] = 0x01000193u * std::uint32_t(k + 1);
      for (int first : {0, 1, 5}) {
        if (first >= dstLen) continue;
        const int n = dstLen - first;
        for (auto [name, kernel] : kernels) {
          std::vector<std::uint32_t> out(std::size_t(n) + 1, 0xDEADBEEFu);
          kernel(out.data(), in.data(), map.data() + first, n, limit);
          for (int k = 0; k < n; ++k)
            ASSERT_EQ(out[std::size_t(k)], in[std::size_t(map[std::size_t(first + k)])])
                << name << " " << sign * srcLen << " -> " << dstLen << " from " << first << " at " << k;
          EXPECT_EQ(out[std::size_t(n)], 0xDEADBEEFu) << name << " wrote past n";
        }
      }
    }
  }
}

// The shrink kernels against the plain definition: every shrinking map of
// many ratios, read from a buffer that ends at the last pixel the map names
// and written into one that ends at n, so that a read or write past either
// trips the sanitizer; a map that takes a pixel twice has no windows.
TEST(StretchMap, ShrinkKernelsTakeEachMappedPixel) {
  std::vector<std::pair<const char*, TShrinkRow>> kernels{{"portable", &ShrinkRowPortable}};
  if (ShrinkRowAvx512()) kernels.emplace_back("avx512", ShrinkRowAvx512());
  const std::pair<int, int> lengths[] = {{2, 1},   {17, 16},  {40, 3},    {100, 37},  {33, 32},
                                         {1920, 893}, {1920, 96}, {3840, 37}, {3841, 3840}, {960, 17}};
  for (auto [srcLen, dstLen] : lengths) {
    std::vector<int> map(static_cast<std::size_t>(dstLen));
    StretchAxisMap(TAxis::Columns, srcLen, dstLen, 0, map);
    for (int first : {0, 1, 7}) {
      if (first >= dstLen) continue;
      const int n = dstLen - first;
      const int limit = map.back() + 1;
      std::vector<std::uint32_t> in(static_cast<std::size_t>(limit));
      for (int k = 0; k < limit; ++k) in[std::size_t(k)] = 0x01000193u * std::uint32_t(k + 1);
      std::vector<TShrinkWindow> windows;
      ASSERT_TRUE(ShrinkWindows(map.data() + first, n, windows)) << srcLen << " -> " << dstLen;
      for (auto [name, kernel] : kernels) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(n));
        kernel(out.data(), in.data(), windows.data(), int(windows.size()), n, limit);
        for (int k = 0; k < n; ++k)
          ASSERT_EQ(out[std::size_t(k)], in[std::size_t(map[std::size_t(first + k)])])
              << name << " " << srcLen << " -> " << dstLen << " from " << first << " at " << k;
      }
    }
  }
  const int twice[] = {0, 1, 1, 2};
  std::vector<TShrinkWindow> windows;
  EXPECT_FALSE(ShrinkWindows(twice, 4, windows));
  EXPECT_TRUE(windows.empty());
}

}  // namespace
}  // namespace fadrix
