/*
 * Shows the new picture inside polygons that change with the progress and leaves the old screen
 * outside them. Each public effect hands its style number to one shared helper, which gets the
 * frame's polygons from PolygonRevealClip, has CreateRegion combine them and copies Image through
 * the result. Nothing is kept between calls, so a frame's shape follows from its arguments alone.
 */
#include "effects/PolygonReveals.h"

#include "effects/RegionReveal.h"

namespace fadrix {

namespace {

// A band 2e thick about the centre line `mid`, bounded by two parallel
// zigzags with corners every d along the band and amplitude a (even corners
// towards larger coordinates). The 12 corners of the first edge run out to
// 11 d, a little beyond the far side; the second edge comes back. Each pair
// is (along, across) for a horizontal band.
std::vector<int> ZigzagBand(int d, int a, int mid, int e, bool horizontal) {
  std::vector<int> coords;
  coords.reserve(48);
  auto add = [&](int along, int across) {
    if (horizontal)
      coords.insert(coords.end(), {along, across});
    else
      coords.insert(coords.end(), {across, along});
  };
  for (int j = 0; j <= 11; ++j) add(j * d, mid - e + (j % 2 == 0 ? a : -a));
  // Walking back keeps the outline one ring that does not cross itself. With d = 10, a = 4, mid =
  // 50, e = 6 the first edge starts (0, 48), (10, 40) and this one ends (10, 52), (0, 60).
  for (int j = 11; j >= 0; --j) add(j * d, mid + e + (j % 2 == 0 ? a : -a));
  return coords;
}

// RevealThroughRegion releases the region it is given. A style without a case below yields a null
// region, which selects no clip, so the whole picture would be copied.
void Reveal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress,
            int Style) {
  RevealThroughRegion(Display, Image, W, H,
                      PolygonRevealClip(Style, W, H, X, Y, Progress).CreateRegion(W, H));
}

}  // namespace

TPolygonClip PolygonRevealClip(int Style, int W, int H, int X, int Y, int Progress) {
  int cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  int gx = (W - X) / 2, gy = (H - Y) / 2;
  TPolygonClip clip;
  auto& p = clip.Polygons;
  switch (Style) {
    case 154:
      // The tip runs to 2 X because the wedge narrows on its way: at X = W, Y = H it is still H /
      // 2 to each side of cy at the right border, just reaching the corners.
      p = {{0, cy - Y, 2 * X, cy, 0, cy + Y}};
      break;
    case 155:
      p = {{W, cy - Y, W - 2 * X, cy, W, cy + Y}};
      break;
    case 156:
      p = {{cx - X, 0, cx, 2 * Y, cx + X, 0}};
      break;
    case 157:
      p = {{cx - X, H, cx, H - 2 * Y, cx + X, H}};
      break;
    case 158:
      p = {{0, cy - Y, X, cy, 0, cy + Y}, {W, cy - Y, W - X, cy, W, cy + Y}};
      break;
    case 159:
      p = {{cx - X, 0, cx, 2 * Y, cx + X, 0}, {cx - X, H, cx, H - 2 * Y, cx + X, H}};
      break;
    case 160:
      p = {{0, cy - hy, hx, cy, 0, cy + hy},
           {W, cy - hy, W - hx, cy, W, cy + hy},
           {cx - hx, 0, cx, hy, cx + hx, 0},
           {cx - hx, H, cx, H - hy, cx + hx, H}};
      break;
    case 161:
      // XOR acts as subtraction here: for X up to W and Y up to H the four triangles lie inside
      // the frame and meet only along their borders. They shrink as X and Y grow, uncovering the
      // picture from the diagonals outwards.
      clip.StartWithFrame = true;
      clip.Mode = RGN_XOR;
      p = {{0, cy - gy, gx, cy, 0, cy + gy},
           {W, cy - gy, W - gx, cy, W, cy + gy},
           {cx - gx, 0, cx, gy, cx + gx, 0},
           {cx - gx, H, cx, H - gy, cx + gx, H}};
      break;
    case 162: {
      int a = H / 10;
      // The extra share of a makes up for the teeth: at Progress 100 and Y = H the half thickness
      // is a + H / 2, so even the inward corners reach the frame's border.
      p = {ZigzagBand(W / 10, a, cy, MulDiv(a, Progress, 100) + Y / 2, true)};
      break;
    }
    case 163: {
      int a = W / 10;
      p = {ZigzagBand(H / 10, a, cx, MulDiv(a, Progress, 100) + X / 2, false)};
      break;
    }
    case 165:
      p = {{cx - X, cy, cx, cy - Y, cx + X, cy, cx, cy + Y}};
      break;
    case 166:
      clip.StartWithFrame = true;
      clip.Mode = RGN_XOR;
      // The diamond's half diagonals are 2 cx - X and 2 cy - Y, so it shrinks to the centre. Its
      // tips outside the frame survive the XOR but show nothing, as only W x H pixels are copied.
      p = {{X - cx, cy, cx, Y - cy, 3 * cx - X, cy, cx, 3 * cy - Y}};
      break;
    case 167:
      clip.Mode = RGN_XOR;
      // Two diamonds with half diagonals cx + hx and cx - hx across leave a ring. With W = 200, X
      // = 100 these are 150 and 50; at X = Y = 0 both coincide and cancel.
      p = {{-hx, cy, cx, -hy, 2 * cx + hx, cy, cx, 2 * cy + hy},
           {hx, cy, cx, hy, 2 * cx - hx, cy, cx, 2 * cy - hy}};
      break;
  }
  return clip;
}

void RevealVFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 154);
}

void RevealVFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 155);
}

void RevealVFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 156);
}

void RevealVFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 157);
}

void BowTieHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 158);
}

void BowTieVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 159);
}

void DiagonalCrossIn(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 160);
}

void DiagonalCrossOut(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 161);
}

void ZigzagHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 162);
}

void ZigzagVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 163);
}

void RevealDiamondOutFromCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 165);
}

void RevealDiamondInToCentre(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 166);
}

void DiagonalBoxOut(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  Reveal(Display, Image, W, H, X, Y, Progress, 167);
}

}  // namespace fadrix
