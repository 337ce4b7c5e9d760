/*
 * Lends out device contexts onto one bitmap and records which parts need repainting. GetDC and
 * BeginPaint leave the canvas locked when they return; ReleaseDC and EndPaint both go through
 * Finish, which takes the context back, unlocks and calls Present. A context that is not handed
 * back therefore keeps the surface locked. Invalid rectangles gather in FInvalid until BeginPaint
 * takes them as its clip.
 */
#include "control/SurfaceWindow.h"

#include <memory>
#include <utility>

namespace fadrix {

namespace {

// Releases a canvas lock taken earlier (by GetDC or BeginPaint) when it
// goes out of scope, unless released before.
class THeldLock {
 public:
  explicit THeldLock(TCanvas& canvas) : FCanvas(&canvas) {}
  ~THeldLock() { Release(); }
  THeldLock(const THeldLock&) = delete;
  THeldLock& operator=(const THeldLock&) = delete;
  void Release() {
    // Clearing the pointer first makes a second call harmless, so the destructor does not unlock
    // again after an early Release.
    if (FCanvas) std::exchange(FCanvas, nullptr)->Unlock();
  }

 private:
  TCanvas* FCanvas;
};

}  // namespace

HDC TSurfaceWindow::GetDC() {
  // Created before locking, so a failed allocation leaves no lock behind.
  auto dc = std::make_unique<TDeviceContext>(FSurface);
  FSurface.Canvas().Lock();
  return dc.release();
}

void TSurfaceWindow::ReleaseDC(HDC dc) { Finish(dc, pkFrame); }

HDC TSurfaceWindow::BeginPaint(TPaintStruct& ps) {
  TRegion invalid;
  {
    std::lock_guard lock(FInvalidMutex);
    // Taken and emptied in one step: whatever another thread invalidates from now on stays
    // recorded for the next repaint.
    invalid = std::exchange(FInvalid, TRegion());
  }
  // The window may have shrunk since parts of the region were recorded.
  invalid.IntersectRect(ClientRect());
  auto dc = std::make_unique<TDeviceContext>(FSurface);
  dc->SetClip(&invalid);
  ps.rcPaint = invalid.Box();
  FSurface.Canvas().Lock();
  ps.DC = dc.release();
  return ps.DC;
}

void TSurfaceWindow::EndPaint(const TPaintStruct& ps) { Finish(ps.DC, pkRepaint); }

void TSurfaceWindow::Finish(HDC dc, TPresentKind kind) {
  std::unique_ptr<TDeviceContext> owned(dc);
  if (!owned) return;
  // Adopts the lock taken by GetDC or BeginPaint, so it is released even if Present throws.
  THeldLock held(FSurface.Canvas());
  const TRect painted = owned->TakeDirtyRect();
  owned.reset();
  if (FPresentLock == plSurfaceUnlocked) held.Release();
  Present(painted, kind);
}

void TSurfaceWindow::ValidateRect(const TRect* rect) {
  std::lock_guard lock(FInvalidMutex);
  if (rect)
    FInvalid.SubtractRect(*rect);
  else
    FInvalid = TRegion();
}

void TSurfaceWindow::InvalidateRect(const TRect* rect, bool /*erase*/) {
  if (!HandleAllocated()) return;
  const TRect r = rect ? IntersectRect(*rect, ClientRect()) : ClientRect();
  if (r.IsEmpty()) return;
  {
    std::lock_guard lock(FInvalidMutex);
    FInvalid.Combine(TRegion(r), RGN_OR);
  }
  // Called outside FInvalidMutex because an override may take its own lock: the headless window
  // takes its queue mutex, under which its pump calls HasInvalid, and nesting them here could
  // deadlock.
  Invalidated(r);
}

TRegion TSurfaceWindow::InvalidRegion() const {
  std::lock_guard lock(FInvalidMutex);
  return FInvalid;
}

bool TSurfaceWindow::HasInvalid() const {
  std::lock_guard lock(FInvalidMutex);
  return !FInvalid.IsEmpty();
}

void TSurfaceWindow::ResizeSurface() {
  TCanvasLock lock(FSurface.Canvas());
  FSurface.Canvas().Brush.Color = FColor;
  // A surface with no pixels is kept 0 x 0 (resizing to 0 x h trips the
  // bitmap's row copy).
  const bool none = ClientWidth() == 0 || ClientHeight() == 0;
  FSurface.SetSize(none ? 0 : ClientWidth(), none ? 0 : ClientHeight());
}

void TSurfaceWindow::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

void TSurfaceWindow::AdjustSize() {
  TWindowClient* client = Client();
  if (!FAutoSize || !client) return;
  int w = Width(), h = Height();
  // The client receives the current outer size and may alter both values; a refusal leaves the
  // bounds alone.
  if (client->CanAutoSize(w, h)) SetBounds(w, h);
}

void TSurfaceWindow::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  {
    TCanvasLock lock(FSurface.Canvas());
    FSurface.Canvas().Brush.Color = value;
  }
  InvalidateRect(nullptr, true);
}

void TSurfaceWindow::SetShowHint(bool value) {
  FShowHint = value;
  HintChanged();
}

void TSurfaceWindow::SetHint(const std::string& value) {
  FHint = value;
  HintChanged();
}

}  // namespace fadrix
