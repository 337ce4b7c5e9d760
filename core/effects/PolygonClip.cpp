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

HRGN TPolygonClip::CreateRegion(int W, int H) const {
  std::vector<HRGN> parts;
  parts.reserve(Polygons.size() + 1);
  if (StartWithFrame) parts.push_back(CreateRectRgn(0, 0, W, H));
  for (const std::vector<int>& coords : Polygons) parts.push_back(PolygonRegion(coords));
  return CombineAll(std::move(parts), Mode);
}

}  // namespace fadrix
