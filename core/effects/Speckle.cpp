#include "effects/Speckle.h"

#include <algorithm>

#include "effects/RegionReveal.h"

namespace fadrix {

namespace {

struct TFringe {
  int s, t, n, m;
};

// Extent is the side the solid area grows along, Len its depth.
TFringe FringeOf(int Extent, int Len) {
  const int d = Len < Extent ? Extent / 10 : 0;
  const int s = std::max(d / 20, 2);
  return {s, s / 2, d / s, 3 * d / (4 * s)};
}

// Draws a number for every speck, kept or not, so every band takes n draws.
bool KeepSpeck(int i, int m) {
  const int r = Random(i);
  return i <= m ? r <= 1 : r == 0;
}

}  // namespace

void AddSpeckleRects(TComplexRegion& Rgn, int HorzLen, int VertLen, int W, int H, int HorzMode,
                     int VertMode) {
  if (HorzMode != 0) {
    const TFringe f = FringeOf(W, HorzLen);
    for (int y = 0; y < H; y += f.t) {
      if (HorzMode == 1) {
        Rgn.AddRect(W - HorzLen, y, W, y + f.s);
        for (int i = f.n; i >= 1; --i) {
          if (!KeepSpeck(i, f.m)) continue;
          const int a = W - HorzLen - i * f.s;
          Rgn.AddRect(a, y, a + f.s, y + f.s);
        }
      } else {
        Rgn.AddRect(0, y, HorzLen, y + f.s);
        for (int i = f.n; i >= 1; --i) {
          if (!KeepSpeck(i, f.m)) continue;
          const int b = HorzLen + i * f.s;
          Rgn.AddRect(b - f.s, y, b, y + f.s);
        }
      }
    }
  }

  if (VertMode != 0) {
    const TFringe f = FringeOf(H, VertLen);
    for (int x = 0; x < W; x += f.t) {
      if (VertMode == 1) {
        Rgn.AddRect(x, H - VertLen, x + f.s, H);
        for (int i = f.n; i >= 1; --i) {
          if (!KeepSpeck(i, f.m)) continue;
          const int a = H - VertLen - i * f.s;
          Rgn.AddRect(x, a, x + f.s, a + f.s);
        }
      } else {
        Rgn.AddRect(x, 0, x + f.s, VertLen);
        for (int i = f.n; i >= 1; --i) {
          if (!KeepSpeck(i, f.m)) continue;
          const int b = VertLen + i * f.s;
          Rgn.AddRect(x, b - f.s, x + f.s, b);
        }
      }
    }
  }
}

HRGN SpeckleRegion(int HorzLen, int VertLen, int W, int H, int HorzMode, int VertMode) {
  return StripRegion(AddSpeckleRects, HorzLen, VertLen, W, H, HorzMode, VertMode);
}

void SpeckleAppearFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, SpeckleRegion(X, Y, W, H, 1, 0));
}
void SpeckleAppearFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, SpeckleRegion(X, Y, W, H, 2, 0));
}
void SpeckleAppearFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                             int) {
  RevealThroughRegion(Display, Image, W, H, SpeckleRegion(X, Y, W, H, 0, 1));
}
void SpeckleAppearFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int) {
  RevealThroughRegion(Display, Image, W, H, SpeckleRegion(X, Y, W, H, 0, 2));
}

// Reseeded from the picture in every frame, so each cell draws the same number
// throughout one transition and stays on once Progress has passed it; the
// caller's sequence is put back afterwards.
void RandomSquaresAppear(TBitmap& Display, const TBitmap& Image, int W, int H, int, int,
                         int Progress) {
  HRGN rgn;
  {
    TRandSeedSaver saved;
    SetRandSeed(Image.Handle());
    const int side = 2 * (std::min(W, H) / 50 + 1);
    TComplexRegion cells;
    for (int x = 0; x < W; x += side)
      for (int y = 0; y < H; y += side)
        if (Random(100) < Progress) cells.AddRect(x, y, x + side, y + side);
    rgn = cells.CreateRegion();
  }
  if (!rgn) return;  // no cell on yet: an unclipped copy would show the whole picture
  RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

}  // namespace fadrix
