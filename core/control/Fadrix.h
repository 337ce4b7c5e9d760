// TCustomFadrix / TFadrix: the transition display control.
//
// The control shows Media, the frame on screen, inside DisplayRect of its
// window, surrounded by an optional frame and the background. Execute turns
// Picture into a transition: Pic holds the new picture and OldPic the start
// (the last frame, or the background behind DisplayRect), both PicRect-sized;
// each frame copies OldPic into Media, draws the effect of Style (or
// OnCustomDraw for Style 0) for the current Progress and paints Media straight
// onto the window.
//
// Invariants:
//   - OldPic and Pic exist exactly while Busy (from Prepare to Finish); then
//     Media, OldPic and Pic all measure PicRect.
//   - A timer runs (TimerID != 0) only while Busy, Threaded and not Manual.
//   - OnStart, OnProgress, OnComplete, OnStop run on the user-interface
//     thread; OnBeforeNewFrame, OnAfterNewFrame, OnCustomDraw on whichever
//     thread composes the frame, with FrameLock and the surface locks of Pic
//     and Media held.
//   - Lock order: FrameLock, then the surfaces of Pic, Media, OldPic, then the
//     window's surface.
//
// Scalars that the timer thread reads or writes are atomics; the bitmaps and
// rectangles it reads change only under FrameLock or while no timer runs.
//
// A control object is always of a sealed class: TFadrix, or TSealedFadrix<T>
// for a class T derived from TCustomFadrix (which stays abstract until
// sealed). The sealed destructor ends the transition before any derived part
// is destroyed, so the timer thread can call the overridden frame hooks
// (DoBeforeNewFrame, DoCustomDraw, DoAfterNewFrame) without ever reaching a
// half-destroyed object.
//
// Execute, Stop, Clear and the setters belong to the user-interface thread.
// Stopping the timer waits for a frame in flight, so they must not be called
// from a frame handler on the timer thread, nor while the calling thread
// holds FrameLock while a timer runs.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/FrameLog.h"
#include "control/Window.h"
#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/Bitmap.h"
#include "platform/Lock.h"
#include "platform/Picture.h"
#include "platform/Timer.h"

namespace fadrix {

class TObject {
 public:
  virtual ~TObject() = default;
};

// Carries no behaviour; the type of the About property.
class TAbout : public TObject {};

enum TBackgroundMode : std::uint8_t { bmNone, bmTiled, bmStretched, bmCentered };

using TNotifyEvent = std::function<void(TObject& Sender)>;
using TCustomDrawEvent = std::function<void(TObject& Sender, TBitmap& Picture, TBitmap& Screen)>;
// Reports an error that no caller could catch (a frame on the timer thread).
using TErrorEvent = std::function<void(TObject& Sender, std::exception_ptr Error)>;

// Tiles a graphic over Rect, the tiles aligned to Rect's top-left corner
// whatever part is visible; only visible tiles are drawn.
void TileDraw(TCanvas& Canvas, const TRect& Rect, const TGraphic& Graphic);

class TCustomFadrix : public TObject, protected TWindowClient {
 public:
  // The window must outlive the control.
  explicit TCustomFadrix(TWindow& Window);
  ~TCustomFadrix() override;
  TCustomFadrix(const TCustomFadrix&) = delete;
  TCustomFadrix& operator=(const TCustomFadrix&) = delete;

  // Transitions.
  virtual void Execute();
  virtual void Stop();
  virtual void Clear();
  // Puts Frame in place of the picture on screen, without a transition: an
  // animated picture's next frame. Only while idle with the last
  // transition's picture shown whole and Frame of its size; the next
  // transition starts from it as from the picture (OverDraw). Drawn as
  // Picture is, over Color, and painted at once unless Paint is false (a
  // host that draws the held picture itself, panning over Media). False,
  // changing nothing, otherwise. User-interface thread.
  bool ShowFrame(const TGraphic& Frame, bool Paint = true);

  std::uint8_t Progress() const { return FProgress.load(); }
  void SetProgress(std::uint8_t Value);
  bool Busy() const { return FBusy.load(); }
  bool Empty() const;
  // Appends the 176 effect names in style order; returns 176.
  int GetStyleNames(std::vector<std::string>& Strings) const;

  // Properties.
  TAbout* About() const { return FAbout; }
  void SetAbout(TAbout* Value) { FAbout = Value; }
  TBackgroundMode BgMode() const { return FBgMode; }
  void SetBgMode(TBackgroundMode Value);
  TPicture& BgPicture() { return *FBgPicture; }
  void SetBgPicture(const TPicture& Value) { FBgPicture->Assign(Value); }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  std::uint16_t Delay() const { return FDelay.load(); }
  void SetDelay(std::uint16_t Value) { FDelay = Value; }
  bool ExactTiming() const { return FExactTiming.load(); }
  void SetExactTiming(bool Value) { FExactTiming = Value; }
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value);
  int FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int Value);  // below 0 counts as 0
  bool Manual() const { return FManual.load(); }
  void SetManual(bool Value);
  bool OverDraw() const { return FOverDraw; }
  void SetOverDraw(bool Value) { FOverDraw = Value; }
  // Off by default. When set, the next transitions run between two bitmaps
  // of the client's size: OldPic is the screen as it is (the background alone
  // without OverDraw), Pic the new picture as painting it alone would show
  // it, placed, framed and on its background; the frames are painted 1:1.
  // A resize or placement change while one runs starts it again from the
  // screen as it is then. Read by the next Execute.
  bool ComposeAtDisplaySize() const { return FComposeAtDisplaySize; }
  void SetComposeAtDisplaySize(bool Value) { FComposeAtDisplaySize = Value; }
  TPicture& Picture() { return *FPicture; }
  void SetPicture(const TPicture& Value) { FPicture->Assign(Value); }
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  bool Reverse() const { return FReverse.load(); }
  void SetReverse(bool Value) { FReverse = Value; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  std::uint16_t Step() const { return FStep.load(); }
  void SetStep(std::uint16_t Value);
  TShowStyle Style() const { return FStyle.load(); }
  void SetStyle(int Value);  // above 176 (or below 0) is ignored
  std::string StyleName() const;
  void SetStyleName(const std::string& Value);
  bool Threaded() const { return FThreaded.load(); }
  void SetThreaded(bool Value) { FThreaded = Value; }

  // Inherited control properties, kept by the window.
  TWindow& Window() const { return FWindow; }
  int Width() const { return FWindow.Width(); }
  int Height() const { return FWindow.Height(); }
  void SetWidth(int Value) { FWindow.SetBounds(Value, FWindow.Height()); }
  void SetHeight(int Value) { FWindow.SetBounds(FWindow.Width(), Value); }
  void SetBounds(int W, int H) { FWindow.SetBounds(W, H); }
  int ClientWidth() const { return FWindow.ClientWidth(); }
  int ClientHeight() const { return FWindow.ClientHeight(); }
  TColor Color() const { return FWindow.Color(); }
  void SetColor(TColor Value) { FWindow.SetColor(Value); }
  TAlign Align() const { return FWindow.Align(); }
  void SetAlign(TAlign Value) { FWindow.SetAlign(Value); }
  bool AutoSize() const { return FWindow.AutoSize(); }
  void SetAutoSize(bool Value) { FWindow.SetAutoSize(Value); }
  bool ShowHint() const { return FWindow.ShowHint(); }
  void SetShowHint(bool Value) { FWindow.SetShowHint(Value); }
  std::string Hint() const { return FWindow.Hint(); }
  void SetHint(const std::string& Value) { FWindow.SetHint(Value); }

  // State the hosts and tools read. Media and the rectangles under FrameLock
  // while a timed transition may run.
  TBitmap& Media() const { return *FMedia; }
  TRect DisplayRect() const { return FDisplayRect; }
  TRect PicRect() const { return FPicRect; }
  TCriticalSection& FrameLock() const { return FFrameLock; }
  // When the frame being painted onto the window was due, began and was
  // composed; read under FrameLock (a host's ReleaseDC of that frame).
  TFrameTimes FrameTimes() const { return FFrameTimes; }

  // Events.
  TNotifyEvent OnChange;
  TNotifyEvent OnProgress;
  TNotifyEvent OnComplete;
  TCustomDrawEvent OnCustomDraw;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TCustomDrawEvent OnBeforeNewFrame;
  TCustomDrawEvent OnAfterNewFrame;
  TCustomDrawEvent OnStart;
  TNotifyEvent OnStop;
  // Inherited events that reach the control through its window.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  // An error inside a frame on the timer thread. Without a handler the error
  // is raised again from the message handler on the user-interface thread.
  TErrorEvent OnError;

 protected:
  virtual void PaintBackground(TCanvas& Canvas, const TRect& Rect);
  virtual void DrawContent(TCanvas& Canvas);
  virtual void DoChange();
  virtual void DoProgress();
  virtual void DoCustomDraw(TBitmap& Picture, TBitmap& Screen);
  virtual void DoBeforeNewFrame(TBitmap& Picture, TBitmap& Screen);
  virtual void DoAfterNewFrame(TBitmap& Picture, TBitmap& Screen);
  virtual void DoComplete();
  virtual void DoStart(TBitmap& Picture, TBitmap& Screen);
  virtual void DoStop();
  virtual void DoError(std::exception_ptr Error);
  virtual void Paint(TCanvas& Canvas);

  // TWindowClient.
  void WndProc(TMessage& Message) override;
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;

  // Engine.
  void Prepare();
  void ComposeFrame();
  bool Advance();
  void Animate();
  void StartTimer();
  void StopTimer();
  static void TimerCallback(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                            DWORD_PTR dw2);
  void Finish();
  // Layout and background.
  void UpdateDisplayRect();
  void CaptureBackground();
  // Where painting places a picture of w x h in the client area.
  TRect PlaceRect(int w, int h) const;
  // What the window shows with Shown (null: nothing) stretched from Source
  // into Display: the picture, its frame unless Framed is false, and the
  // background around both.
  void DrawScreen(TCanvas& Canvas, const TBitmap* Shown, const TRect& Display, const TRect& Source,
                  bool Framed);
  bool Destroying() const { return FDestroying || FWindow.Destroying(); }

 private:
  // Only the sealed classes can name the key, so only they implement Sealed.
  struct TSealKey {};
  virtual void Sealed(TSealKey) = 0;
  template <class>
  friend class TSealedFadrix;
  friend class TFadrix;
  // The sealed constructor's last step: the object is complete, the frame
  // hooks may be called through the vtable.
  void Seal() { FHooksLive = true; }
  // The sealed destructor's first step: ends the transition without events
  // and waits for a frame in flight; no hook is called after it.
  void Shutdown();

  class TFrameDispatch;
  void SetProgressFrom(std::uint8_t Value, bool OnTimerThread);
  bool AdvanceFrom(bool OnTimerThread);
  static void StretchOnto(HDC DC, const TBitmap& Shown, const TRect& Source, const TRect& Dest);
  void PaintMedia(HDC DC);
  std::unique_ptr<TBitmap> NativePicture(TGraphic& Graphic);
  void ComposeEndsAtDisplaySize();
  // While a transition composed at the client's size runs: composes both
  // ends anew from the screen as it is and starts again. False otherwise.
  bool RestartAtDisplaySize();
  void DirectPaint();
  // Under FrameLock, before Media changes other than by a frame composed
  // into it: the host settles the frame it took, and what frames changed is
  // known no more.
  void ReleaseFrame();
  void OnTimer(UINT TimerID);
  void LeadTicks(UINT TimerID, std::chrono::microseconds cost);
  void HandlePaint(TMessage& Message);
  void HandleTimerErrors(LPARAM TimerID);
  void DiscardWorkingBitmaps();
  void PictureChanged();
  void BgPictureChanged();
  void LayoutChanged();

  TWindow& FWindow;
  TAbout* FAbout = nullptr;
  std::unique_ptr<TPicture> FPicture;
  std::unique_ptr<TPicture> FBgPicture;
  TBackgroundMode FBgMode = bmNone;
  TColor FFrameColor = clBlack;
  int FFrameWidth = 0;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FOverDraw = false;
  bool FComposeAtDisplaySize = false;
  std::atomic<bool> FThreaded{false};
  std::atomic<bool> FManual{false};
  std::atomic<TShowStyle> FStyle{0};
  std::atomic<std::uint16_t> FStep{0};
  std::atomic<std::uint16_t> FDelay{0};
  std::atomic<std::uint8_t> FProgress{0};
  std::atomic<bool> FReverse{false};
  std::atomic<bool> FBusy{false};
  std::atomic<bool> FExactTiming{false};
  std::unique_ptr<TBitmap> FMedia;
  TRect FDisplayRect;
  TRect FPicRect;
  std::atomic<bool> FStopping{false};
  bool FOldFromBackground = false;
  // Shared so that a frame in progress keeps them while a handler stops the
  // transition under it.
  std::shared_ptr<TBitmap> FOldPic;
  std::shared_ptr<TBitmap> FPic;
  // The new picture at its own size, while a transition composed at the
  // client's size runs.
  std::unique_ptr<TBitmap> FNative;
  // Media holds a whole client area composed at its size: shown 1:1 at the
  // origin, without a frame of its own.
  bool FMediaIsScreen = false;
  // The last frame composed is the new picture whole (under FrameLock).
  bool FNewPictureShown = false;
  std::atomic<UINT> FTimerID{0};
  UINT FTimerResolution = 0;
  std::atomic<DWORD> FLastTick{0};
  // What the last ticks cost from their start to the screen (timer thread;
  // kept from one transition to the next): the timer starts each tick that
  // much early.
  std::array<std::chrono::microseconds, 15> FTickCosts{};
  std::size_t FTickCount = 0;
  mutable TCriticalSection FFrameLock;
  TFrameTimes FFrameTimes;  // guarded by FFrameLock
  TFrameClock::time_point FComposeBegun, FComposeEnded;  // of the last frame, guarded by FFrameLock
  // Where the last frame composed into Media differs from the old screen;
  // none once Media changed in any other way (guarded by FFrameLock).
  std::optional<TFrameChange> FLastChange;
  // Where Media differs from the frame composed before it, for the next
  // direct paint; none: anywhere (guarded by FFrameLock).
  std::optional<TRegion> FFrameChanged;

  bool FDestroying = false;
  // Set while the whole object exists; until then and from Shutdown on the
  // frame events are raised directly, without the vtable.
  std::atomic<bool> FHooksLive{false};
  // Numbers each transition; TM_PROGRESS of an ended one is dropped.
  std::atomic<std::uint32_t> FTransition{0};
  // Id of the timer whose TM_COMPLETE may still end this transition; 0 once
  // the user-interface thread has stopped it.
  std::atomic<UINT> FCompletingTimer{0};
  // Held by the timer callback for its whole run, so that the user-interface
  // thread can wait for a callback that stopped its own timer.
  std::mutex FCallbackMutex;
  std::mutex FErrorMutex;
  std::vector<std::exception_ptr> FTimerErrors;
};

class TFadrix final : public TCustomFadrix {
 public:
  explicit TFadrix(TWindow& Window) : TCustomFadrix(Window) { Seal(); }
  ~TFadrix() override { Shutdown(); }

 private:
  void Sealed(TSealKey) override {}
};

// The most-derived class of a control derived from TCustomFadrix, for
// instance TSealedFadrix<TMyFadrix> Control(Window). Its destructor runs
// before T's: the transition ends there, while T is still whole.
template <class T>
class TSealedFadrix final : public T {
 public:
  template <class... TArgs>
  explicit TSealedFadrix(TArgs&&... Args) : T(std::forward<TArgs>(Args)...) {
    this->Seal();
  }
  ~TSealedFadrix() override { this->Shutdown(); }

 private:
  void Sealed(TCustomFadrix::TSealKey) override {}
};

}  // namespace fadrix
