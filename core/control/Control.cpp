// Construction, events, style names, window messages and painting.
#include <cctype>

#include "control/Fadrix.h"

namespace fadrix {

// The fields are filled before SetClient hands this object to the window, so a message that
// arrives from then on finds a media bitmap and valid settings. Both picture callbacks capture
// this.
TCustomFadrix::TCustomFadrix(TWindow& Window) : FWindow(Window) {
  FMedia = std::make_unique<TBitmap>();
  FPicture = std::make_unique<TPicture>();
  FPicture->OnChange = [this](TPicture&) { PictureChanged(); };
  FBgPicture = std::make_unique<TPicture>();
  FBgPicture->OnChange = [this](TPicture&) { BgPictureChanged(); };
  FBgMode = bmTiled;
  FStep = 4;
  FDelay = 40;
  FStyle = 51;
  FThreaded = true;
  FOverDraw = true;
  FFrameColor = clActiveBorder;
  FWindow.SetClient(this);
  FWindow.SetBounds(100, 100);
}

void TCustomFadrix::Shutdown() {
  // The flags go first: frames still being composed then raise their events directly instead of
  // through virtual methods, and Execute refuses to start. Stop returns at once when no transition
  // is busy, which is why StopTimer is called separately. Running all this a second time does no
  // harm.
  FHooksLive = false;
  FDestroying = true;
  Stop();
  // A callback that ended the transition by itself may still be returning.
  StopTimer();
}

TCustomFadrix::~TCustomFadrix() {
  // Done already by the sealed destructor, unless the constructor failed.
  Shutdown();
  // Comes after Shutdown, because ending a transition still works through the window.
  FWindow.SetClient(nullptr);
}

bool TCustomFadrix::Empty() const {
  const TGraphic* g = FPicture->Graphic();
  return !g || g->Empty();
}

void TCustomFadrix::PictureChanged() {
  if (Destroying()) return;
  // The size is adjusted before the event, so an OnChange handler runs after the control has been
  // fitted to the new picture.
  if (FPicture->Graphic() && AutoSize()) FWindow.AdjustSize();
  DoChange();
}

// ---------------------------------------------------------------- events

void TCustomFadrix::DoChange() {
  if (OnChange) OnChange(*this);
}
void TCustomFadrix::DoProgress() {
  if (OnProgress) OnProgress(*this);
}
void TCustomFadrix::DoCustomDraw(TBitmap& Picture, TBitmap& Screen) {
  if (OnCustomDraw) OnCustomDraw(*this, Picture, Screen);
}
void TCustomFadrix::DoBeforeNewFrame(TBitmap& Picture, TBitmap& Screen) {
  if (OnBeforeNewFrame) OnBeforeNewFrame(*this, Picture, Screen);
}
void TCustomFadrix::DoAfterNewFrame(TBitmap& Picture, TBitmap& Screen) {
  if (OnAfterNewFrame) OnAfterNewFrame(*this, Picture, Screen);
}
void TCustomFadrix::DoComplete() {
  if (OnComplete) OnComplete(*this);
}
void TCustomFadrix::DoStart(TBitmap& Picture, TBitmap& Screen) {
  if (OnStart) OnStart(*this, Picture, Screen);
}
void TCustomFadrix::DoStop() {
  if (OnStop) OnStop(*this);
}
void TCustomFadrix::DoError(std::exception_ptr Error) {
  if (OnError) {
    OnError(*this, Error);
  } else {
    // Without a handler the exception goes on to the caller; for errors of the timer thread that
    // is the TM_ERROR message, not the timer callback.
    std::rethrow_exception(Error);
  }
}

// ---------------------------------------------------------------- style names

namespace {

// Letter case ignored for ASCII; other bytes compare as they are.
bool SameText(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  // Both texts must end together: "Fade" against "Fade in" leaves the loop at i = 4 with b[4] a
  // space, so they differ.
  return i == a.size() && !b[i];
}

}  // namespace

std::string TCustomFadrix::StyleName() const {
  // Read once, so that the test for 0 and the table index agree even if the style changes in
  // between.
  const TShowStyle style = FStyle.load();
  return style == 0 ? "Custom" : EffectTable[style].Name;
}

void TCustomFadrix::SetStyleName(const std::string& Value) {
  if (SameText(Value, "Custom")) {
    SetStyle(0);
    return;
  }
  // A name that matches nothing leaves the style as it was, without an error.
  for (int style = 1; style <= EffectCount; ++style) {
    if (SameText(Value, EffectTable[style].Name)) {
      SetStyle(style);
      return;
    }
  }
}

int TCustomFadrix::GetStyleNames(std::vector<std::string>& Strings) const {
  // Names are appended to what the list already holds, and the result is the number added, not the
  // list's size. Style 0 is left out, so in a list that was empty, index 0 is style 1.
  Strings.reserve(Strings.size() + EffectCount);
  for (int style = 1; style <= EffectCount; ++style) Strings.emplace_back(EffectTable[style].Name);
  return EffectCount;
}

// ---------------------------------------------------------------- window

void TCustomFadrix::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      HandlePaint(Message);
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased; painting fills the area around the picture itself.
      Message.Result = 1;
      break;
    case WM_SIZE: {
      // While a transition is composed at display size, FPicRect is the client size, so a message
      // that repeats the same size does not restart it. When RestartAtDisplaySize returns true it
      // has already dealt with placement and repainting.
      const bool resized = ClientWidth() != FPicRect.Width() || ClientHeight() != FPicRect.Height();
      if (!resized || !RestartAtDisplaySize()) {
        UpdateDisplayRect();
        if (!FMedia->Empty()) FWindow.Invalidate();
      }
      if (OnResize) OnResize(*this);
      break;
    }
    case WM_DESTROY:
      Stop();
      break;
    case CM_MOUSEENTER:
      if (OnMouseEnter) OnMouseEnter(*this);
      break;
    case CM_MOUSELEAVE:
      if (OnMouseLeave) OnMouseLeave(*this);
      break;
    case WM_LBUTTONUP:
      if (OnClick) OnClick(*this);
      break;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick(*this);
      break;
    case TM_COMPLETE:
      // Only the timer still allowed to end this transition; a late message
      // of a stopped or earlier one is dropped.
      if (FBusy.load() && Message.LParam != 0 && UINT(Message.LParam) == FCompletingTimer.load())
        Finish();
      break;
    case TM_PROGRESS:
      // The number in the message is that of the transition that posted it: one posted during
      // transition 3 is dropped once 4 is running.
      if (FBusy.load() && std::uint32_t(Message.LParam) == FTransition.load()) DoProgress();
      break;
    case TM_ERROR:
      HandleTimerErrors(Message.LParam);
      break;
    default:
      break;
  }
}

namespace {

bool Inside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

// Ends a BeginPaint on every path.
class TPaintScope {
 public:
  // A device context given with the message belongs to the sender: its clip box stands in for the
  // paint rectangle, and the destructor must not end a paint that was never begun.
  TPaintScope(TWindow& window, HDC given) : FWindow(window) {
    if (given) {
      FPS.DC = given;
      GetClipBox(given, &FPS.rcPaint);
    } else {
      FWindow.BeginPaint(FPS);
      FBegun = true;
    }
  }
  ~TPaintScope() {
    if (FBegun) FWindow.EndPaint(FPS);
  }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  HDC DC() const { return FPS.DC; }
  const TRect& PaintRect() const { return FPS.rcPaint; }

 private:
  TWindow& FWindow;
  TPaintStruct FPS;
  bool FBegun = false;
};

}  // namespace

void TCustomFadrix::HandlePaint(TMessage& Message) {
  // Keeps the timer thread from composing into FMedia while it is painted. DrawContent takes the
  // same lock again on this thread, so it has to be recursive. The paint scope is declared after
  // it and so ends before the lock is released.
  std::lock_guard frame(FFrameLock);
  TPaintScope paint(FWindow, reinterpret_cast<HDC>(Message.WParam));
  // When the area to paint lies within the picture, neither border nor background is needed and
  // the bitmap alone will do.
  if (!FMedia->Empty() && Inside(paint.PaintRect(), FDisplayRect)) {
    PaintMedia(paint.DC());
    // All of a frame of this transition shown 1:1: the host may hold it.
    const TRegion* clip = paint.DC()->ClipRegion();
    TRegion unpainted(FDisplayRect);
    if (clip) unpainted.Combine(*clip, RGN_DIFF);
    if (FLastChange && unpainted.IsEmpty() && FPicRect.Width() == FDisplayRect.Width() &&
        FPicRect.Height() == FDisplayRect.Height()) {
      FWindow.FramePainted(*FMedia, FPicRect, FDisplayRect);
      // An empty region means nothing has changed since this paint, and ComposeFrame adds to it; a
      // reset one would mean the change is unknown.
      FFrameChanged = TRegion();
    }
  } else {
    TCanvas canvas(paint.DC());
    Paint(canvas);
  }
  Message.Result = 0;
}

void TCustomFadrix::Paint(TCanvas& Canvas) { DrawContent(Canvas); }

void TCustomFadrix::DrawContent(TCanvas& Canvas) {
  std::lock_guard frame(FFrameLock);
  // A screen-size frame already has the border composed into it, so it must not be drawn again.
  DrawScreen(Canvas, FMedia->Empty() ? nullptr : FMedia.get(), FDisplayRect, FPicRect, !FMediaIsScreen);
}

void TCustomFadrix::DrawScreen(TCanvas& Canvas, const TBitmap* Shown, const TRect& Display,
                               const TRect& Source, bool Framed) {
  HDC dc = Canvas.Handle();
  const TRect client = FWindow.ClientRect();
  if (!Shown) {
    PaintBackground(Canvas, client);
    return;
  }
  if (RectVisible(dc, Display)) StretchOnto(dc, *Shown, Source, Display);
  TRect r = Display;
  if (Framed && FFrameWidth != 0) {
    // The border lies outside the picture: with a width of 3, a display of {10, 10, 110, 90} grows
    // to {7, 7, 113, 93}, and the inside-frame pen fills just that ring. The clear brush leaves
    // the picture untouched.
    r = InflateRect(r, FFrameWidth, FFrameWidth);
    if (RectVisible(dc, r)) {
      Canvas.Pen.Mode = pmCopy;
      Canvas.Pen.Color = FFrameColor;
      Canvas.Pen.Width = FFrameWidth;
      Canvas.Pen.Style = psInsideFrame;
      Canvas.Brush.Style = bsClear;
      Canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    }
  }
  // The background is painted only around picture and border, so no pixel of theirs is covered.
  // The saver takes the exclusion off the caller's device context again.
  TDCStateSaver saver(dc);
  ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  PaintBackground(Canvas, client);
}

bool TCustomFadrix::CanAutoSize(int& NewWidth, int& NewHeight) {
  const TAlign align = Align();
  if (FPicture->Graphic() && align != alClient) {
    // A side that the alignment dictates is left alone. Otherwise a picture 400 wide with a border
    // of 3, in a window 4 wider than its client area, gives 400 + 6 + 4 = 410.
    if (align != alTop && align != alBottom)
      NewWidth = FPicture->Width() + 2 * FFrameWidth + (Width() - ClientWidth());
    if (align != alLeft && align != alRight)
      NewHeight = FPicture->Height() + 2 * FFrameWidth + (Height() - ClientHeight());
  }
  return true;
}

void TCustomFadrix::Clear() {
  if (FBusy.load() || FMedia->Empty()) return;
  {
    std::lock_guard frame(FFrameLock);
    // The host may still hold the frame, so it is released before the bitmap loses its pixels.
    ReleaseFrame();
    FMedia->SetSize(0, 0);
    FDisplayRect = {};
    FPicRect = {};
    FMediaIsScreen = false;
  }
  FWindow.Invalidate();
}

}  // namespace fadrix
