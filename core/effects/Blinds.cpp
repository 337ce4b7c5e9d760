/*
 * Turns a progress percentage into a shape made of many slats, bars, squares, circles or diamonds,
 * and shows the new picture through it. For the rectangle styles, RevealRects lets BlindRects
 * collect rectangles in a TComplexRegion, makes one region of them and passes it to
 * RevealThroughRegion. The circular and diamond shreds build one cell's shape and hand it to
 * GridRegion with the grid instead. ShredCircles and DiamondShredClip draw nothing: they list the
 * same shapes for callers, so their size formulas have to stay in step with the drawing functions.
 */
#include "effects/Blinds.h"

#include <algorithm>

#include "effects/RegionReveal.h"

namespace fadrix {

namespace {

// Slats of period 2s, each open by a either side of its centre line.
void AddEvenSlats(TComplexRegion& rgn, int length, int across, int progress, bool vertical) {
  // The + 1 keeps s above zero for pictures under 40 pixels, without which the loop would never
  // end. For length 760, s is 20; at 50 percent a is 10 and the slats are 10..30, 50..70 and so
  // on. At 100 percent a equals s and neighbouring slats meet.
  int s = length / 40 + 1, a = MulDiv(s, progress, 100);
  // The test is on the start of the period, not its centre, so a period that is cut off by the far
  // edge still gets its slat.
  for (int k = 0; 2 * k * s < length; ++k) {
    int c = (2 * k + 1) * s;
    if (vertical)
      rgn.AddRect(c - a, 0, c + a, across);
    else
      rgn.AddRect(0, c - a, across, c + a);
  }
}

// Names both the edge a slat grows from and the picture edge the periods are counted from.
enum class TSide { Left, Right, Top, Bottom };

// Slats of period p (X or Y itself), each open by Progress percent from its
// edge on `side`. The caller has made sure p > 0.
void AddUnevenSlats(TComplexRegion& rgn, int W, int H, int p, int progress, TSide side) {
  // With W = 100, p = 30 and 50 percent, a is 15: Left gives 0..15, 30..45, 60..75, 90..105, while
  // Right counts back from the far edge and gives 85..100, 55..70, 25..40, -5..10.
  int a = MulDiv(p, progress, 100);
  switch (side) {
    case TSide::Left:
      for (int k = 0; k * p < W; ++k) rgn.AddRect(k * p, 0, k * p + a, H);
      break;
    case TSide::Right:
      for (int k = 0; W - k * p > 0; ++k) rgn.AddRect(W - k * p - a, 0, W - k * p, H);
      break;
    case TSide::Top:
      for (int k = 0; k * p < H; ++k) rgn.AddRect(0, k * p, W, k * p + a);
      break;
    case TSide::Bottom:
      for (int k = 0; H - k * p > 0; ++k) rgn.AddRect(0, H - k * p - a, W, H - k * p);
      break;
  }
}

// Bars 2b thick centred every 3t from -t, across the whole of `across`.
void AddBars(TComplexRegion& rgn, int length, int across, int t, int progress, bool horizontal) {
  // At 100 percent b equals t, so the bars cover t..3t, 4t..6t and so on. A third of the length
  // stays open between them, which is left to the uneven slats added after the bars.
  int b = MulDiv(t, progress, 100);
  for (int c = -t; c < length; c += 3 * t) {
    if (horizontal)
      rgn.AddRect(0, c - b, across, c + b);
    else
      rgn.AddRect(c - b, 0, c + b, across);
  }
}

// Half the cell side of the shred grids.
int ShredCell(int W, int H) { return std::min(W, H) / 10 + 1; }

// The shred grid: cells of side 2s, centres ((2i + 1) s, (2j + 1) s) column
// by column, top to bottom.
TGrid ShredGrid(int W, int H) {
  // For 400 x 300, s is 31 and the cells are 62 wide, which gives 7 columns and 5 rows; the last
  // ones reach past the picture so that no edge is left out.
  int s = ShredCell(W, H);
  TGrid g{s, s, 2 * s, 2 * s, 0, 0};
  for (int i = 0; 2 * i * s < W; ++i) ++g.NX;
  for (int j = 0; 2 * j * s < H; ++j) ++g.NY;
  return g;
}

// Corners run left, top, right, bottom as flat x, y pairs, the layout PolygonRegion reads.
std::vector<int> ShredDiamond(int cx, int cy, int d) { return {cx - d, cy, cx, cy - d, cx + d, cy, cx, cy + d}; }

void RevealRects(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress,
                 int Style) {
  HRGN rgn;
  {
    // The inner scope frees the rectangle buffer before the picture is drawn; only the finished
    // region outlives it.
    TComplexRegion acc;
    if (!BlindRects(acc, Style, W, H, X, Y, Progress)) return;
    rgn = acc.CreateRegion();
  }
  if (rgn) RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

}  // namespace

bool BlindRects(TComplexRegion& Rgn, int Style, int W, int H, int X, int Y, int Progress) {
  switch (Style) {
    case 137:
      AddEvenSlats(Rgn, W, H, Progress, true);
      return true;
    case 138:
      AddEvenSlats(Rgn, H, W, Progress, false);
      return true;
    case 139:
    case 140:
      // A zero period would keep k * p at 0 and the slat loops would never end.
      if (X == 0) return false;
      AddUnevenSlats(Rgn, W, H, X, Progress, Style == 139 ? TSide::Left : TSide::Right);
      return true;
    case 141:
    case 142:
      if (Y == 0) return false;
      AddUnevenSlats(Rgn, W, H, Y, Progress, Style == 141 ? TSide::Top : TSide::Bottom);
      return true;
    case 143: {
      // At 100 percent a is half the cell side, so the squares touch and fill the grid.
      int a = MulDiv(ShredCell(W, H), Progress, 100);
      ShredGrid(W, H).ForEachCentre([&](int cx, int cy) { Rgn.AddRect(cx - a, cy - a, cx + a, cy + a); });
      return true;
    }
    case 146:
    case 147: {
      int t = H / 20;
      // Both periods are tested before anything is added, which keeps the promise that false means
      // an untouched Rgn. t is 0 for heights below 20, and AddBars would then step by 0 forever.
      if (X == 0 || t == 0) return false;
      AddBars(Rgn, H, W, t, Progress, true);
      AddUnevenSlats(Rgn, W, H, X, Progress, Style == 146 ? TSide::Left : TSide::Right);
      return true;
    }
    case 148:
    case 149: {
      int t = W / 20;
      if (t == 0 || Y == 0) return false;
      AddBars(Rgn, W, H, t, Progress, false);
      AddUnevenSlats(Rgn, W, H, Y, Progress, Style == 148 ? TSide::Top : TSide::Bottom);
      return true;
    }
  }
  return false;
}

std::vector<TRect> ShredCircles(int W, int H, int Progress) {
  std::vector<TRect> boxes;
  // The radius ends at 1.5 s because a cell's corner lies about 1.41 s from its centre; stopping
  // at s would leave the corners uncovered. With s = 20 the final radius is 30 and the corner is
  // 28.3 away.
  int r = MulDiv(3 * ShredCell(W, H), Progress, 200);
  ShredGrid(W, H).ForEachCentre([&](int cx, int cy) { boxes.push_back({cx - r, cy - r, cx + r, cy + r}); });
  return boxes;
}

TPolygonClip DiamondShredClip(int W, int H, int Progress) {
  TPolygonClip clip;
  // d ends at 2s, where the diamond's sides pass through the cell's corners. With s = 20, at 50
  // percent d is 20 and the tips touch those of the neighbours; at 100 percent it is 40 and the
  // cell is covered.
  int d = MulDiv(ShredCell(W, H), Progress, 50);
  ShredGrid(W, H).ForEachCentre([&](int cx, int cy) { clip.Polygons.push_back(ShredDiamond(cx, cy, d)); });
  return clip;
}

void BlindVertically(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 137);
}

void BlindHorizontally(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 138);
}

void UnevenBlindFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 139);
}

void UnevenBlindFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 140);
}

void UnevenBlindFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 141);
}

void UnevenBlindFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 142);
}

void RectangularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 143);
}

void RectanglesAppearFromLeftAndDisappearToRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 146);
}

void RectanglesAppearFromRightAndDisappearToLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 147);
}

void RectanglesAppearFromUpAndDisappearToBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 148);
}

void RectanglesAppearFromBottomAndDisappearToUp(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRects(Display, Image, W, H, X, Y, Progress, 149);
}

void CircularShred(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  TGrid grid = ShredGrid(W, H);
  int r = MulDiv(3 * ShredCell(W, H), Progress, 200);
  // Only the first cell's circle is built here; the grid carries the spacing and the counts for
  // the rest.
  HRGN rgn = GridRegion(CreateEllipticRgn(grid.X0 - r, grid.Y0 - r, grid.X0 + r, grid.Y0 + r), grid);
  if (rgn) RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

void DiamondShred(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  TGrid grid = ShredGrid(W, H);
  int d = MulDiv(ShredCell(W, H), Progress, 50);
  HRGN rgn = GridRegion(PolygonRegion(ShredDiamond(grid.X0, grid.Y0, d)), grid);
  if (rgn) RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

}  // namespace fadrix
