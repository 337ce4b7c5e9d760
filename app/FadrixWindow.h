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
// A frame painted straight onto the window 1:1 is not copied into the
// surface: paintEvent takes its pixels from the control's Media into the
// backing store in one pass (under FrameLock), and the surface gets them only
// before something else paints over them there (GetDC, BeginPaint). So a
// frame is copied once on its way to the screen.
//
// Where OpenGL is allowed and available, a child TGlPresenter shows the
// surface instead of the raster backing store; the pixels are the same.
// Otherwise, on X11 and where the program allows it, a TShmPresenter puts
// what changed into the window
// straight from the memory of Media and the surface, with no copy on this
// side, wherever no widget of Qt's lies over it; the rest goes through the
// backing store as above. The backing store under the widget then holds older
// pixels, so the widget is repainted there before an exposure shows them.
// While the server's copies keep the next frames waiting and late, frames go
// through the backing store for a while (CountServerWait).
//
// The widget owns its control and destroys it first, so the window outlives
// the control.
#pragma once

#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "control/Fadrix.h"
#include "app/ShowCost.h"
#include "control/FrameLog.h"
#include "control/SurfaceWindow.h"

namespace fadrix::app {

class TGlPresenter;
class TShmPresenter;

class TFadrixWindow : public QWidget, public TSurfaceWindow {
  Q_OBJECT

 public:
  explicit TFadrixWindow(QWidget* parent = nullptr);
  ~TFadrixWindow() override;

  TFadrix& Control() const { return *FControl; }

  // TWindow.
  bool HandleAllocated() const override { return true; }
  void HandleNeeded() override {}
  int Width() const override { return ClientWidth(); }
  int Height() const override { return ClientHeight(); }
  void SetBounds(int width, int height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  bool PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void ProcessMessages(DWORD waitMs = 0) override;
  bool Loading() const override { return false; }
  bool Destroying() const override { return FDestroying.load(); }
  HDC GetDC() override;
  HDC BeginPaint(TPaintStruct& ps) override;
  bool TakeFrame(const TBitmap& frame, const TRect& source, const TRect& dest, const TRegion* changed) override;
  void ReleaseFrame() override { SettleFrame(nullptr); }
  void FrameWillBeDrawn() override;
  void FramePainted(const TBitmap& frame, const TRect& source, const TRect& dest) override;
  std::optional<std::chrono::microseconds> PresentCost() const override {
    return std::chrono::microseconds(FPresentCostUs.load());
  }

  // Lines shown under the control's hint while it shows one (the keys).
  void SetHintFooter(const QString& value);

  // A copy of the client area as presented (device pixels).
  QImage Grab() const;

  // Whether windows made from now on may present through OpenGL (when the
  // system gives a context). Off unless the program turns it on.
  static void SetOpenGLAllowed(bool allowed);
  // Whether this window presents through OpenGL; then what OpenGL shows,
  // read back from its framebuffer (device pixels).
  bool PresentsWithOpenGL() const { return FGl != nullptr; }
  QImage GrabOpenGL() const;

  // Whether windows made from now on may put frames into an X11 window from
  // the bitmaps' memory (off unless the program turns it on); whether this
  // window does.
  static void SetSharedMemoryAllowed(bool allowed);
  bool PresentsFromSharedMemory() const { return FShm != nullptr; }

  // Logs every frame that reaches the screen; null: none.
  void SetFrameLog(std::shared_ptr<TFrameLog> log);

  // Key presses while the widget has the focus; the main window previews
  // them. Setting the key to 0 swallows it.
  std::function<void(int& key)> OnKeyDown;

 protected:
  // Runs after the surface is unlocked: a repaint locks it again to copy it.
  void Present(const TRect& painted, TPresentKind kind) override;
  void Invalidated(const TRect& rect) override { ScheduleUpdate(TRegion(rect)); }
  void HintChanged() override;

  bool event(QEvent* e) override;
  // The top-level window's update requests, timed for the frame log.
  bool eventFilter(QObject* watched, QEvent* e) override;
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
  void PresentFrame(const TRegion& painted);
  void ScheduleUpdate(const TRegion& device);
  void FlushUpdates();
  void ShowNow(const TRegion& device);
  bool ShowShared(const TRegion& device);
  void CountServerWait(TFrameClock::time_point due, TFrameClock::time_point shown);
  bool CoveredByWidgets(const QRegion& logical) const;
  QRegion ToLogical(const TRegion& device) const;
  static TRegion Repainted(const TRegion& device);
  void PaintInvalid();
  QRect ToLogical(const TRect& r) const;
  TRect ToDevice(const QRect& r) const;
  static QImage* WritableStore(QPainter& painter);
  // Pixels of a frame taken, where they land (client coordinates).
  struct TFrameView {
    const TBitmap* Pixels = nullptr;
    TRect Rect;
    TPoint Origin;  // where the bitmap's (0, 0) lands
  };
  TFrameView ShownFrame() const;
  void SettleFrame(const TRegion* repainted);
  template <class TTake>
  void ForShownParts(const TRect& deviceRect, const TFrameView& frame, TTake&& take) const;
  void CopyShown(const TRect& deviceRect, const TFrameView& frame, QImage& to, QPoint offset) const;
  std::shared_ptr<TFrameLog> FrameLog();
  void WatchTopLevel();
  void MakePresenter();

  std::atomic<bool> FDestroying{false};
  // Of the last frames from the painting thread: drawn to shown, smoothed.
  std::atomic<std::int64_t> FPresentCostUs{0};
  TShowCost FShowCost;  // of ShowNow alone (user-interface thread)
  bool FInPaint = false;
  QRegion FPaintRegion;  // of the paint event being handled
  QString FHintFooter;

  // Where the surface's pixels are the control's Media instead (client
  // coordinates), and where Media's pixel (0, 0) lands; under FrameLock.
  TRect FFrameRect;
  TPoint FFrameOrigin;

  std::mutex FMutex;       // guards the fields below
  TRegion FPendingUpdate;  // drawn, not yet presented (device pixels); a flush is posted
  TFrameClock::time_point FHandedOver;  // when the oldest frame of it was drawn
  TFrameClock::time_point FPendingDue;  // when the newest frame of it is due
  bool FHeld = false;  // the flush waits for the frame's due time (user-interface thread)
  std::shared_ptr<TFrameLog> FFrameLog;
  QPointer<QWidget> FWatched;  // the top-level window whose updates are timed
  TGlPresenter* FGl = nullptr;  // null: the backing store shows the surface
  std::unique_ptr<TShmPresenter> FShm;  // null: every frame goes through the backing store
  // Puts were made since the widget was last repainted whole; the top-level
  // window whose exposures repaint it.
  bool FStale = false;
  QPointer<QWindow> FExposeWatched;
  // The last frame composed waited for the server's copy of the one before
  // (any thread); which of the last 16 frames shown were late after such a
  // wait, and until when frames go through the backing store instead
  // (user-interface thread).
  std::atomic<bool> FComposeWaited{false};
  std::uint32_t FLateAfterWaits = 0;
  TFrameClock::time_point FCopyUntil{};
  std::chrono::seconds FCopyFor{4};
  // FGl's container, which owns it: it goes with the members, after the
  // control and before the surface it reads.
  std::unique_ptr<QWidget> FGlContainer;
  std::unique_ptr<TFadrix> FControl;
};

}  // namespace fadrix::app
