/*
 * Collects rectangles in one growing heap block laid out as region data and turns it into a region
 * in a single call. AddRect writes coordinates straight into the block and widens the bounds.
 * CreateRegion fills in the header last, once the count is known, and Reset frees the block to
 * start over.
 */
#include "effects/ComplexRegion.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace fadrix {

namespace {
void PutInt(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); }
}  // namespace

TComplexRegion::TComplexRegion() { Reset(); }

TComplexRegion::~TComplexRegion() { std::free(FRgnData); }

void TComplexRegion::Reset() {
  std::free(FRgnData);
  FRgnData = nullptr;
  FCapacity = 0;
  FCount = 0;
  // Inverted extremes let the first rectangle set the bounds.
  FBounds = {2147483647, 2147483647, -2147483647, -2147483647};
}

void TComplexRegion::AddRect(int Left, int Top, int Right, int Bottom) {
  if (FCount == FCapacity) {
    int capacity = FCapacity + Growth;
    auto* grown =
        static_cast<std::uint8_t*>(std::realloc(FRgnData, 36 + 16 * std::size_t(capacity)));
    // After a failed realloc FRgnData still owns the old block, so nothing leaks or is lost.
    if (!grown) throw std::bad_alloc();
    FRgnData = grown;
    FCapacity = capacity;
    // The block may have moved, so the write position is recomputed from the count.
    FNextRect = FRgnData + 32 + 16 * std::size_t(FCount);
  }
  PutInt(FNextRect, Left);
  PutInt(FNextRect + 4, Top);
  PutInt(FNextRect + 8, Right);
  PutInt(FNextRect + 12, Bottom);
  FNextRect += 16;
  ++FCount;
  if (Left < FBounds.Left) FBounds.Left = Left;
  if (Top < FBounds.Top) FBounds.Top = Top;
  if (Right > FBounds.Right) FBounds.Right = Right;
  if (Bottom > FBounds.Bottom) FBounds.Bottom = Bottom;
}

HRGN TComplexRegion::CreateRegion() {
  if (!FRgnData) return nullptr;
  PutInt(FRgnData, 32);
  PutInt(FRgnData + 4, 1);
  PutInt(FRgnData + 8, FCount);
  PutInt(FRgnData + 12, 16 * FCount);
  PutInt(FRgnData + 16, FBounds.Left);
  PutInt(FRgnData + 20, FBounds.Top);
  PutInt(FRgnData + 24, FBounds.Right);
  PutInt(FRgnData + 28, FBounds.Bottom);
  return ExtCreateRegion(nullptr, unsigned(36 + 16 * std::size_t(FCount)), FRgnData);
}

HRGN PolygonRegion(std::span<const int> Coords) {
  std::vector<TPoint> points(Coords.size() / 2);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {Coords[2 * i], Coords[2 * i + 1]};
  return CreatePolygonRgn(points.data(), int(points.size()), WINDING);
}

}  // namespace fadrix
