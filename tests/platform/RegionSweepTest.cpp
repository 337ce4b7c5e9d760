// Shape regions against the platform's own answers over a sweep of 114,641
// shapes: every ellipse up to 80 x 80, every round rectangle up to 20 x 20
// with every corner size, random places and sizes (negative and inverted
// coordinates too), large shapes, random polygons in both fill modes.
// tests/data/gdi/pack_regions.py made regions.txt.gz; its header describes
// the format. Pixel sets are compared, not rectangle lists.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Region.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

struct TShape {
  char Kind;                // E ellipse, R round rectangle, W / A polygon
  std::vector<int> Args;    // the call's arguments; polygons: x, y pairs
  int OpenRows;             // tip rows whose answer is not compared
  std::vector<TRect> Rects;  // the platform's pixels
};

class TReader {
 public:
  explicit TReader(std::string_view s) : FS(s) {}
  bool AtEnd() const { return FPos >= FS.size(); }
  char Peek() const { return AtEnd() ? '\0' : FS[FPos]; }
  bool Skip(char c) {
    if (Peek() != c) return false;
    ++FPos;
    return true;
  }
  int Int() {
    int v = 0;
    auto [p, ec] = std::from_chars(FS.data() + FPos, FS.data() + FS.size(), v);
    if (ec != std::errc()) throw std::runtime_error("bad number in: " + std::string(FS));
    FPos = std::size_t(p - FS.data());
    return v;
  }
  std::vector<int> Ints() {  // comma-separated
    std::vector<int> v{Int()};
    while (Skip(',')) v.push_back(Int());
    return v;
  }

 private:
  std::string_view FS;
  std::size_t FPos = 0;
};

// Bands: "TOP:" first, "+GAP:" after missed rows, "H*" for a height other
// than 1, then the edges as differences from the band above, or "=" and the
// edges themselves.
std::vector<TRect> DecodeBands(TReader& in) {
  std::vector<TRect> rects;
  if (in.Skip('.')) return rects;  // empty
  auto expect = [&](char c) {
    if (!in.Skip(c)) throw std::runtime_error(std::string("expected ") + c);
  };
  int y = 0;
  std::vector<int> edges, numbers;
  for (bool first = true; first || in.Skip(';'); first = false) {
    if (first) {
      y = in.Int();
      expect(':');
    } else if (in.Skip('+')) {
      y += in.Int();
      expect(':');
    }
    int height = 1;
    bool absolute = in.Skip('=');
    if (absolute) {
      numbers = in.Ints();
    } else {
      const int v = in.Int();
      if (in.Skip('*')) {
        height = v;
        absolute = in.Skip('=');
        numbers = in.Ints();
      } else {
        numbers = {v};
        while (in.Skip(',')) numbers.push_back(in.Int());
      }
    }
    if (absolute) {
      edges = numbers;
    } else {
      if (numbers.size() != edges.size()) throw std::runtime_error("band edges do not match the band above");
      for (std::size_t k = 0; k < edges.size(); ++k) edges[k] += numbers[k];
    }
    for (std::size_t k = 0; k + 1 < edges.size(); k += 2) rects.push_back({edges[k], y, edges[k + 1], y + height});
    y += height;
  }
  return rects;
}

std::string ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + path);
  std::string text;
  char buffer[1 << 16];
  for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  gzclose(f);
  return text;
}

const std::vector<TShape>& Sweep() {
  static const std::vector<TShape> shapes = [] {
    std::vector<TShape> all;
    const std::string text = ReadGzip(test::DataPath("gdi/regions.txt.gz"));
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      TReader in(std::string_view(text).substr(pos, end - pos));
      pos = end + 1;
      if (in.AtEnd()) continue;
      TShape s{};
      s.Kind = in.Peek();
      in.Skip(s.Kind);
      in.Skip(' ');
      s.Args = in.Ints();
      in.Skip(' ');
      if (s.Kind == 'E' || s.Kind == 'R') {
        s.OpenRows = in.Int();
        in.Skip(' ');
      }
      s.Rects = DecodeBands(in);
      all.push_back(std::move(s));
    }
    return all;
  }();
  return shapes;
}

std::string Call(const TShape& s) {
  std::ostringstream o;
  if (s.Kind == 'E') o << "CreateEllipticRgn(";
  if (s.Kind == 'R') o << "CreateRoundRectRgn(";
  if (s.Kind == 'W' || s.Kind == 'A') o << "CreatePolygonRgn(" << (s.Kind == 'W' ? "WINDING" : "ALTERNATE") << ", ";
  for (std::size_t k = 0; k < s.Args.size(); ++k) o << (k ? ", " : "") << s.Args[k];
  o << ")";
  return o.str();
}

HRGN Make(const TShape& s) {
  const std::vector<int>& a = s.Args;
  if (s.Kind == 'E') return CreateEllipticRgn(a[0], a[1], a[2], a[3]);
  if (s.Kind == 'R') return CreateRoundRectRgn(a[0], a[1], a[2], a[3], a[4], a[5]);
  std::vector<TPoint> points;
  for (std::size_t k = 0; k + 1 < a.size(); k += 2) points.push_back({a[k], a[k + 1]});
  return CreatePolygonRgn(points.data(), int(points.size()), s.Kind == 'W' ? WINDING : ALTERNATE);
}

// Compares every shape of the given kinds; prints the first few that differ
// and how many did.
void ExpectSweepMatches(std::string_view kinds, const char* what) {
  int shapes = 0, failures = 0, open = 0;
  for (const TShape& s : Sweep()) {
    if (kinds.find(s.Kind) == std::string_view::npos) continue;
    ++shapes;
    HRGN ours = Make(s);
    ASSERT_TRUE(ours) << Call(s);
    TRegion expected{std::span<const TRect>(s.Rects)};
    if (s.OpenRows > 0) {
      // The rows at the tips the platform's walk leaves unwritten.
      ++open;
      const int top = std::min(s.Args[1], s.Args[3]), bottom = std::max(s.Args[1], s.Args[3]) - 1;
      const TRect compared{INT_MIN / 2, top + s.OpenRows, INT_MAX / 2, bottom - s.OpenRows};
      expected.IntersectRect(compared);
      TRegion kept(*ours, compared);
      // Ours stay within the covered rectangle there too.
      const TRect box = ours->Box();
      EXPECT_TRUE(box.Left >= std::min(s.Args[0], s.Args[2]) && box.Right <= std::max(s.Args[0], s.Args[2]) - 1)
          << Call(s);
      *ours = kept;
    }
    if (*ours == expected) continue;
    if (++failures <= 20) {
      TRegion diff(*ours);
      diff.Combine(expected, RGN_XOR);
      const TRect d = diff.Box();
      ADD_FAILURE() << Call(s) << " differs in rows " << d.Top << " .. " << d.Bottom - 1 << ", columns " << d.Left
                    << " .. " << d.Right - 1;
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << shapes << " " << what << " differ";
  EXPECT_GT(shapes, 0) << "no " << what << " in the sweep";
  std::printf("%d %s compared, %d with unwritten tip rows\n", shapes, what, open);
}

TEST(RegionSweep, EllipsesMatchThePlatform) { ExpectSweepMatches("E", "ellipses"); }
TEST(RegionSweep, RoundRectsMatchThePlatform) { ExpectSweepMatches("R", "round rectangles"); }
TEST(RegionSweep, PolygonsMatchThePlatform) { ExpectSweepMatches("WA", "polygons"); }

}  // namespace
}  // namespace fadrix
