// Clips made of several shapes combined into one region.
#pragma once

#include <vector>

#include "effects/Effect.h"

namespace fadrix {

// Parts[0] <Mode> Parts[1] <Mode> ... for RGN_OR or RGN_XOR, releasing the
// parts; null when there are none. Both modes are associative and
// commutative, so the parts are combined in pairs, level by level: combining
// them one after another would copy the growing result once per part.
HRGN CombineAll(std::vector<HRGN> Parts, int Mode);

// Centres (X0 + i DX, Y0 + j DY) for 0 <= i < NX, 0 <= j < NY, visited
// column by column, each column top to bottom.
struct TGrid {
  int X0 = 0, Y0 = 0, DX = 1, DY = 1, NX = 0, NY = 0;

  template <typename F>
  void ForEachCentre(F&& f) const {
    for (int i = 0; i < NX; ++i)
      for (int j = 0; j < NY; ++j) f(X0 + i * DX, Y0 + j * DY);
  }
};

// The union of Shape, made about the grid's first centre, repeated at every
// centre. Moving a region by whole pixels covers what making the shape again
// at the new place would, so the grid is built by doubling (the shape, two of
// it, four, ...) from one rasterised shape instead of making and uniting
// every cell. Null for an empty grid.
HRGN GridRegion(HRGN Shape, const TGrid& Grid);

// A clip made of polygons, each a flat list x0, y0, x1, y1, ... (WINDING).
// The accumulator is the first polygon, or the frame rectangle (0, 0, W, H)
// when StartWithFrame is set; every later polygon is combined into it with
// Mode, in list order.
struct TPolygonClip {
  bool StartWithFrame = false;
  int Mode = RGN_OR;
  std::vector<std::vector<int>> Polygons;

  // Null when there is neither a frame rectangle nor a polygon.
  HRGN CreateRegion(int W, int H) const;
};

}  // namespace fadrix
