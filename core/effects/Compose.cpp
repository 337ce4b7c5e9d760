#include "effects/Compose.h"

namespace fadrix {

void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style,
                        int Progress, TFrameHooks* Hooks) {
  const int W = Image.Width(), H = Image.Height();
  TCanvasLock imageLock(Image.Canvas());
  TCanvasLock displayLock(Display.Canvas());
  HDC dc = Display.Canvas().Handle();
  {
    TCanvasLock oldLock(OldPic.Canvas());
    BitBlt(dc, 0, 0, W, H, OldPic.Canvas().Handle(), 0, 0, SRCCOPY);
  }
  if (Hooks) Hooks->BeforeNewFrame(Image, Display);
  if (Progress >= 100) {
    BitBlt(dc, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
  } else if (Progress > 0) {
    if (Style == 0) {
      if (Hooks) Hooks->CustomDraw(Image, Display);
    } else if (Style > 0 && Style <= EffectCount) {
      SetStretchBltMode(dc, COLORONCOLOR);
      const TPoint e = EffectExtents(W, H, Progress);
      EffectTable[Style].Proc(Display, Image, W, H, e.x, e.y, Progress);
    }
  }
  if (Hooks) Hooks->AfterNewFrame(Image, Display);
}

}  // namespace fadrix
