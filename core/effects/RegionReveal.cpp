#include "effects/RegionReveal.h"

namespace fadrix {

void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn) {
  HDC d = Display.Canvas().Handle();
  TClipGuard guard(d);
  SelectClipRgn(d, Rgn);
  BitBlt(d, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
}

HRGN StripRegion(TStripRects Add, int HorzLen, int VertLen, int W, int H, int HorzMode,
                 int VertMode) {
  TComplexRegion rgn;
  Add(rgn, HorzLen, VertLen, W, H, HorzMode, VertMode);
  return rgn.CreateRegion();
}

}  // namespace fadrix
