#include "effects/PolygonClip.h"

#include "effects/ComplexRegion.h"

namespace fadrix {

void CombineInto(HRGN& Acc, HRGN Part, int Mode) {
  if (!Acc) {
    Acc = std::move(Part);
    return;
  }
  if (Part) CombineRgn(Acc.get(), Acc.get(), Part.get(), Mode);
}

HRGN TPolygonClip::CreateRegion(int W, int H) const {
  HRGN acc;
  if (StartWithFrame) acc = CreateRectRgn(0, 0, W, H);
  for (const std::vector<int>& coords : Polygons) CombineInto(acc, PolygonRegion(coords), Mode);
  return acc;
}

}  // namespace fadrix
