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

// Makes polygon and ellipse regions, reusing the last one made when the
// next is the same shape moved by whole pixels: a copy offset by the move
// covers exactly what making it again would (the pixel rules look only at
// positions relative to the vertices), at a fraction of the cost. Grids of
// dozens of equal shapes are made this way.
class TShapeMaker {
 public:
  // Polygon (WINDING) from a flat list x0, y0, x1, y1, ...
  HRGN Polygon(const std::vector<int>& Coords);
  // Ellipse in the box (l, t, r, b).
  HRGN Ellipse(int l, int t, int r, int b);

 private:
  // A copy of the last shape moved to `origin` when its outline is `outline`.
  HRGN Reuse(bool ellipse, const std::vector<int>& outline, TPoint origin);
  void Keep(bool ellipse, std::vector<int> outline, TPoint origin, const HRGN& rgn);

  bool FEllipse = false;
  std::vector<int> FOutline;  // the last shape, relative to FOrigin
  TPoint FOrigin;
  HRGN FLast;
};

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
