// TComplexRegion: rectangles collected in a platform region-data block and
// made into one region with a single ExtCreateRegion call.
//
// The buffer, once created, is 36 + 16 * Capacity bytes:
//
//   0   header size (32) | kind (1) | count | list size (16 * count)
//   16  bounds: Left, Top, Right, Bottom
//   32  rectangle 0 .. Count-1: Left, Top, Right, Bottom (as added)
//   32 + 16 * Capacity: 4 spare bytes
//
// Rectangles keep the order they were added in; nothing sorts, merges or
// tests them. Bounds widen edge by edge, so an inverted rectangle widens each
// bound on its own. The header is written only when a region is made.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/Region.h"
#include "platform/Types.h"

namespace fadrix {

class TComplexRegion {
 public:
  static constexpr int Growth = 500;

  TComplexRegion();
  ~TComplexRegion();
  TComplexRegion(const TComplexRegion&) = delete;
  TComplexRegion& operator=(const TComplexRegion&) = delete;

  void Reset();
  void AddRect(int Left, int Top, int Right, int Bottom);
  // Union of every rectangle added since construction or Reset; null when
  // none was added. The accumulator keeps its rectangles.
  HRGN CreateRegion();

  const std::uint8_t* RgnData() const { return FRgnData; }
  int Capacity() const { return FCapacity; }
  int Count() const { return FCount; }
  const TRect& BoundsRect() const { return FBounds; }
  std::size_t BufferSize() const { return FRgnData ? 36 + 16 * std::size_t(FCapacity) : 0; }

 private:
  std::uint8_t* FRgnData = nullptr;
  int FCapacity = 0;
  int FCount = 0;
  TRect FBounds;
  std::uint8_t* FNextRect = nullptr;
};

// Polygon region (WINDING) with the vertices (Coords[0], Coords[1]),
// (Coords[2], Coords[3]), ...
HRGN PolygonRegion(std::span<const int> Coords);
inline HRGN PolygonRegion(std::initializer_list<int> Coords) {
  return PolygonRegion(std::span<const int>(Coords.begin(), Coords.size()));
}

}  // namespace fadrix
