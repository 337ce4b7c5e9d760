// TFadrixWindow: the Qt widget that hosts a TFadrix control.
//
// The widget keeps the control's window surface, a 32-bit bitmap of the
// client area in device pixels, and presents it in paintEvent. Two threads
// draw into the surface: the user-interface thread (the control's paint
// handler, inline frames) and the timer thread of a timed transition, which
// paints frames under the control's FrameLock. Neither touches the widget
// itself while drawing: ReleaseDC records the painted rectangle and posts one
// queued repaint for it, which the user-interface thread performs.
//
// The control's messages (TM_PROGRESS, TM_COMPLETE, ...) are posted as Qt
// events to the widget and reach the control in the order posted. Mouse
// clicks, double clicks, enter, leave and resizing become the window messages
// the control expects. An error raised while the control handles a message
// goes to the application's error report (ErrorReport.h).
//
// The widget owns its control and destroys it first, so the window outlives
// the control.
#pragma once

#include <QRegion>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "control/Fadrix.h"
#include "platform/Region.h"

namespace fadrix::app {

class TFadrixWindow : public QWidget, public TWindow {
  Q_OBJECT

 public:
  explicit TFadrixWindow(QWidget* parent = nullptr);
  ~TFadrixWindow() override;

  TFadrix& Control() const { return *FControl; }

  // TWindow.
  void SetClient(TWindowClient* client) override;
  bool HandleAllocated() const override { return true; }
  void HandleNeeded() override {}
  int Width() const override { return ClientWidth(); }
  int Height() const override { return ClientHeight(); }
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
  bool Loading() const override { return false; }
  bool Destroying() const override { return FDestroying.load(); }
  TAlign Align() const override { return FAlign; }
  void SetAlign(TAlign value) override { FAlign = value; }
  bool AutoSize() const override { return FAutoSize; }
  void SetAutoSize(bool value) override;
  void AdjustSize() override;
  TColor Color() const override { return FColor; }
  void SetColor(TColor value) override;
  bool ShowHint() const override { return FShowHint; }
  void SetShowHint(bool value) override;
  std::string Hint() const override { return FHint; }
  void SetHint(const std::string& value) override;

  // Lines shown under the control's hint while it shows one (the keys).
  void SetHintFooter(const QString& value);

  // A copy of the client area as presented (device pixels).
  QImage Grab() const;

  // Key presses while the widget has the focus; the main window previews
  // them. Setting the key to 0 swallows it.
  std::function<void(int& key)> OnKeyDown;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  void ScheduleUpdate(const TRect& deviceRect);
  void FlushUpdates();
  void ResizeSurface();
  QRect ToLogical(const TRect& r) const;
  TRect ToDevice(const QRect& r) const;
  void ApplyToolTip();

  TBitmap FSurface;  // its canvas lock guards the pixels
  TWindowClient* FClient = nullptr;
  std::atomic<bool> FDestroying{false};
  bool FInPaint = false;
  QRegion FPaintRegion;  // of the paint event being handled
  TAlign FAlign = alNone;
  bool FAutoSize = false;
  TColor FColor = clWindow;
  bool FShowHint = false;
  std::string FHint;
  QString FHintFooter;

  std::mutex FMutex;     // guards the two fields below
  TRegion FInvalid;      // waits for the control's paint handler
  TRect FPendingUpdate;  // drawn, not yet presented; a flush is posted
  std::unique_ptr<TFadrix> FControl;
};

}  // namespace fadrix::app
