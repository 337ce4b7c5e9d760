#include "effects/Compose.h"

namespace fadrix {

void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int Style,
                        int Progress) {
  const int W = Image.Width(), H = Image.Height();
  HDC dc = Display.Canvas().Handle();
  BitBlt(dc, 0, 0, W, H, OldPic.Canvas().Handle(), 0, 0, SRCCOPY);
  if (Progress >= 100) {
    BitBlt(dc, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
    return;
  }
  if (Progress <= 0 || Style < 1 || Style > EffectCount) return;
  SetStretchBltMode(dc, COLORONCOLOR);
  TPoint e = EffectExtents(W, H, Progress);
  EffectTable[Style].Proc(Display, Image, W, H, e.x, e.y, Progress);
}

}  // namespace fadrix
