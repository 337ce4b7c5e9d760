/*
 * Delivers window messages to a client without a screen, either at once or from a queue drained by
 * the pumping thread. PostMessage and Invalidated signal FQueueChanged, which wakes a pump blocked
 * in ProcessMessages; the pump empties the queue first and then sends WM_PAINT if something is
 * invalid. HandleNeeded has to come before posting or invalidating, since both are ignored while
 * FHandle is false.
 */
#include "control/HeadlessWindow.h"

#include <algorithm>
#include <chrono>

namespace fadrix {

THeadlessWindow::THeadlessWindow(int width, int height, int border)
    : TSurfaceWindow(plSurfaceLocked),
      FWidth(std::max(width, 0)),
      FHeight(std::max(height, 0)),
      FBorder(std::max(border, 0)) {
  // The client size comes from virtual methods overridden in this class, so the base constructor
  // could not have sized the surface itself.
  ResizeSurface();
}

THeadlessWindow::~THeadlessWindow() = default;

void THeadlessWindow::SetClient(TWindowClient* client) {
  std::lock_guard lock(FQueueMutex);
  TSurfaceWindow::SetClient(client);
  if (!client) FQueue.clear();
}

bool THeadlessWindow::HandleAllocated() const { return FHandle.load(); }

void THeadlessWindow::HandleNeeded() {
  if (FHandle.exchange(true)) return;
  // FHandle is already true here; InvalidateRect would otherwise return without recording
  // anything.
  InvalidateRect(nullptr, false);
}

void THeadlessWindow::DestroyHandle() {
  if (!FHandle.load()) return;
  SendMessage(WM_DESTROY);
  FHandle = false;
  ValidateRect(nullptr);
  std::lock_guard lock(FQueueMutex);
  FQueue.clear();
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
  // The outer size can change while the client area does not: with a border of 8, widths 10 and 12
  // both give 0.
  if (ClientWidth() == oldCW && ClientHeight() == oldCH) return;
  ResizeSurface();
  if (FHandle.load()) {
    InvalidateRect(nullptr, true);
    // Width fills the low 16 bits and height the bits above: 640 x 480 gives 480 * 65536 + 640 =
    // 31457920.
    SendMessage(WM_SIZE, 0, LPARAM(ClientWidth()) | (LPARAM(ClientHeight()) << 16));
  }
}

// Runs on the painting thread with the surface still locked.
void THeadlessWindow::Present(const TRect& painted, TPresentKind kind) {
  if (OnPresent) OnPresent(painted, kind);
}

// Wakes a pump waiting for work; taking the queue's mutex first keeps the
// wake-up from slipping in between its check and its wait.
void THeadlessWindow::Invalidated(const TRect&) {
  std::lock_guard lock(FQueueMutex);
  FQueueChanged.notify_all();
}

int THeadlessWindow::QueuedMessages() const {
  std::lock_guard lock(FQueueMutex);
  return int(FQueue.size());
}

bool THeadlessWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!FHandle.load()) return false;
  std::lock_guard lock(FQueueMutex);
  // SetClient holds the same mutex, so no message can slip into the queue after a null client has
  // emptied it.
  if (!Client()) return false;
  FQueue.push_back({msg, wParam, lParam, 0});
  FQueueChanged.notify_all();
  return true;
}

bool THeadlessWindow::Deliver(TMessage& message) {
  TWindowClient* client = Client();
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
  if (!FHandle.load() || !HasInvalid()) return;
  SendMessage(WM_PAINT);
}

void THeadlessWindow::ProcessMessages(DWORD waitMs) {
  // Computed once, so that further rounds of the loop do not extend the wait.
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
      if (HasInvalid()) {
        SendMessage(WM_PAINT);
        delivered = true;
      }
    }
    if (delivered) return;
    std::unique_lock lock(FQueueMutex);
    // HasInvalid takes FInvalidMutex inside FQueueMutex. The opposite nesting does not occur,
    // because InvalidateRect releases FInvalidMutex before it calls Invalidated.
    bool more = FQueueChanged.wait_until(lock, deadline, [this] {
      return !FQueue.empty() || (FAutoPaint && HasInvalid());
    });
    if (!more) return;
  }
}

void THeadlessWindow::DoubleClick() {
  SendMessage(WM_LBUTTONDOWN);
  SendMessage(WM_LBUTTONUP);
  // The second press arrives as a double click in place of another WM_LBUTTONDOWN.
  SendMessage(WM_LBUTTONDBLCLK);
  SendMessage(WM_LBUTTONUP);
}

}  // namespace fadrix
