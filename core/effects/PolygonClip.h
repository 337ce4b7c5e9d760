// Clips made of several polygons combined one after another.
#pragma once

#include <vector>

#include "effects/Effect.h"

namespace fadrix {

// Acc = Acc <Mode> Part, Part released at once; the first part becomes Acc.
void CombineInto(HRGN& Acc, HRGN Part, int Mode);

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
