// The transition engine: Execute, the frame loop and its timing, the timer
// thread's side, Finish and Stop.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <typeinfo>

#include "control/Fadrix.h"
#include "effects/Compose.h"

namespace fadrix {

namespace {

// Progress from signed arithmetic, clamped to the end values.
std::uint8_t NextProgress(int p, int s, bool reverse) {
  if (reverse) return std::uint8_t(s < p ? p - s : 0);
  return std::uint8_t(p < 100 - s ? p + s : 100);
}

// The control whose timer callback runs on this thread, if any.
thread_local const TCustomFadrix* GCallbackOf = nullptr;

class TCallbackScope {
 public:
  explicit TCallbackScope(const TCustomFadrix* control) : FSaved(GCallbackOf) { GCallbackOf = control; }
  ~TCallbackScope() { GCallbackOf = FSaved; }
  TCallbackScope(const TCallbackScope&) = delete;
  TCallbackScope& operator=(const TCallbackScope&) = delete;

 private:
  const TCustomFadrix* FSaved;
};

}  // namespace

void TCustomFadrix::Execute() {
  // Nothing starts once the sealed destructor has ended the engine.
  if (!FPicture->Graphic() || FBusy.load() || FDestroying) return;
  FBusy = true;
  ++FTransition;
  FCompletingTimer = 0;
  try {
    FWindow.HandleNeeded();
    Prepare();
    if (!FManual.load() && !FStopping.load()) Animate();
  } catch (...) {
    StopTimer();
    DiscardWorkingBitmaps();
    FBusy = false;
    throw;
  }
}

void TCustomFadrix::DiscardWorkingBitmaps() {
  std::lock_guard lock(FFrameLock);
  FPic.reset();
  FOldPic.reset();
  if (!FNative) return;
  ReleaseFrame();
  // A screen-size transition that shows the new picture whole ends as any
  // other: the picture at its own size, placed by painting, so that a later
  // resize places it anew. Painting it gives the same pixels.
  if (FNewPictureShown) {
    FMedia.swap(FNative);
    // What the host asked of Media holds for the bitmap that is Media now.
    FMedia->SetShareable(FNative->Shareable());
    FPicRect = {0, 0, FMedia->Width(), FMedia->Height()};
    FMediaIsScreen = false;
    UpdateDisplayRect();
    FWindow.Invalidate();
  }
  FNative.reset();
}

std::unique_ptr<TBitmap> TCustomFadrix::NativePicture(TGraphic& Graphic) {
  auto pic = std::make_unique<TBitmap>();
  pic->Canvas().Brush.Color = Color();
  pic->SetSize(Graphic.Width(), Graphic.Height());
  {
    TChangeDetach detach(*FPicture);
    pic->Canvas().Draw(0, 0, Graphic);
  }
  pic->SetPixelFormat(pf32bit);
  return pic;
}

void TCustomFadrix::Prepare() {
  TGraphic& graphic = *FPicture->Graphic();
  const int W = graphic.Width(), H = graphic.Height();
  {
    std::lock_guard lock(FFrameLock);
    ReleaseFrame();
    if (FComposeAtDisplaySize && ClientWidth() > 0 && ClientHeight() > 0) {
      auto native = NativePicture(graphic);
      // The screen as it is now, or the background alone.
      auto oldPic = std::make_unique<TBitmap>(ClientWidth(), ClientHeight());
      if (FOverDraw) {
        DrawContent(oldPic->Canvas());
      } else {
        PaintBackground(oldPic->Canvas(), FWindow.ClientRect());
      }
      FOldFromBackground = false;
      FOldPic = std::move(oldPic);
      FNative = std::move(native);
      ComposeEndsAtDisplaySize();
    } else {
      auto oldPic = std::make_unique<TBitmap>();
      if (FOverDraw && !FMediaIsScreen && !FMedia->Empty() && FMedia->Width() == W &&
          FMedia->Height() == H) {
        FOldFromBackground = false;
        oldPic->Assign(*FMedia);
      } else {
        FOldFromBackground = true;
        oldPic->SetSize(W, H);
      }
      oldPic->SetPixelFormat(pf32bit);
      auto pic = NativePicture(graphic);
      FMediaIsScreen = false;
      FMedia->SetSize(W, H);
      FMedia->SetPixelFormat(pf32bit);
      FOldPic = std::move(oldPic);
      FPic = std::move(pic);
      FPicRect = {0, 0, W, H};
      UpdateDisplayRect();
      FMedia->Assign(*FOldPic);
      FLastChange = TFrameChange{{}, TRegion()};  // Media is the old screen
    }
  }
  FProgress = FReverse.load() ? 100 : 0;
  FWindow.Invalidate();
  const auto pic = FPic, oldPic = FOldPic;
  DoStart(*pic, *oldPic);
}

void TCustomFadrix::ComposeEndsAtDisplaySize() {
  std::lock_guard lock(FFrameLock);
  ReleaseFrame();
  const int CW = ClientWidth(), CH = ClientHeight();
  // The new picture as painting it alone would show it: one stretch for the
  // whole transition.
  auto pic = std::make_unique<TBitmap>(CW, CH);
  DrawScreen(pic->Canvas(), FNative.get(), PlaceRect(FNative->Width(), FNative->Height()),
             {0, 0, FNative->Width(), FNative->Height()}, true);
  FMedia->Assign(*FOldPic);
  FPic = std::move(pic);
  FMediaIsScreen = true;
  FPicRect = {0, 0, CW, CH};
  FDisplayRect = FPicRect;
  FNewPictureShown = false;
  FLastChange = TFrameChange{{}, TRegion()};  // Media is the old screen
}

bool TCustomFadrix::RestartAtDisplaySize() {
  if (!FBusy.load() || !FNative) return false;
  const bool timed = FTimerID.load() != 0 || FCompletingTimer.load() != 0;
  StopTimer();
  {
    std::lock_guard lock(FFrameLock);
    // Nothing shows in an empty client: go on at the size composed.
    if (ClientWidth() > 0 && ClientHeight() > 0) {
      // The screen as it is now: the frame on screen where it stands, the
      // background wherever the client grew.
      auto oldPic = std::make_unique<TBitmap>(ClientWidth(), ClientHeight());
      DrawContent(oldPic->Canvas());
      FOldPic = std::move(oldPic);
      ComposeEndsAtDisplaySize();
      FProgress = FReverse.load() ? 100 : 0;
    }
  }
  FWindow.Invalidate();
  if (timed && !FManual.load()) {
    FLastTick = GetTickCount();
    StartTimer();
  }
  return true;
}

// The frame's hooks as the control raises them: through its virtual Do
// methods while the whole object exists. Before the sealed constructor ends
// and from the sealed destructor on, the vtable may be rewritten under the
// timer thread, so the events are raised directly instead.
class TCustomFadrix::TFrameDispatch final : public TFrameHooks {
 public:
  explicit TFrameDispatch(TCustomFadrix& control) : F(control) {}
  void BeforeNewFrame(TBitmap& Picture, TBitmap& Screen) override {
    Raise(&TCustomFadrix::DoBeforeNewFrame, F.OnBeforeNewFrame, Picture, Screen);
  }
  void CustomDraw(TBitmap& Picture, TBitmap& Screen) override {
    Raise(&TCustomFadrix::DoCustomDraw, F.OnCustomDraw, Picture, Screen);
  }
  void AfterNewFrame(TBitmap& Picture, TBitmap& Screen) override {
    Raise(&TCustomFadrix::DoAfterNewFrame, F.OnAfterNewFrame, Picture, Screen);
  }
  // TFadrix raises only the event; a derived control may draw in its override.
  bool DrawsBeforeNewFrame() const override {
    if (F.FHooksLive.load() && typeid(F) != typeid(TFadrix)) return true;
    return bool(F.OnBeforeNewFrame);
  }
  bool DrawsAfterNewFrame() const override {
    if (F.FHooksLive.load() && typeid(F) != typeid(TFadrix)) return true;
    return bool(F.OnAfterNewFrame);
  }

 private:
  void Raise(void (TCustomFadrix::*hook)(TBitmap&, TBitmap&), const TCustomDrawEvent& event,
             TBitmap& Picture, TBitmap& Screen) {
    if (F.FHooksLive.load()) {
      (F.*hook)(Picture, Screen);
    } else if (event) {
      event(F, Picture, Screen);
    }
  }

  TCustomFadrix& F;
};

void TCustomFadrix::ComposeFrame() {
  std::lock_guard frame(FFrameLock);
  if (FPic && FOldPic) FWindow.FrameWillBeDrawn();
  // The frame's own cost starts here, not while the lock or the window was
  // waited for.
  FComposeBegun = FComposeEnded = TFrameClock::now();
  if (!FPic || !FOldPic) return;
  const auto picHold = FPic, oldHold = FOldPic;
  TFrameDispatch hooks(*this);
  const int p = FProgress.load();
  FNewPictureShown = false;
  TFrameChange change;
  std::optional<TRegion> changed;  // since the frame before, when that is known
  try {
    // Media holds the frame before: a reveal draws only where it moved on.
    TRegion moved;
    if (FLastChange && !hooks.DrawsBeforeNewFrame() && !hooks.DrawsAfterNewFrame() &&
        ComposeRevealUpdate(*FMedia, *oldHold, *picHold, FStyle.load(), p, *FLastChange, change, moved)) {
      changed = std::move(moved);
    } else {
      ComposeEffectFrame(*FMedia, *oldHold, *picHold, FStyle.load(), p, &hooks, &change);
      if (FLastChange) changed = ChangeBetween(*FLastChange, change);
    }
  } catch (...) {
    FLastChange.reset();
    FFrameChanged.reset();
    throw;
  }
  // What changed since the last direct paint, frame by frame.
  if (changed && FFrameChanged)
    FFrameChanged->Combine(*changed, RGN_OR);
  else
    FFrameChanged.reset();
  FLastChange = std::move(change);
  FNewPictureShown = p == 100;
  FComposeEnded = TFrameClock::now();
}

void TCustomFadrix::StretchOnto(HDC DC, const TBitmap& Shown, const TRect& Source, const TRect& Dest) {
  TCanvasLock shownLock(Shown.Canvas());
  SetStretchBltMode(DC, COLORONCOLOR);
  StretchBlt(DC, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Shown.Canvas().Handle(), 0, 0,
             Source.Right, Source.Bottom, SRCCOPY);
}

void TCustomFadrix::PaintMedia(HDC DC) { StretchOnto(DC, *FMedia, FPicRect, FDisplayRect); }

namespace {

// A window device context for a scope.
class TWindowDC {
 public:
  explicit TWindowDC(TWindow& window) : FWindow(window), FDC(window.GetDC()) {}
  ~TWindowDC() { FWindow.ReleaseDC(FDC); }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Handle() const { return FDC; }

 private:
  TWindow& FWindow;
  HDC FDC;
};

}  // namespace

void TCustomFadrix::DirectPaint() {
  std::lock_guard frame(FFrameLock);
  if (!FWindow.TakeFrame(*FMedia, FPicRect, FDisplayRect, FFrameChanged ? &*FFrameChanged : nullptr)) {
    TWindowDC dc(FWindow);
    PaintMedia(dc.Handle());
  }
  FFrameChanged = TRegion();
  FWindow.ValidateRect(&FDisplayRect);
}

void TCustomFadrix::ReleaseFrame() {
  FWindow.ReleaseFrame();
  FLastChange.reset();
  FFrameChanged.reset();
}

bool TCustomFadrix::ShowFrame(const TGraphic& Frame, bool Paint) {
  if (FBusy.load() || Destroying()) return false;
  {
    std::lock_guard frame(FFrameLock);
    if (!FNewPictureShown || FMediaIsScreen || FMedia->Empty() || Frame.Width() != FMedia->Width() ||
        Frame.Height() != FMedia->Height())
      return false;
    // Painted at once, the new frame replaces the one taken.
    if (Paint) {
      FWindow.FrameWillBeDrawn();
      FLastChange.reset();
      FFrameChanged.reset();
    } else {
      ReleaseFrame();
    }
    TCanvasLock lock(FMedia->Canvas());
    TCanvas& canvas = FMedia->Canvas();
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect({0, 0, FMedia->Width(), FMedia->Height()});
    canvas.Draw(0, 0, Frame);
  }
  if (Paint && FWindow.HandleAllocated()) DirectPaint();
  return true;
}

void TCustomFadrix::SetProgress(std::uint8_t Value) { SetProgressFrom(Value, false); }

void TCustomFadrix::SetProgressFrom(std::uint8_t Value, bool OnTimerThread) {
  if (Value > 100) Value = 100;
  if (!FBusy.load() || Value == FProgress.load()) return;
  FProgress = Value;
  const auto begun = TFrameClock::now();
  ComposeFrame();
  // A frame handler stopped the transition: nothing more to show or report.
  if (!FBusy.load()) return;
  if (FWindow.HandleAllocated()) {
    {
      std::lock_guard frame(FFrameLock);
      FFrameTimes = {TimerCallbackDue().value_or(begun), FComposeBegun, FComposeEnded};
    }
    DirectPaint();
    // A frame of the timer thread always reports through the window, also
    // when Manual or Threaded changed while it was composed.
    if (OnTimerThread || (FThreaded.load() && !FManual.load())) {
      FWindow.PostMessage(TM_PROGRESS, Value, LPARAM(FTransition.load()));
    } else {
      DoProgress();
    }
  } else if (!OnTimerThread) {
    DoProgress();
  }
}

bool TCustomFadrix::Advance() { return AdvanceFrom(false); }

bool TCustomFadrix::AdvanceFrom(bool OnTimerThread) {
  const int step = FStep.load();
  int s = step;
  DWORD now = GetTickCount();
  // A tick that starts early by its lead shows its frame at its due time:
  // the step is what will have passed by then. Else a lead that changes from
  // one tick to the next would skip or repeat steps, and the first tick,
  // started a whole lead early, would draw nothing.
  if (OnTimerThread)
    if (const auto due = TimerCallbackDue()) {
      const auto ahead = std::chrono::duration_cast<std::chrono::milliseconds>(
          *due - std::chrono::steady_clock::now() + std::chrono::microseconds(500));
      if (ahead.count() > 0) now += DWORD(ahead.count());
    }
  if (FExactTiming.load()) {
    const int delay = FDelay.load();
    // Without a delay there is no time to scale by: take the plain step.
    if (delay > 0) s = MulDiv(step, std::int32_t(now - FLastTick.load()), delay);
  }
  FLastTick = now;
  SetProgressFrom(NextProgress(FProgress.load(), s, FReverse.load()), OnTimerThread);
  return FReverse.load() ? FProgress.load() != 0 : FProgress.load() != 100;
}

void TCustomFadrix::Animate() {
  FLastTick = GetTickCount();
  if (FThreaded.load()) {
    StartTimer();
    return;
  }
  // The transition this loop runs; a handler may end it (Stop, the window's
  // destruction) or even start the next one while the loop waits.
  const std::uint32_t transition = FTransition.load();
  auto ended = [&] { return !FBusy.load() || FTransition.load() != transition; };
  for (;;) {
    if (!Advance() || FManual.load() || FStopping.load() || ended()) break;
    const DWORD deadline = GetTickCount() + FDelay.load();
    do {
      const std::int32_t left = std::int32_t(deadline - GetTickCount());
      FWindow.ProcessMessages(left > 0 ? DWORD(left) : 0);
      if (ended()) return;
    } while (std::int32_t(GetTickCount() - deadline) < 0);
  }
  if (ended()) return;
  if (FStopping.load() || !FManual.load()) Finish();
}

void TCustomFadrix::StartTimer() {
  if (FTimerID.load() != 0 || !FWindow.HandleAllocated() || FWindow.Loading()) return;
  TIMECAPS caps;
  if (timeGetDevCaps(&caps, sizeof(caps)) != TIMERR_NOERROR) caps = {};
  if (FDelay.load() > caps.wPeriodMax) FDelay = std::uint16_t(caps.wPeriodMax);
  UINT resolution = FDelay.load() / 10;
  if (resolution < caps.wPeriodMin) {
    resolution = caps.wPeriodMin;
    if (resolution > FDelay.load()) FDelay = std::uint16_t(std::min<UINT>(resolution, 0xFFFF));
  }
  FTimerResolution = resolution;
  const UINT delay = FDelay.load();
  if (delay == 0) return;
  timeBeginPeriod(resolution);
  // The callback may run before timeSetEvent returns: it takes the callback
  // mutex, so hold it until the id is stored.
  std::unique_lock callback(FCallbackMutex, std::defer_lock);
  if (GCallbackOf != this) callback.lock();
  UINT id = timeSetEvent(delay, resolution, &TimerCallback, DWORD_PTR(this), TIME_PERIODIC);
  if (id == 0) {
    timeEndPeriod(resolution);
    return;
  }
  FTimerID = id;
  FCompletingTimer = id;
  // The first tick starts as early as it may: its frame is presented whole,
  // which may cost far more than the last ticks of the transition before,
  // and a host that holds frames shows it on time all the same.
  if (FWindow.PresentCost()) SetTimerLead(id, std::chrono::microseconds(delay * 1000));
}

void TCustomFadrix::TimerCallback(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<TCustomFadrix*>(dwUser)->OnTimer(uTimerID);
}

void TCustomFadrix::OnTimer(UINT TimerID) {
  std::lock_guard callback(FCallbackMutex);
  TCallbackScope scope(this);
  // A tick of a timer that is being killed: no frame may follow.
  if (FTimerID.load() != TimerID) return;
  try {
    const auto begun = TFrameClock::now();
    const std::uint8_t before = FProgress.load();
    if (AdvanceFrom(true)) {
      // A tick whose step came to nothing drew no frame: its cost says
      // nothing of the next frame's.
      if (const auto present = FWindow.PresentCost(); present && FProgress.load() != before)
        LeadTicks(TimerID,
                  std::chrono::duration_cast<std::chrono::microseconds>(TFrameClock::now() - begun) + *present);
      return;
    }
    StopTimer();
    FWindow.PostMessage(TM_COMPLETE, 0, LPARAM(TimerID));
  } catch (...) {
    // Nobody on this thread can handle it: end the timer here and let the
    // user-interface thread end the transition and report.
    StopTimer();
    {
      std::lock_guard lock(FErrorMutex);
      FTimerErrors.push_back(std::current_exception());
    }
    if (!FWindow.PostMessage(TM_ERROR, 0, LPARAM(TimerID))) {
      std::lock_guard lock(FErrorMutex);
      FTimerErrors.pop_back();
    }
  }
}

// A frame is due on the screen at its tick's time, so the tick starts early
// by what most recent ones took (a host may hold a frame that is ready
// before its time).
void TCustomFadrix::LeadTicks(UINT TimerID, std::chrono::microseconds cost) {
  FTickCosts[FTickCount++ % FTickCosts.size()] = cost;
  // What all but one in fifteen of the recent ticks took at most.
  const std::size_t n = std::min(FTickCount, FTickCosts.size());
  std::array<std::chrono::microseconds, 15> recent = FTickCosts;
  const std::size_t most = n * 14 / 15;
  std::nth_element(recent.begin(), recent.begin() + most, recent.begin() + n);
  SetTimerLead(TimerID, recent[most]);
}

void TCustomFadrix::StopTimer() {
  const UINT id = FTimerID.exchange(0);
  if (id != 0) {
    timeKillEvent(id);
    timeEndPeriod(FTimerResolution);
  }
  if (GCallbackOf == this) return;
  // A TM_COMPLETE already posted must not end the transition any more.
  FCompletingTimer = 0;
  // A callback that ended its own timer may still be running (it posts its
  // message last); wait for it, then for any frame still holding FrameLock.
  Sleep(0);
  { std::lock_guard callback(FCallbackMutex); }
  { std::lock_guard frame(FFrameLock); }
}

void TCustomFadrix::Finish() {
  FBusy = false;
  FCompletingTimer = 0;
  DiscardWorkingBitmaps();
  if (Destroying()) return;
  if (!FStopping.load()) DoComplete();
  DoStop();
}

void TCustomFadrix::Stop() {
  if (!FBusy.load() || FStopping.load()) return;
  FStopping = true;
  try {
    StopTimer();
    Finish();
  } catch (...) {
    FStopping = false;
    throw;
  }
  FStopping = false;
}

void TCustomFadrix::SetManual(bool Value) {
  if (Value == FManual.load()) return;
  FManual = Value;
  StopTimer();
  if (!FBusy.load()) {
    FProgress = FReverse.load() ? 100 : 0;
  } else if (!Value) {
    Animate();
  }
}

void TCustomFadrix::SetStyle(int Value) {
  if (Value < 0 || Value > EffectCount || Value == FStyle.load()) return;
  FStyle = TShowStyle(Value);
  if (FBusy.load() && FManual.load() && !FStopping.load()) {
    ComposeFrame();
    FWindow.InvalidateRect(&FDisplayRect, false);
  }
}

void TCustomFadrix::SetStep(std::uint16_t Value) {
  if (Value == 0) Value = 1;
  if (Value > 100) Value = 99;
  FStep = Value;
}

void TCustomFadrix::HandleTimerErrors(LPARAM TimerID) {
  if (FBusy.load() && TimerID != 0 && UINT(TimerID) == FCompletingTimer.load()) {
    // As for an error in Execute: the working bitmaps go, Busy clears, no
    // OnStop. The timer ended itself before posting.
    StopTimer();
    DiscardWorkingBitmaps();
    FBusy = false;
  }
  std::vector<std::exception_ptr> errors;
  {
    std::lock_guard lock(FErrorMutex);
    errors.swap(FTimerErrors);
  }
  for (auto& error : errors) DoError(error);
}

}  // namespace fadrix
