#include "control/HeadlessWindow.h"

#include <algorithm>
#include <chrono>

namespace fadrix {

THeadlessWindow::THeadlessWindow(int width, int height, int border)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)), FBorder(std::max(border, 0)) {
  ResizeSurface();
}

THeadlessWindow::~THeadlessWindow() = default;

void THeadlessWindow::SetClient(TWindowClient* client) {
  std::lock_guard lock(FQueueMutex);
  FClient = client;
  if (!client) FQueue.clear();
}

bool THeadlessWindow::HandleAllocated() const { return FHandle.load(); }

void THeadlessWindow::HandleNeeded() {
  if (FHandle.exchange(true)) return;
  std::lock_guard lock(FQueueMutex);
  FInvalid = TRegion(ClientRect());
}

void THeadlessWindow::DestroyHandle() {
  if (!FHandle.load()) return;
  SendMessage(WM_DESTROY);
  FHandle = false;
  std::lock_guard lock(FQueueMutex);
  FQueue.clear();
  FInvalid = TRegion();
}

int THeadlessWindow::Width() const { return FWidth; }
int THeadlessWindow::Height() const { return FHeight; }
int THeadlessWindow::ClientWidth() const { return std::max(FWidth - 2 * FBorder, 0); }
int THeadlessWindow::ClientHeight() const { return std::max(FHeight - 2 * FBorder, 0); }

void THeadlessWindow::SetBounds(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  int oldCW = ClientWidth(), oldCH = ClientHeight();
  FWidth = width;
  FHeight = height;
  if (ClientWidth() == oldCW && ClientHeight() == oldCH) return;
  ResizeSurface();
  if (FHandle.load()) {
    InvalidateRect(nullptr, true);
    SendMessage(WM_SIZE, 0, LPARAM(ClientWidth()) | (LPARAM(ClientHeight()) << 16));
  }
}

void THeadlessWindow::ResizeSurface() {
  TCanvasLock lock(FSurface.Canvas());
  FSurface.Canvas().Brush.Color = FColor;
  // A surface with no pixels is kept 0 x 0 (resizing to 0 x h trips the
  // bitmap's row copy).
  const bool none = ClientWidth() == 0 || ClientHeight() == 0;
  FSurface.SetSize(none ? 0 : ClientWidth(), none ? 0 : ClientHeight());
}

HDC THeadlessWindow::GetDC() {
  FSurface.Canvas().Lock();
  auto* dc = new TDeviceContext(FSurface);
  return dc;
}

void THeadlessWindow::ReleaseDC(HDC dc) {
  if (!dc) return;
  TRect painted = dc->TakeDirtyRect();
  delete dc;
  Present(painted, pkFrame);
  FSurface.Canvas().Unlock();
}

HDC THeadlessWindow::BeginPaint(TPaintStruct& ps) {
  TRegion invalid;
  {
    std::lock_guard lock(FQueueMutex);
    invalid = FInvalid;
    FInvalid = TRegion();
  }
  invalid.IntersectRect(ClientRect());
  FSurface.Canvas().Lock();
  ps.DC = new TDeviceContext(FSurface);
  ps.DC->SetClip(&invalid);
  ps.rcPaint = invalid.Box();
  return ps.DC;
}

void THeadlessWindow::EndPaint(const TPaintStruct& ps) {
  if (!ps.DC) return;
  TRect painted = ps.DC->TakeDirtyRect();
  delete ps.DC;
  Present(painted, pkRepaint);
  FSurface.Canvas().Unlock();
}

void THeadlessWindow::Present(TRect painted, TPresentKind kind) {
  if (OnPresent) OnPresent(painted, kind);
}

void THeadlessWindow::ValidateRect(const TRect* rect) {
  std::lock_guard lock(FQueueMutex);
  if (rect) {
    FInvalid.SubtractRect(*rect);
  } else {
    FInvalid = TRegion();
  }
}

void THeadlessWindow::InvalidateRect(const TRect* rect, bool /*erase*/) {
  if (!FHandle.load()) return;
  TRect r = rect ? IntersectRect(*rect, ClientRect()) : ClientRect();
  std::lock_guard lock(FQueueMutex);
  if (!r.IsEmpty()) FInvalid.Combine(TRegion(r), RGN_OR);
  FQueueChanged.notify_all();
}

TRegion THeadlessWindow::InvalidRegion() const {
  std::lock_guard lock(FQueueMutex);
  return FInvalid;
}

int THeadlessWindow::QueuedMessages() const {
  std::lock_guard lock(FQueueMutex);
  return int(FQueue.size());
}

bool THeadlessWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FHandle.load()) return false;
  std::lock_guard lock(FQueueMutex);
  if (!FClient) return false;
  FQueue.push_back({msg, wParam, lParam, 0});
  FQueueChanged.notify_all();
  return true;
}

bool THeadlessWindow::Deliver(TMessage& message) {
  TWindowClient* client;
  {
    std::lock_guard lock(FQueueMutex);
    client = FClient;
  }
  if (!client) return false;
  client->WndProc(message);
  return true;
}

LRESULT THeadlessWindow::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  Deliver(message);
  return message.Result;
}

void THeadlessWindow::Paint() {
  if (!FHandle.load() || InvalidRegion().IsEmpty()) return;
  SendMessage(WM_PAINT);
}

void THeadlessWindow::ProcessMessages(DWORD waitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    bool delivered = false;
    for (;;) {
      TMessage message;
      {
        std::lock_guard lock(FQueueMutex);
        if (FQueue.empty()) break;
        message = FQueue.front();
        FQueue.pop_front();
      }
      delivered = true;
      Deliver(message);
    }
    if (FAutoPaint && FHandle.load()) {
      bool invalid;
      {
        std::lock_guard lock(FQueueMutex);
        invalid = !FInvalid.IsEmpty();
      }
      if (invalid) {
        SendMessage(WM_PAINT);
        delivered = true;
      }
    }
    if (delivered) return;
    std::unique_lock lock(FQueueMutex);
    bool more = FQueueChanged.wait_until(lock, deadline, [this] {
      return !FQueue.empty() || (FAutoPaint && !FInvalid.IsEmpty());
    });
    if (!more) return;
  }
}

void THeadlessWindow::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

void THeadlessWindow::AdjustSize() {
  if (!FAutoSize || !FClient) return;
  int w = FWidth, h = FHeight;
  if (FClient->CanAutoSize(w, h)) SetBounds(w, h);
}

void THeadlessWindow::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  InvalidateRect(nullptr, true);
}

void THeadlessWindow::DoubleClick() {
  SendMessage(WM_LBUTTONDOWN);
  SendMessage(WM_LBUTTONUP);
  SendMessage(WM_LBUTTONDBLCLK);
  SendMessage(WM_LBUTTONUP);
}

}  // namespace fadrix
