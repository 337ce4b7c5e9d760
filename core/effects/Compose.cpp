#include "effects/Compose.h"

#include "effects/FadePivot.h"
#include "effects/HorzTransfer.h"
#include "effects/PushSqueeze.h"
#include "effects/VertTransfer.h"

namespace fadrix {

TFrameProc EffectFrameProc(int Style) {
  switch (Style) {
    case 7: return &ExpandInFromRightFrame;
    case 8: return &ExpandInFromLeftFrame;
    case 9: return &ExpandInToMiddleFrame;
    case 13: return &ExpandInFromSidesFrame;
    case 16: return &BuildUpFromRightFrame;
    case 17: return &BuildUpFromLeftFrame;
    case 24: return &ExpandInFromBottomFrame;
    case 25: return &ExpandInFromTopFrame;
    case 26: return &ExpandInToMiddleHorizontalFrame;
    case 30: return &ExpandInFromTopAndBottomFrame;
    case 33: return &BuildUpFromBottomFrame;
    case 34: return &BuildUpFromTopFrame;
    case 120: return &PivotFromTopLeftFrame;
    case 121: return &PivotFromBottomLeftFrame;
    case 122: return &PivotFromTopRightFrame;
    case 123: return &PivotFromBottomRightFrame;
    case 129: return &PushRightFrame;
    case 130: return &PushLeftFrame;
    case 131: return &PushAndSqueezeRightFrame;
    case 132: return &PushAndSqueezeLeftFrame;
    case 133: return &PushDownFrame;
    case 134: return &PushUpFrame;
    case 135: return &PushAndSqueezeDownFrame;
    case 136: return &PushAndSqueezeUpFrame;
    case 173: return &SlideOutFromRightFrame;
    case 174: return &SlideOutFromLeftFrame;
    case 175: return &SlideOutFromBottomFrame;
    case 176: return &SlideOutFromTopFrame;
    default: return nullptr;
  }
}

void ComposeEffectFrame(TBitmap& Display, const TBitmap& OldPic, TBitmap& Image, int Style,
                        int Progress, TFrameHooks* Hooks) {
  const int W = Image.Width(), H = Image.Height();
  TCanvasLock imageLock(Image.Canvas());
  TCanvasLock displayLock(Display.Canvas());
  HDC dc = Display.Canvas().Handle();
  const bool effect = Progress > 0 && Progress < 100 && Style > 0 && Style <= EffectCount;
  const TFrameProc frame = effect && (!Hooks || !Hooks->DrawsBeforeNewFrame()) ? EffectFrameProc(Style) : nullptr;
  if (frame && Display.Width() == W && Display.Height() == H && OldPic.Width() == W && OldPic.Height() == H) {
    // Nothing looks at the old screen in between: each pixel is written once.
    TCanvasLock oldLock(OldPic.Canvas());
    SetStretchBltMode(dc, COLORONCOLOR);
    const TPoint e = EffectExtents(W, H, Progress);
    frame(Display, OldPic, Image, W, H, e.x, e.y, Progress);
    Display.Canvas().Handle()->MarkDirty({0, 0, W, H});
    if (Hooks) Hooks->AfterNewFrame(Image, Display);
    return;
  }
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
    } else if (effect) {
      SetStretchBltMode(dc, COLORONCOLOR);
      const TPoint e = EffectExtents(W, H, Progress);
      EffectTable[Style].Proc(Display, Image, W, H, e.x, e.y, Progress);
    }
  }
  if (Hooks) Hooks->AfterNewFrame(Image, Display);
}

}  // namespace fadrix
