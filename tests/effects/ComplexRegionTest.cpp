/*
 * Covers gathering rectangles into one data block that CreateRegion turns into a region, and
 * building regions from polygon corners. The block holds a 32-byte header, then 16 bytes per
 * rectangle, read back here at raw offsets.
 */
#include "effects/ComplexRegion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fadrix {
namespace {

std::int32_t IntAt(const std::uint8_t* p, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, p + offset, 4);
  return v;
}

TEST(ComplexRegion, EmptyYieldsNoRegion) {
  TComplexRegion acc;
  EXPECT_EQ(acc.CreateRegion(), nullptr);
  // Each bound starts at the far extreme, so the first rectangle added replaces all four.
  EXPECT_EQ(acc.BoundsRect(), (TRect{2147483647, 2147483647, -2147483647, -2147483647}));
  acc.AddRect(0, 0, 1, 1);
  acc.Reset();
  EXPECT_EQ(acc.CreateRegion(), nullptr);
  EXPECT_EQ(acc.Count(), 0);
  EXPECT_EQ(acc.Capacity(), 0);
}

TEST(ComplexRegion, GrowsByFiveHundredKeepingRectangles) {
  TComplexRegion acc;
  acc.AddRect(1, 2, 3, 4);
  EXPECT_EQ(acc.Capacity(), 500);
  // The block takes 36 bytes beyond its rectangles: 500 * 16 + 36 = 8036.
  EXPECT_EQ(acc.BufferSize(), 8036u);
  for (int i = 1; i < 500; ++i) acc.AddRect(i, 0, i + 1, 1);
  EXPECT_EQ(acc.BufferSize(), 8036u);
  acc.AddRect(600, 0, 601, 1);  // the 501st
  EXPECT_EQ(acc.Capacity(), 1000);
  EXPECT_EQ(acc.BufferSize(), 16036u);
  // Fetched after the last growth, since a larger buffer may lie elsewhere.
  const std::uint8_t* d = acc.RgnData();
  EXPECT_EQ(IntAt(d, 32), 1);
  EXPECT_EQ(IntAt(d, 44), 4);
  EXPECT_EQ(IntAt(d, 32 + 16 * 500), 600);
  HRGN rgn = acc.CreateRegion();
  ASSERT_NE(rgn, nullptr);
  EXPECT_EQ(IntAt(d, 0), 32);
  EXPECT_EQ(IntAt(d, 4), 1);
  EXPECT_EQ(IntAt(d, 8), 501);
  EXPECT_EQ(IntAt(d, 12), 16 * 501);
  EXPECT_TRUE(rgn->Contains(600, 0));
  EXPECT_TRUE(rgn->Contains(1, 3));
}

TEST(ComplexRegion, InvertedRectangleWidensEachBoundAlone) {
  TComplexRegion acc;
  acc.AddRect(10, 20, 5, 8);
  // Left and top take the minimum, right and bottom the maximum, with no swap, so Left 10 stays
  // above Right 5.
  EXPECT_EQ(acc.BoundsRect(), (TRect{10, 20, 5, 8}));
  HRGN rgn = acc.CreateRegion();
  ASSERT_NE(rgn, nullptr) << "a block with only an inverted rectangle is still a region";
  EXPECT_TRUE(rgn->IsEmpty());
}

TEST(ComplexRegion, ZeroSizeRectanglesCountButCoverNothing) {
  TComplexRegion acc;
  acc.AddRect(5, 5, 5, 10);
  acc.AddRect(0, 0, 2, 2);
  EXPECT_EQ(acc.Count(), 2);
  HRGN rgn = acc.CreateRegion();
  EXPECT_EQ(rgn->Area(), 4);
  // The empty rectangle adds no area but still pushes right to 5 and bottom to 10.
  EXPECT_EQ(acc.BoundsRect(), (TRect{0, 0, 5, 10}));
}

TEST(PolygonRegion, TriangleAndQuadrilateral) {
  HRGN tri = PolygonRegion({0, 0, 40, 0, 0, 30});
  ASSERT_NE(tri, nullptr);
  EXPECT_TRUE(tri->Contains(1, 1));
  // Inside the bounding box but past the slanted side, which at y = 29 lies near x = 1.
  EXPECT_FALSE(tri->Contains(39, 29));
  HRGN quad = PolygonRegion({10, 10, 40, 10, 40, 30, 10, 30});
  EXPECT_EQ(quad->Area(), 600);
}

}  // namespace
}  // namespace fadrix
