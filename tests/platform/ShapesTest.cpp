// Shape regions against brute-force oracles over many seeded random inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Region.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

constexpr int kW = 64, kH = 48;

// Point in polygon, pixel by pixel: pixel (x, y) is sampled at its top-left
// corner; an edge counts when its y range holds y (top end included) and it
// crosses the scan line at or left of x.
std::vector<std::uint8_t> PolygonOracle(const std::vector<TPoint>& p, int fillMode) {
  std::vector<std::uint8_t> mask(std::size_t(kW) * kH, 0);
  const std::size_t n = p.size();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      int wind = 0, count = 0;
      for (std::size_t i = 0; i < n; ++i) {
        TPoint a = p[i], b = p[(i + 1) % n];
        if (a.y == b.y) continue;
        int dir = b.y > a.y ? 1 : -1;
        if (b.y < a.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        // Crossing at or left of x: (x - ax) * dy - (y - ay) * dx >= 0.
        long long side = (long long)(x - a.x) * (b.y - a.y) - (long long)(y - a.y) * (b.x - a.x);
        if (side >= 0) {
          wind += dir;
          ++count;
        }
      }
      bool inside = fillMode == WINDING ? wind != 0 : (count & 1) != 0;
      mask[std::size_t(y) * kW + x] = inside;
    }
  return mask;
}

std::string Describe(const std::vector<TPoint>& p, int fillMode) {
  std::ostringstream s;
  s << (fillMode == WINDING ? "WINDING" : "ALTERNATE") << " {";
  for (const TPoint& q : p) s << "{" << q.x << ", " << q.y << "}, ";
  s << "}";
  return s.str();
}

TEST(PolygonRegion, MatchesPointInPolygonOracle) {
  std::mt19937 rng(20261220);
  int failures = 0;
  for (int round = 0; round < 1000 && failures < 5; ++round) {
    std::uniform_int_distribution<int> count(3, 9), xs(-12, kW + 12), ys(-12, kH + 12), far(0, 39);
    std::vector<TPoint> p(std::size_t(count(rng)));
    for (TPoint& q : p) {
      q = {xs(rng), ys(rng)};
      if (far(rng) == 0) q = {q.x * 2000 - 60000, q.y * 3000 - 70000};  // now and then far away
    }
    // Repeated points and axis-parallel edges now and then.
    if (round % 7 == 0) p[1] = p[0];
    if (round % 5 == 0) p[2].y = p[1].y;
    if (round % 11 == 0) p[2].x = p[1].x;
    for (int mode : {WINDING, ALTERNATE}) {
      HRGN rgn = CreatePolygonRgn(p.data(), int(p.size()), mode);
      ASSERT_TRUE(rgn);
      if (test::RegionMask(*rgn, kW, kH) != PolygonOracle(p, mode)) {
        ++failures;
        ADD_FAILURE() << "round " << round << ": " << Describe(p, mode);
      }
    }
  }
}

TEST(PolygonRegion, FarVerticesKeepExactEdges) {
  // A thin wedge whose far vertex is a million pixels away still has the
  // exact edge near the surface: the line from (0, 0) to (1000000, 1000001).
  std::vector<TPoint> p = {{0, 0}, {1000000, 1000001}, {0, 1000001}};
  HRGN rgn = CreatePolygonRgn(p.data(), 3, WINDING);
  // Row 0 holds only the vertex.
  EXPECT_FALSE(rgn->Contains(0, 0));
  for (int y = 1; y < kH; ++y) {
    long long firstOut = (1000000LL * y + 1000000) / 1000001;  // ceil(1000000 y / 1000001)
    EXPECT_TRUE(rgn->Contains(0, y)) << y;
    EXPECT_FALSE(rgn->Contains(int(firstOut), y)) << y;
    EXPECT_TRUE(rgn->Contains(int(firstOut) - 1, y)) << y;
  }
  TRect box;
  GetRgnBox(rgn.get(), &box);
  EXPECT_EQ(box, (TRect{0, 1, 1000000, 1000001}));
}

// Every round rectangle is its corner ellipse cut in four and pushed into
// the corners, joined by straight rows and columns.
TEST(RoundRectRegion, IsTheCornerEllipseSplitIntoTheCorners) {
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::uniform_int_distribution<int> size(1, 40), corner(0, 50), pos(-5, 5);
    int l = pos(rng), t = pos(rng), w = size(rng), h = size(rng), cw = corner(rng), ch = corner(rng);
    HRGN rr = CreateRoundRectRgn(l, t, l + w + 1, t + h + 1, cw, ch);
    int ew = std::min(cw, w), eh = std::min(ch, h);
    SCOPED_TRACE(::testing::Message() << "CreateRoundRectRgn(" << l << ", " << t << ", " << l + w + 1 << ", "
                                      << t + h + 1 << ", " << cw << ", " << ch << ")");
    if (ew < 1 || eh < 1) {
      EXPECT_TRUE(*rr == TRegion(Bounds(l, t, w, h)));
      continue;
    }
    HRGN e = CreateEllipticRgn(0, 0, ew + 1, eh + 1);
    int hx = (ew + 1) / 2, hy = (eh + 1) / 2;  // the upper-left quarter holds the middle row
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Fold the pixel into the ellipse's upper-left quarter.
        int fx = x < w - x - 1 ? x : w - 1 - x, fy = y < h - y - 1 ? y : h - 1 - y;
        bool expected = fx >= hx || fy >= hy || e->Contains(fx, fy);
        ASSERT_EQ(rr->Contains(l + x, t + y), expected) << "pixel " << x << ", " << y;
      }
  }
}

// The corner walk of a tall, narrow corner ends before its tip; the platform
// leaves those rows unwritten (its answers there are stale memory), and here
// the corner covers nothing in them: an ellipse is empty there, a round
// rectangle keeps the straight part between its corners.
TEST(RoundRectRegion, TipRowsPastTheCornerWalkHoldNoCorner) {
  struct Case {
    const char* name;
    HRGN (*make)();
    int row;
    int x0, x1;  // the row's span, x0 == x1 for none
  };
  const Case cases[] = {
      {"ellipse 4 x 56, tip", [] { return CreateEllipticRgn(0, 0, 5, 57); }, 0, 0, 0},
      {"ellipse 4 x 56, row past the tip", [] { return CreateEllipticRgn(0, 0, 5, 57); }, 1, 0, 0},
      {"ellipse 4 x 56, first walked row", [] { return CreateEllipticRgn(0, 0, 5, 57); }, 2, 1, 3},
      {"ellipse 4 x 56, lower tip", [] { return CreateEllipticRgn(0, 0, 5, 57); }, 55, 0, 0},
      {"2 x 3 corner, top", [] { return CreateRoundRectRgn(0, 0, 38, 38, 2, 3); }, 0, 1, 36},
      {"2 x 3 corner, bottom", [] { return CreateRoundRectRgn(0, 0, 38, 38, 2, 3); }, 36, 1, 36},
      {"2 x 3 corner, below the top", [] { return CreateRoundRectRgn(0, 0, 38, 38, 2, 3); }, 1, 0, 37},
      {"3 x 39 corner, top", [] { return CreateRoundRectRgn(0, 0, 40, 40, 3, 64); }, 0, 2, 37},
      {"3 x 39 corner, last unwalked row", [] { return CreateRoundRectRgn(0, 0, 40, 40, 3, 64); }, 4, 2, 37},
      {"3 x 39 corner, first walked row", [] { return CreateRoundRectRgn(0, 0, 40, 40, 3, 64); }, 5, 1, 38},
      {"2 x 4 corner filling the area", [] { return CreateRoundRectRgn(10, 10, 13, 15, 3, 5); }, 10, 0, 0},
  };
  for (const Case& c : cases) {
    HRGN rgn = c.make();
    TRegion row(*rgn, TRect{-100, c.row, 100, c.row + 1});
    const TRegion expected = c.x1 > c.x0 ? TRegion(TRect{c.x0, c.row, c.x1, c.row + 1}) : TRegion();
    EXPECT_TRUE(row == expected) << c.name << ": row " << c.row << " spans " << row.Box().Left << " .. "
                                 << row.Box().Right;
  }
}

// Ellipses are symmetric, their rows contiguous, and they stay within a
// pixel of the ideal curve.
TEST(EllipseRegion, SymmetricAndCloseToTheCurve) {
  for (int w = 1; w <= 90; w += 3)
    for (int h = 1; h <= 70; h += 2) {
      HRGN e = CreateEllipticRgn(0, 0, w + 1, h + 1);
      SCOPED_TRACE(::testing::Message() << w << " x " << h);
      double a = w / 2.0, b = h / 2.0;
      for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
          bool in = e->Contains(x, y);
          ASSERT_EQ(in, e->Contains(w - 1 - x, y)) << "left-right at " << x << ", " << y;
          ASSERT_EQ(in, e->Contains(x, h - 1 - y)) << "top-bottom at " << x << ", " << y;
          if (in) {
            if (first < 0) first = x;
            ASSERT_TRUE(last < 0 || last == x - 1) << "row " << y << " has a gap";
            last = x;
          }
          double dx = (x + 0.5 - a) / a, dy = (y + 0.5 - b) / b;
          double r = dx * dx + dy * dy;
          // Within about a pixel of the curve either way.
          double slack = 2.0 / std::min(a, b) + 2.0 / std::max(a, b);
          if (r < 1 - 2 * slack) {
            ASSERT_TRUE(in) << "inside pixel " << x << ", " << y << " missing";
          }
          if (r > 1 + 2 * slack) {
            ASSERT_FALSE(in) << "outside pixel " << x << ", " << y << " set";
          }
        }
      }
    }
}

TEST(EllipseRegion, LargeShapesStayExactAndFast) {
  // A corner ellipse twice a wide picture, as the curved reveals make them:
  // its widest row spans the whole rectangle, its top row sits in the middle.
  HRGN rr = CreateRoundRectRgn(-3840, 0, 40, 1081, 3840, 3840);
  TRect box;
  GetRgnBox(rr.get(), &box);
  EXPECT_EQ(box, (TRect{-3840, 0, 39, 1080}));
  EXPECT_TRUE(rr->Contains(-3840, 540));
  EXPECT_TRUE(rr->Contains(38, 540));
  EXPECT_FALSE(rr->Contains(-3840, 0));
  // Sides past 2^19 take the wide arithmetic and still agree with the
  // narrow one on the shape's proportions.
  HRGN big = CreateEllipticRgn(-600000, -2, 600001, 3);
  HRGN small = CreateEllipticRgn(-6000, -2, 6001, 3);
  GetRgnBox(big.get(), &box);
  EXPECT_EQ(box, (TRect{-600000, -2, 600000, 2}));
  EXPECT_EQ(big->Kind(), small->Kind());
}

// Regions from lists of rectangles (the accumulator's path): the union, in
// bands, for any order, overlap and degenerate members.
TEST(RectListRegion, IsTheUnionInBands) {
  std::mt19937 rng(99);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 400; ++round) {
    std::vector<TRect> rects(std::size_t(in(0, 60)));
    for (TRect& r : rects) {
      int l = in(-10, kW), t = in(-10, kH);
      r = {l, t, l + in(-3, 30), t + in(-3, 20)};  // some empty, some inverted
      if (round % 3 == 0) r.Bottom = r.Top + 1;  // strips of one row, as spans come
    }
    TRegion rgn(rects);
    TRegion byUnion;
    for (const TRect& r : rects)
      if (!r.IsEmpty()) byUnion.Combine(TRegion(r), RGN_OR);
    ASSERT_TRUE(rgn == byUnion) << "round " << round;
    std::vector<std::uint8_t> mask(std::size_t(kW) * kH, 0);
    for (const TRect& r : rects)
      for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, kH); ++y)
        for (int x = std::max(r.Left, 0); x < std::min(r.Right, kW); ++x) mask[std::size_t(y) * kW + x] = 1;
    ASSERT_EQ(test::RegionMask(rgn, kW, kH), mask) << "round " << round;
    // Bands: sorted, not overlapping, no two touching pieces in one band.
    std::vector<TRect> bands = rgn.Rects();
    for (std::size_t i = 1; i < bands.size(); ++i) {
      const TRect &a = bands[i - 1], &b = bands[i];
      bool sameBand = a.Top == b.Top;
      ASSERT_TRUE(sameBand ? a.Bottom == b.Bottom && a.Right < b.Left : b.Top >= a.Bottom) << "round " << round;
    }
  }
}

// Lists that already come in bands are taken as they are, but still end up
// in canonical form: touching bands with the same pieces become one, as
// pixman's own union makes them. Far-flung edges take the sorting path.
TEST(RectListRegion, BandedAndFarFlungListsMatchTheUnion) {
  std::mt19937 rng(7);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Case {
    const char* name;
    int scale;       // coordinates are multiplied by this
    bool splitRows;  // banded input: every band cut into one-row bands
  };
  const Case cases[] = {{"banded rows", 1, true}, {"banded as is", 1, false}, {"far apart", 20000000, false}};
  for (const Case& c : cases)
    for (int round = 0; round < 100; ++round) {
      std::vector<TRect> rects(std::size_t(in(1, 40)));
      for (TRect& r : rects) {
        int l = in(0, kW), t = in(0, kH);
        r = {l * c.scale, t * c.scale, (l + in(1, 20)) * c.scale, (t + in(1, 12)) * c.scale};
      }
      TRegion byUnion;
      for (const TRect& r : rects) byUnion.Combine(TRegion(r), RGN_OR);
      std::vector<TRect> list = c.scale == 1 ? byUnion.Rects() : rects;
      if (c.splitRows) {
        std::vector<TRect> rows;
        for (const TRect& band : byUnion.Rects())
          for (int y = band.Top; y < band.Bottom; ++y) rows.push_back({band.Left, y, band.Right, y + 1});
        std::stable_sort(rows.begin(), rows.end(), [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
        list = rows;
      }
      TRegion rgn(list);
      ASSERT_TRUE(rgn == byUnion) << c.name << ", round " << round;
      EXPECT_EQ(rgn.Box(), byUnion.Box()) << c.name << ", round " << round;
      EXPECT_EQ(rgn.Rects().size(), byUnion.Rects().size()) << c.name << ", round " << round;
    }
}

// Rings filled together, alternate: for rings of three or four corners
// (which wind at most once) a pixel is in an odd number of the polygons.
TEST(PolyPolygonRegion, AlternateFillOfSmallRingsIsTheirXor) {
  std::mt19937 rng(11);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 200; ++round) {
    std::vector<TPoint> points;
    std::vector<int> counts(std::size_t(in(1, 4)));
    std::vector<std::uint8_t> expected(std::size_t(kW) * kH, 0);
    for (int& n : counts) {
      n = in(2, 4);
      std::vector<TPoint> ring(static_cast<std::size_t>(n));
      for (TPoint& q : ring) q = {in(-10, kW + 10), in(-10, kH + 10)};
      HRGN one = CreatePolygonRgn(ring.data(), n, WINDING);
      std::vector<std::uint8_t> mask = test::RegionMask(*one, kW, kH);
      for (std::size_t i = 0; i < mask.size(); ++i) expected[i] ^= mask[i];
      points.insert(points.end(), ring.begin(), ring.end());
    }
    HRGN all = CreatePolyPolygonRgn(points.data(), counts.data(), int(counts.size()), ALTERNATE);
    ASSERT_EQ(test::RegionMask(*all, kW, kH), expected) << "round " << round;
  }
}

// Spans in row order (as the rasterisers give them) and in any order make
// the union of their one-row rectangles, in canonical bands.
TEST(SpanRegion, IsTheUnionOfItsRows) {
  std::mt19937 rng(5);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    std::vector<detail::TSpan> spans;
    for (int y = in(-3, 3), rows = in(0, 30), r = 0; r < rows; ++r, y += in(1, 2)) {
      // Repeated rows, so that bands form; now and then an empty span.
      const int pieces = in(0, 3);
      for (int k = 0, x = in(-5, 5); k < pieces; ++k) {
        const int w = round % 4 == 0 ? in(-1, 6) : 4;
        spans.push_back({y, x, x + w});
        x += w + in(0, 3);
      }
    }
    if (round % 5 == 0) std::shuffle(spans.begin(), spans.end(), rng);
    TRegion byUnion;
    for (const detail::TSpan& sp : spans)
      if (sp.x1 > sp.x0) byUnion.Combine(TRegion(TRect{sp.x0, sp.y, sp.x1, sp.y + 1}), RGN_OR);
    HRGN rgn = detail::RegionFromSpans(spans);
    ASSERT_TRUE(*rgn == byUnion) << "round " << round;
    ASSERT_EQ(rgn->Rects(), byUnion.Rects()) << "round " << round;
  }
}

// Cutting a region to a rectangle while copying it is the intersection; an
// empty result equals any other empty region, whatever it was cut from.
TEST(RectListRegion, CutWhileCopyingIsTheIntersection) {
  const std::vector<TRect> parts = {{-5, -5, 10, 3}, {20, 0, 70, 10}, {0, 30, 64, 60}};
  const TRegion rgn(parts);
  struct Case {
    TRect within;
  };
  const Case cases[] = {{{0, 0, kW, kH}}, {{5, 2, 30, 40}}, {{100, 100, 120, 120}}, {{3, 3, 3, 9}}};
  for (const Case& c : cases) {
    TRegion expected(rgn);
    expected.IntersectRect(c.within);
    EXPECT_TRUE(TRegion(rgn, c.within) == expected) << c.within.Left << "," << c.within.Top;
  }
  EXPECT_TRUE(TRegion(rgn, {100, 100, 120, 120}) == TRegion());
  EXPECT_FALSE(TRegion(rgn, {0, 0, 4, 4}) == TRegion());
  // Collected into a vector, whole or cut, they are what ForEachRect visits.
  for (const Case& c : cases) {
    std::vector<TRect> visited, collected = {{1, 2, 3, 4}};
    rgn.ForEachRect(c.within, [&](const TRect& r) { visited.push_back(r); });
    rgn.RectsWithin(c.within, collected);
    EXPECT_EQ(collected, visited) << c.within.Left << "," << c.within.Top;
  }
  std::vector<TRect> all;
  rgn.RectsWithin({-100, -100, 100, 100}, all);
  EXPECT_EQ(all, rgn.Rects());
}

}  // namespace
}  // namespace fadrix
