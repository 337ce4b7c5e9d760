// Placement of the frame in the client area and the background around it.
#include <algorithm>

#include "control/Fadrix.h"

namespace fadrix {

// Fits a w x h picture into the client area less the frame. With Proportional, the side that runs
// out of room first sets the scale: 400 x 100 in a 200 x 100 area has ratios 0.5 and 1, so the
// width becomes 200 and the height 100 * 200 / 400 = 50; centred without a frame, it starts at (0,
// 25).
TRect TCustomFadrix::PlaceRect(int w, int h) const {
  const int fw = FFrameWidth;
  // A frame wider than the client leaves no room: the area inside it is
  // empty rather than negative (which would mirror a stretched picture).
  const int CW = std::max(ClientWidth() - 2 * fw, 0);
  const int CH = std::max(ClientHeight() - 2 * fw, 0);
  // Without Stretch, a proportional picture is only ever shrunk; one that fits keeps its size. The
  // tests for w and h also keep the divisions below from dividing by zero.
  if (FProportional && w > 0 && h > 0 && (FStretch || w > CW || h > CH)) {
    if (double(CH) / h > double(CW) / w) {
      h = MulDiv(h, CW, w);
      w = CW;
    } else {
      w = MulDiv(w, CH, h);
      h = CH;
    }
  } else if (FStretch) {
    w = CW;
    h = CH;
  }
  // A picture larger than the area gets a negative offset when centred, so its middle shows: 300
  // wide in 100 starts at -100.
  const int dx = FCenter ? fw + (CW - w) / 2 : fw;
  const int dy = FCenter ? fw + (CH - h) / 2 : fw;
  return Bounds(dx, dy, w, h);
}

void TCustomFadrix::UpdateDisplayRect() {
  // CaptureBackground locks FFrameLock again from inside this scope, so the lock has to be
  // re-entrant.
  std::lock_guard frame(FFrameLock);
  // A whole screen composed at the client's size is shown as it is.
  if (FMediaIsScreen) {
    FDisplayRect = FPicRect;
    return;
  }
  FDisplayRect = PlaceRect(FPicRect.Width(), FPicRect.Height());
  // The piece of background behind the picture depends on where the picture lies, so it is taken
  // again after each move.
  if (FOldFromBackground && FOldPic) CaptureBackground();
}

// Paints the background behind the display rectangle into a temporary bitmap of that size, then
// stretches it over FPicRect in OldPic, whose scale may differ from the display's.
void TCustomFadrix::CaptureBackground() {
  std::lock_guard frame(FFrameLock);
  if (!FOldPic) return;
  // Nothing lies behind an empty display rectangle; OldPic keeps its pixels.
  if (!FDisplayRect.IsEmpty()) {
    TBitmap back(FDisplayRect.Width(), FDisplayRect.Height());
    HDC dc = back.Canvas().Handle();
    // Client coordinates fall onto the bitmap, so tiles line up with those
    // painted around the picture.
    SetViewportOrgEx(dc, -FDisplayRect.Left, -FDisplayRect.Top, nullptr);
    PaintBackground(back.Canvas(), FWindow.ClientRect());
    SetViewportOrgEx(dc, 0, 0, nullptr);
    TCanvasLock lock(FOldPic->Canvas());
    FOldPic->Canvas().StretchDraw(FPicRect, back);
  }
  // Comes after OldPic has been refilled, so a frame composed here follows the new background.
  if (FBusy.load() && FManual.load() && !FStopping.load()) ComposeFrame();
}

namespace {

void FillSolid(TCanvas& canvas, const TRect& rect, TColor color) {
  canvas.Brush.Color = color;
  canvas.Brush.Style = bsSolid;
  canvas.FillRect(rect);
}

}  // namespace

void TCustomFadrix::PaintBackground(TCanvas& Canvas, const TRect& Rect) {
  HDC dc = Canvas.Handle();
  if (!RectVisible(dc, Rect)) return;
  TChangeDetach detach(*FBgPicture);
  const TGraphic* g = FBgPicture->Graphic();
  // A missing or empty graphic falls back to the plain colour, so the other cases can use g
  // without a null test.
  const TBackgroundMode mode = g && !g->Empty() ? FBgMode : bmNone;
  switch (mode) {
    case bmTiled:
      TileDraw(Canvas, Rect, *g);
      break;
    case bmStretched:
      Canvas.StretchDraw(Rect, *g);
      break;
    case bmCentered: {
      // Canvas coordinates: every caller passes the client rectangle.
      const int l = (Rect.Width() - g->Width()) / 2;
      const int t = (Rect.Height() - g->Height()) / 2;
      const TRect r = Bounds(l, t, g->Width(), g->Height());
      Canvas.Draw(l, t, *g);
      TDCStateSaver saver(dc);
      // The picture is drawn first and then cut out of the clip, so the fill colours just the
      // margin around it. The saver puts the clip back at the end of the case.
      ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
      FillSolid(Canvas, Rect, Color());
      break;
    }
    case bmNone:
      FillSolid(Canvas, Rect, Color());
      break;
  }
}

void TileDraw(TCanvas& Canvas, const TRect& Rect, const TGraphic& Graphic) {
  const int gw = Graphic.Width(), gh = Graphic.Height();
  // A zero size would divide by zero below and keep the loops from advancing.
  if (gw <= 0 || gh <= 0) return;
  HDC dc = Canvas.Handle();
  TDCStateSaver saver(dc);
  IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  TRect c;
  if (GetClipBox(dc, &c) == NULLREGION) return;
  // Starts at the last tile edge at or before the clip box, counted from Rect.Left: with Rect.Left
  // 0, tiles 50 wide and a clip from 130, x0 is 130 - 30 = 100. The grid therefore stays put
  // however small the repainted part is.
  const int x0 = c.Left - (c.Left - Rect.Left) % gw;
  const int y0 = c.Top - (c.Top - Rect.Top) % gh;
  for (int y = y0; y < c.Bottom; y += gh) {
    for (int x = x0; x < c.Right; x += gw) {
      const TRect tile = Bounds(x, y, gw, gh);
      if (RectVisible(dc, tile)) Canvas.StretchDraw(tile, Graphic);
    }
  }
}

void TCustomFadrix::LayoutChanged() {
  if (RestartAtDisplaySize()) return;
  UpdateDisplayRect();
  if (!FMedia->Empty()) FWindow.Invalidate();
}

void TCustomFadrix::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  LayoutChanged();
}

void TCustomFadrix::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  LayoutChanged();
}

void TCustomFadrix::SetProportional(bool Value) {
  if (Value == FProportional) return;
  FProportional = Value;
  LayoutChanged();
}

void TCustomFadrix::SetFrameWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FFrameWidth) return;
  FFrameWidth = Value;
  // Done before LayoutChanged, so that the picture is placed in the client size that results.
  if (AutoSize()) FWindow.AdjustSize();
  if (!FMedia->Empty()) LayoutChanged();
}

void TCustomFadrix::SetFrameColor(TColor Value) {
  if (Value == FFrameColor) return;
  FFrameColor = Value;
  if (FFrameWidth != 0 && RestartAtDisplaySize()) return;
  if (FFrameWidth != 0 && !FMedia->Empty()) FWindow.Invalidate();
}

void TCustomFadrix::SetBgMode(TBackgroundMode Value) {
  if (Value == FBgMode) return;
  FBgMode = Value;
  // Without a graphic every mode paints the plain colour, so the switch changes nothing visible.
  if (!FBgPicture->Graphic() || RestartAtDisplaySize()) return;
  if (FOldFromBackground && FOldPic) CaptureBackground();
  FWindow.Invalidate();
}

void TCustomFadrix::BgPictureChanged() {
  // There is no test for a missing graphic here: removing the picture also changes the background
  // and needs the repaint.
  if (FBgMode == bmNone || RestartAtDisplaySize()) return;
  if (FOldFromBackground && FOldPic) CaptureBackground();
  FWindow.Invalidate();
}

}  // namespace fadrix
