#include "effects/PolygonClip.h"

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
std::vector<int> Outline(const std::vector<int>& coords, TPoint origin) {
  std::vector<int> out(coords);
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    out[i] -= origin.x;
    out[i + 1] -= origin.y;
  }
  return out;
}
}  // namespace

HRGN TShapeMaker::Reuse(bool ellipse, const std::vector<int>& outline, TPoint origin) {
  if (!FLast || ellipse != FEllipse || outline != FOutline) return nullptr;
  auto rgn = std::make_unique<TRegion>(*FLast);
  OffsetRgn(rgn.get(), origin.x - FOrigin.x, origin.y - FOrigin.y);
  return rgn;
}

void TShapeMaker::Keep(bool ellipse, std::vector<int> outline, TPoint origin, const HRGN& rgn) {
  FEllipse = ellipse;
  FOutline = std::move(outline);
  FOrigin = origin;
  FLast = rgn ? std::make_unique<TRegion>(*rgn) : nullptr;
}

HRGN TShapeMaker::Polygon(const std::vector<int>& Coords) {
  if (Coords.size() < 2) return PolygonRegion(Coords);
  TPoint origin{Coords[0], Coords[1]};
  std::vector<int> outline = Outline(Coords, origin);
  if (HRGN rgn = Reuse(false, outline, origin)) return rgn;
  HRGN rgn = PolygonRegion(Coords);
  Keep(false, std::move(outline), origin, rgn);
  return rgn;
}

HRGN TShapeMaker::Ellipse(int l, int t, int r, int b) {
  TPoint origin{l, t};
  std::vector<int> outline{r - l, b - t};
  if (HRGN rgn = Reuse(true, outline, origin)) return rgn;
  HRGN rgn = CreateEllipticRgn(l, t, r, b);
  Keep(true, std::move(outline), origin, rgn);
  return rgn;
}

HRGN TPolygonClip::CreateRegion(int W, int H) const {
  std::vector<HRGN> parts;
  parts.reserve(Polygons.size() + 1);
  if (StartWithFrame) parts.push_back(CreateRectRgn(0, 0, W, H));
  TShapeMaker shapes;
  for (const std::vector<int>& coords : Polygons) parts.push_back(shapes.Polygon(coords));
  return CombineAll(std::move(parts), Mode);
}

}  // namespace fadrix
