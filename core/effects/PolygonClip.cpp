#include "effects/PolygonClip.h"

#include <algorithm>

#include "effects/ComplexRegion.h"

namespace fadrix {

HRGN CombineAll(std::vector<HRGN> Parts, int Mode) {
  std::erase(Parts, nullptr);
  if (Parts.empty()) return nullptr;
  for (std::size_t step = 1; step < Parts.size(); step *= 2)
    for (std::size_t i = 0; i + step < Parts.size(); i += 2 * step) {
      // In place: CombineRgn would copy both the operand and the result.
      Parts[i]->Combine(*Parts[i + step], TCombineMode(Mode));
      DeleteObject(Parts[i + step]);
    }
  return std::move(Parts[0]);
}

namespace {
// Unites `count` copies of rgn, each moved by (dx, dy) from the last.
void Repeat(TRegion& rgn, int count, int dx, int dy) {
  // rgn holds `have` copies; adding it moved by have steps doubles them, and
  // the last move, by fewer steps, overlaps what is there already.
  for (int have = 1; have < count;) {
    int step = std::min(have, count - have);
    TRegion moved(rgn);
    moved.Offset(step * dx, step * dy);
    rgn.Combine(moved, RGN_OR);
    have += step;
  }
}
}  // namespace

HRGN GridRegion(HRGN Shape, const TGrid& Grid) {
  if (!Shape || Grid.NX < 1 || Grid.NY < 1) return nullptr;
  Repeat(*Shape, Grid.NY, 0, Grid.DY);
  Repeat(*Shape, Grid.NX, Grid.DX, 0);
  return Shape;
}

namespace {

// The XOR of polygons of at most four corners in one fill. Such a polygon
// winds at most once around any pixel, so a pixel lies in it exactly when an
// odd number of its edges cross the scan line at or left of the pixel; the
// pixel is then in an odd number of the polygons exactly when that holds for
// all their edges together: the alternate fill of every ring at once. Null
// when some polygon has more corners.
HRGN XorOfSmallPolygons(const TPolygonClip& clip, int W, int H) {
  std::vector<TPoint> points;
  std::vector<int> counts;
  if (clip.StartWithFrame) {
    points = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    counts.push_back(4);
  }
  for (const std::vector<int>& coords : clip.Polygons) {
    if (coords.size() > 8) return nullptr;
    for (std::size_t i = 0; i + 1 < coords.size(); i += 2) points.push_back({coords[i], coords[i + 1]});
    counts.push_back(int(coords.size() / 2));
  }
  return CreatePolyPolygonRgn(points.data(), counts.data(), int(counts.size()), ALTERNATE);
}

}  // namespace

HRGN TPolygonClip::CreateRegion(int W, int H) const {
  if (!StartWithFrame && Polygons.empty()) return nullptr;
  if (Mode == RGN_XOR)
    if (HRGN rgn = XorOfSmallPolygons(*this, W, H)) return rgn;
  std::vector<HRGN> parts;
  parts.reserve(Polygons.size() + 1);
  if (StartWithFrame) parts.push_back(CreateRectRgn(0, 0, W, H));
  for (const std::vector<int>& coords : Polygons) parts.push_back(PolygonRegion(coords));
  return CombineAll(std::move(parts), Mode);
}

}  // namespace fadrix
