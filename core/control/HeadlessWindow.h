// A window without a screen, for tests, tools and benchmarks.
//
// The surface is a bitmap the size of the client area. The user-interface
// thread is whichever thread pumps ProcessMessages; posted messages wait in a
// queue until then. The invalid area is kept as a region; a pump that finds
// the queue empty and something invalid paints, as a desktop window would.
//
// Locks: the surface's canvas lock is held from GetDC to ReleaseDC and from
// BeginPaint to EndPaint; readers of Surface() take LockSurface(). The queue
// and the invalid region have a mutex of their own, never held while a
// message is delivered.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "control/Window.h"
#include "platform/Region.h"

namespace fadrix {

class THeadlessWindow : public TWindow {
 public:
  // border: pixels between the outer and the client edge on every side.
  explicit THeadlessWindow(int width = 0, int height = 0, int border = 0);
  ~THeadlessWindow() override;

  void SetClient(TWindowClient* client) override;
  bool HandleAllocated() const override;
  void HandleNeeded() override;
  // Sends WM_DESTROY to the client, then drops the queue; HandleNeeded makes
  // a new window.
  void DestroyHandle();

  int Width() const override;
  int Height() const override;
  void SetBounds(int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;

  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  HDC BeginPaint(TPaintStruct& ps) override;
  void EndPaint(const TPaintStruct& ps) override;

  void ValidateRect(const TRect* rect) override;
  void InvalidateRect(const TRect* rect, bool erase) override;

  bool PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void ProcessMessages(DWORD waitMs = 0) override;
  // Delivers a message at once on the calling thread.
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs the client's WM_PAINT handling when something is invalid.
  void Paint();

  bool Loading() const override { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }
  bool Destroying() const override { return false; }

  TAlign Align() const override { return FAlign; }
  void SetAlign(TAlign value) override { FAlign = value; }
  bool AutoSize() const override { return FAutoSize; }
  void SetAutoSize(bool value) override;
  void AdjustSize() override;
  TColor Color() const override { return FColor; }
  void SetColor(TColor value) override;
  bool ShowHint() const override { return FShowHint; }
  void SetShowHint(bool value) override { FShowHint = value; }
  std::string Hint() const override { return FHint; }
  void SetHint(const std::string& value) override { FHint = value; }

  // The mouse, as the platform would report it.
  void MouseEnter() { SendMessage(CM_MOUSEENTER); }
  void MouseLeave() { SendMessage(CM_MOUSELEAVE); }
  void DoubleClick();

  // The client-area pixels. Lock while a timed transition may paint.
  TBitmap& Surface() { return FSurface; }
  TCanvasLock LockSurface() { return TCanvasLock(FSurface.Canvas()); }
  TRegion InvalidRegion() const;
  // Whether a pump paints the invalid area by itself (default true).
  void SetAutoPaint(bool value) { FAutoPaint = value; }
  int QueuedMessages() const;

  // Called on the painting thread with the surface locked, after each
  // ReleaseDC (a frame painted straight onto the window) or EndPaint (a
  // repaint), with the client rectangle that was drawn (empty when nothing
  // was).
  enum TPresentKind { pkFrame, pkRepaint };
  std::function<void(const TRect& painted, TPresentKind kind)> OnPresent;

 private:
  void ResizeSurface();
  void Present(TRect painted, TPresentKind kind);
  bool Deliver(TMessage& message);

  TWindowClient* FClient = nullptr;
  std::atomic<bool> FHandle{false};
  int FWidth, FHeight, FBorder;
  TBitmap FSurface;
  bool FLoading = false;
  TAlign FAlign = alNone;
  bool FAutoSize = false;
  TColor FColor = clWindow;
  bool FShowHint = false;
  std::string FHint;
  bool FAutoPaint = true;

  mutable std::mutex FQueueMutex;
  std::condition_variable FQueueChanged;
  std::deque<TMessage> FQueue;
  TRegion FInvalid;  // guarded by FQueueMutex
};

}  // namespace fadrix
