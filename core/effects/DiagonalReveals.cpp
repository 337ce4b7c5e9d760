#include "effects/DiagonalReveals.h"

#include "effects/RegionReveal.h"

namespace fadrix {

namespace {

// Centres of the triangular shred, cells 2cw x 2ch; the rows run one cell
// further than the columns so the bottom edge is covered too.
TGrid ShredTriangleGrid(int W, int H) {
  int cw = W / 10 + 1, ch = H / 10 + 1;
  TGrid g{cw, ch, 2 * cw, 2 * ch, 0, 0};
  for (int x = g.X0; x - g.X0 < W; x += g.DX) ++g.NX;
  for (int y = g.Y0; y - g.Y0 < H + g.Y0; y += g.DY) ++g.NY;
  return g;
}

// The downward triangle about (x, y), the same size in every cell.
std::vector<int> ShredTriangle(int x, int y, int W, int H, int Progress) {
  int hx = MulDiv(W / 10 + 1, Progress, 50), hy = MulDiv(H / 10 + 1, Progress, 50);
  return {x - hx, y - hy, x, y + hy, x + hx, y - hy};
}

void Reveal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress,
            int Style) {
  RevealThroughRegion(Display, Image, W, H,
                      DiagonalRevealClip(Style, W, H, X, Y, Progress).CreateRegion(W, H));
}

}  // namespace

TPolygonClip DiagonalRevealClip(int Style, int W, int H, int X, int Y, int Progress) {
  TPolygonClip clip;
  auto& p = clip.Polygons;
  int cx = W / 2, cy = H / 2;
  switch (Style) {
    case 110:
      p = {{0, 0, 2 * X, 0, 0, 2 * Y}};
      break;
    case 111:
      p = {{W, 0, W - 2 * X, 0, W, 2 * Y}};
      break;
    case 112:
      p = {{0, H, 2 * X, H, 0, H - 2 * Y}};
      break;
    case 113:
      p = {{W, H, W - 2 * X, H, W, H - 2 * Y}};
      break;
    case 114:
      p = {{0, H, 0, 0, X, H}, {W, H, W, 0, W - X, 0}};
      break;
    case 115:
      p = {{W, 0, 0, 0, W, Y}, {W, H, 0, H, 0, H - Y}};
      break;
    case 116:
      p = {{cx, cy, 0, 0, X, 0},
           {cx, cy, 0, H, 0, H - Y},
           {cx, cy, W, H, W - X, H},
           {cx, cy, W, 0, W, Y}};
      break;
    case 117:
      p = {{cx, cy, 0, 0, 0, Y},
           {cx, cy, 0, H, X, H},
           {cx, cy, W, H, W, H - Y},
           {cx, cy, W, 0, W - X, 0}};
      break;
    case 118:
      ShredTriangleGrid(W, H).ForEachCentre(
          [&](int x, int y) { p.push_back(ShredTriangle(x, y, W, H, Progress)); });
      break;
  }
  return clip;
}

void RevealDiagonalFromTopLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 110);
}

void RevealDiagonalFromTopRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 111);
}

void RevealDiagonalFromBottomLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 112);
}

// Draws through the canvas with the region released as soon as it is the
// clip; the frame is the same as through BitBlt.
void RevealDiagonalFromBottomRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  HRGN rgn = DiagonalRevealClip(113, W, H, X, Y, Progress).CreateRegion(W, H);
  TCanvas& canvas = Display.Canvas();
  TDCStateSaver unclipped(canvas.Handle());  // also when drawing fails
  SelectClipRgn(canvas.Handle(), rgn);
  DeleteObject(rgn);
  canvas.Draw(0, 0, Image);
  SelectClipRgn(canvas.Handle(), nullptr);
}

void DiagonalSweepFromTopLeftBottomRightAnticlockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 114);
}

void DiagonalSweepFromTopLeftBottomRightClockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 115);
}

void StarburstClockwiseFromCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 116);
}

void StarburstAnticlockwiseFromCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 117);
}

// The only member that tests for its region: no triangle, nothing drawn.
void TriangularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  TGrid grid = ShredTriangleGrid(W, H);
  HRGN rgn = GridRegion(PolygonRegion(ShredTriangle(grid.X0, grid.Y0, W, H, Progress)), grid);
  if (rgn) RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

}  // namespace fadrix
