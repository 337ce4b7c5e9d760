// A window without a screen, for tests, tools and benchmarks.
//
// The surface is a bitmap the size of the client area. The user-interface
// thread is whichever thread pumps ProcessMessages; posted messages wait in a
// queue until then. The invalid area is kept as a region; a pump that finds
// the queue empty and something invalid paints, as a desktop window would.
//
// Locks: as TSurfaceWindow; OnPresent runs with the surface still locked.
// The queue has a mutex of its own, never held while a message is delivered.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "control/SurfaceWindow.h"

namespace fadrix {

class THeadlessWindow : public TSurfaceWindow {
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

  bool PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void ProcessMessages(DWORD waitMs = 0) override;
  // Delivers a message at once on the calling thread.
  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Runs the client's WM_PAINT handling when something is invalid.
  void Paint();

  bool Loading() const override { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }
  bool Destroying() const override { return false; }

  // The mouse, as the platform would report it.
  void MouseEnter() { SendMessage(CM_MOUSEENTER); }
  void MouseLeave() { SendMessage(CM_MOUSELEAVE); }
  void DoubleClick();

  // Whether a pump paints the invalid area by itself (default true).
  void SetAutoPaint(bool value) { FAutoPaint = value; }
  int QueuedMessages() const;

  // Called on the painting thread with the surface locked, after each
  // ReleaseDC (a frame painted straight onto the window) or EndPaint (a
  // repaint), with the client rectangle that was drawn (empty when nothing
  // was).
  std::function<void(const TRect& painted, TPresentKind kind)> OnPresent;

 protected:
  void Present(const TRect& painted, TPresentKind kind) override;
  void Invalidated(const TRect& rect) override;

 private:
  bool Deliver(TMessage& message);

  std::atomic<bool> FHandle{false};
  int FWidth, FHeight, FBorder;
  bool FLoading = false;
  bool FAutoPaint = true;

  mutable std::mutex FQueueMutex;
  std::condition_variable FQueueChanged;
  std::deque<TMessage> FQueue;
};

}  // namespace fadrix
