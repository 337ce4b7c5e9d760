// What the control needs of the window it lives in.
//
// A host (the Qt widget of the application, the headless window of the tests
// and tools) implements TWindow and hands it to the control, which registers
// itself as the window's TWindowClient. The window must outlive the control.
//
// Threads: the user-interface thread owns the window and calls everything
// here, except for the calls marked "any thread", which the composing thread
// of a timed transition also makes. The composing thread calls GetDC and
// ReleaseDC only while it holds the control's FrameLock; so does the paint
// handler around BeginPaint and EndPaint. Messages are delivered through
// TWindowClient::WndProc on the user-interface thread, in the order posted.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Timer.h"
#include "platform/Types.h"

namespace fadrix {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

enum : UINT {
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_PAINT = 0x000F,
  WM_ERASEBKGND = 0x0014,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_USER = 0x0400,
  CM_MOUSEENTER = 0xB013,
  CM_MOUSELEAVE = 0xB014,
};

// The control's private messages, posted to its own window.
enum : UINT {
  TM_COMPLETE = WM_USER + 1,  // LParam: id of the timer that reached the end
  TM_PROGRESS = WM_USER + 2,  // WParam: the new Progress; LParam: transition number
  TM_ERROR = WM_USER + 3,     // a frame on the timer thread failed
};

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;  // WM_PAINT: an HDC to paint into, or 0
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

struct TPaintStruct {
  HDC DC = nullptr;
  TRect rcPaint;  // client coordinates
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The control, as the window sees it.
class TWindowClient {
 public:
  virtual ~TWindowClient() = default;
  // Handles one message on the user-interface thread. May raise: the error
  // of an event handler, which the host passes to the application's report.
  virtual void WndProc(TMessage& Message) = 0;
  // Adjusts a proposed outer size; false refuses the change.
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight) = 0;
};

class TWindow {
 public:
  virtual ~TWindow() = default;

  // The control registers itself here (null when it goes). A window without
  // a client drops what is posted to it.
  virtual void SetClient(TWindowClient* client) = 0;

  // Whether the native window exists (any thread); HandleNeeded creates it.
  virtual bool HandleAllocated() const = 0;
  virtual void HandleNeeded() = 0;

  // Outer size and the client area inside it. A change of the client size
  // sends WM_SIZE to the client.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetBounds(int width, int height) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  // A device context onto the window's surface (client coordinates), any
  // thread, under FrameLock. ReleaseDC hands what was drawn to the host for
  // presenting.
  virtual HDC GetDC() = 0;
  virtual void ReleaseDC(HDC dc) = 0;
  // For the WM_PAINT handler: a device context clipped to the invalid area,
  // which becomes valid; EndPaint presents what was painted.
  virtual HDC BeginPaint(TPaintStruct& ps) = 0;
  virtual void EndPaint(const TPaintStruct& ps) = 0;
  // Any thread, under FrameLock: a frame painted straight onto the window,
  // `Source` of `Frame` (the control's Media) stretched into `Dest`. A host
  // that takes the pixels from the frame itself when it presents, under
  // FrameLock, returns true; false (the default): the control paints them
  // through GetDC. `Changed` (Frame's coordinates), when given, holds every
  // pixel where Frame differs from the frame taken before it, if that one
  // was not released since; null: it may differ anywhere.
  virtual bool TakeFrame(const TBitmap& /*Frame*/, const TRect& /*Source*/, const TRect& /*Dest*/,
                         const TRegion* /*Changed*/) {
    return false;
  }
  // Under FrameLock: a frame is about to be drawn into Media (composed, or
  // set by hand). A host whose window system may still be reading the frame
  // taken from Media's memory waits here until it has read it.
  virtual void FrameWillBeDrawn() {}
  // Under FrameLock: Media is about to change other than by a frame composed
  // into it (resized, replaced, filled anew). A host that took a frame copies
  // what it still shows of it now.
  virtual void ReleaseFrame() {}
  // Under FrameLock, from the paint handler: `Source` of `Frame` (Media) was
  // just painted 1:1 onto all of `Dest`. A host that takes frames may hold it
  // as the frame taken: the next frame then brings only what changed.
  virtual void FramePainted(const TBitmap& /*Frame*/, const TRect& /*Source*/, const TRect& /*Dest*/) {}

  // The record of what must be painted again. Any thread. Null: the whole
  // client area.
  virtual void ValidateRect(const TRect* rect) = 0;
  virtual void InvalidateRect(const TRect* rect, bool erase) = 0;
  virtual void Invalidate() { InvalidateRect(nullptr, false); }

  // Queues a message for the client; any thread. False when the window does
  // not exist (the message is dropped).
  virtual bool PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  // User-interface thread: delivers the messages queued (and a pending
  // repaint), then, while waitMs has not passed and nothing was delivered,
  // blocks waiting for more. Returns after a batch or when the time is up.
  virtual void ProcessMessages(DWORD waitMs = 0) = 0;

  // Any thread: how long a frame that ReleaseDC handed over takes to reach
  // the screen, of late, for a host that holds a frame ready before its due
  // time until then; the timer then starts frames that much early. None: the
  // host shows a frame as soon as it is drawn.
  virtual std::optional<std::chrono::microseconds> PresentCost() const { return std::nullopt; }

  // Component states: being loaded from a saved form, being destroyed.
  virtual bool Loading() const = 0;
  virtual bool Destroying() const = 0;

  // Inherited control properties.
  virtual TAlign Align() const = 0;
  virtual void SetAlign(TAlign value) = 0;
  virtual bool AutoSize() const = 0;
  virtual void SetAutoSize(bool value) = 0;
  // Asks the client's CanAutoSize for the size (while AutoSize is set) and
  // applies it.
  virtual void AdjustSize() = 0;
  virtual TColor Color() const = 0;
  virtual void SetColor(TColor value) = 0;  // repaints
  virtual bool ShowHint() const = 0;
  virtual void SetShowHint(bool value) = 0;
  virtual std::string Hint() const = 0;
  virtual void SetHint(const std::string& value) = 0;
};

}  // namespace fadrix
