// TSurfaceWindow: what every host of the control shares, a window that keeps
// its client area as a bitmap.
//
// The surface is a 32-bit bitmap of the client size (0 x 0 while either side
// is 0). Its canvas lock guards the pixels: it is held from GetDC to ReleaseDC
// and from BeginPaint to EndPaint, and readers take LockSurface(). The device
// contexts handed out are owned here; ReleaseDC and EndPaint take them back.
// The invalid area is a region with a mutex of its own, held only to read or
// change it: nothing is locked or delivered under it.
//
// A host decides two things, and only those: where what was drawn goes
// (Present), and whether Present runs while the surface is still locked
// (headless hosts read the pixels there) or right after it is unlocked (a
// screen host only schedules a repaint, which locks the surface itself).
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "control/Window.h"
#include "platform/Region.h"

namespace fadrix {

class TSurfaceWindow : public TWindow {
 public:
  enum TPresentLock { plSurfaceLocked, plSurfaceUnlocked };
  enum TPresentKind { pkFrame, pkRepaint };

  explicit TSurfaceWindow(TPresentLock presentLock) : FPresentLock(presentLock) {}

  void SetClient(TWindowClient* client) override { FClient = client; }

  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  HDC BeginPaint(TPaintStruct& ps) override;
  void EndPaint(const TPaintStruct& ps) override;

  void ValidateRect(const TRect* rect) override;
  void InvalidateRect(const TRect* rect, bool erase) override;
  TRegion InvalidRegion() const;
  bool HasInvalid() const;

  TAlign Align() const override { return FAlign; }
  void SetAlign(TAlign value) override { FAlign = value; }
  bool AutoSize() const override { return FAutoSize; }
  void SetAutoSize(bool value) override;
  void AdjustSize() override;
  TColor Color() const override { return FColor; }
  void SetColor(TColor value) override;  // repaints
  bool ShowHint() const override { return FShowHint; }
  void SetShowHint(bool value) override;
  std::string Hint() const override { return FHint; }
  void SetHint(const std::string& value) override;

  // The client-area pixels. Lock while a timed transition may paint.
  TBitmap& Surface() { return FSurface; }
  const TBitmap& Surface() const { return FSurface; }
  TCanvasLock LockSurface() const { return TCanvasLock(FSurface.Canvas()); }

 protected:
  TWindowClient* Client() const { return FClient.load(); }
  // Brings the surface to the client size (filled with Color where it grows).
  void ResizeSurface();

  // Takes what a device context drew (device rectangle, empty when nothing
  // was) on the painting thread, under or after the surface lock as chosen
  // at construction.
  virtual void Present(const TRect& painted, TPresentKind kind) = 0;
  // After a non-empty part of the client area became invalid (any thread).
  virtual void Invalidated(const TRect& /*rect*/) {}
  virtual void HintChanged() {}

 private:
  void Finish(HDC dc, TPresentKind kind);

  const TPresentLock FPresentLock;
  std::atomic<TWindowClient*> FClient{nullptr};
  mutable TBitmap FSurface;  // locking is not a change of the pixels
  TAlign FAlign = alNone;
  bool FAutoSize = false;
  TColor FColor = clWindow;
  bool FShowHint = false;
  std::string FHint;

  mutable std::mutex FInvalidMutex;
  TRegion FInvalid;  // guarded by FInvalidMutex
};

}  // namespace fadrix
