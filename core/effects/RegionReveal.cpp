#include "effects/RegionReveal.h"

#include "effects/ComplexRegion.h"

namespace fadrix {

void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn) {
  if (!Rgn) return;
  HDC d = Display.Canvas().Handle();
  TClipSelection clip(d, Rgn.get());
  BitBlt(d, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
}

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
