#include "app/FadrixWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <bit>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

#include "app/ErrorReport.h"
#include "app/GlPresenter.h"
#include "app/ShmPresenter.h"
#include "app/Picture.h"

namespace fadrix::app {

namespace {

const QEvent::Type MessageEventType = QEvent::Type(QEvent::registerEventType());

// A message posted to the control, carried through Qt's event queue so that
// it arrives on the user-interface thread in the order posted.
class TMessageEvent : public QEvent {
 public:
  TMessageEvent(UINT msg, WPARAM wParam, LPARAM lParam)
      : QEvent(MessageEventType), Msg(msg), WParam(wParam), LParam(lParam) {}
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

std::atomic<bool> GOpenGLAllowed{false};
std::atomic<bool> GSharedMemoryAllowed{false};

}  // namespace

TFadrixWindow::TFadrixWindow(QWidget* parent) : QWidget(parent), TSurfaceWindow(plSurfaceUnlocked) {
  // The control paints every pixel itself; nothing is erased beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::ClickFocus);
  ResizeSurface();
  if (GOpenGLAllowed.load() && TGlPresenter::Available()) MakePresenter();
  FControl = std::make_unique<TFadrix>(*this);
  if (!FGl && GSharedMemoryAllowed.load()) FShm = TShmPresenter::Make();
  if (FShm) {
    // The surface is made anew in memory the server can map.
    Surface().SetShareable(true);
    Surface().SetSize(0, 0);
    ResizeSurface();
    FControl->Media().SetShareable(true);
  }
}

// The presenter's native window does not follow the host into another
// top-level window (going full screen and back) under X11: a new presenter
// is made there.
void TFadrixWindow::MakePresenter() {
  FGlContainer.reset();
  FGl = new TGlPresenter(*this, this, [this] { return FrameLog(); });
  FGlContainer.reset(FGl->Widget());
  FGlContainer->setGeometry(rect());
  if (isVisible()) FGlContainer->show();
}

void TFadrixWindow::SetOpenGLAllowed(bool allowed) { GOpenGLAllowed = allowed; }

void TFadrixWindow::SetSharedMemoryAllowed(bool allowed) { GSharedMemoryAllowed = allowed; }

QImage TFadrixWindow::GrabOpenGL() const { return FGl ? FGl->GrabFramebuffer() : QImage(); }

TFadrixWindow::~TFadrixWindow() {
  {
    // A frame taken before this is settled into the surface; none is taken
    // after it.
    std::lock_guard frame(FControl->FrameLock());
    FDestroying = true;
    SettleFrame(nullptr);
  }
  // delete, not reset(): reset() empties the pointer before the control's
  // destructor has ended its transition, and a frame in flight until then
  // still presents through this window, which asks the control for its times.
  delete FControl.get();
  (void)FControl.release();
}

// ---------------------------------------------------------------- geometry

int TFadrixWindow::ClientWidth() const { return int(std::lround(width() * devicePixelRatioF())); }
int TFadrixWindow::ClientHeight() const { return int(std::lround(height() * devicePixelRatioF())); }

void TFadrixWindow::SetBounds(int width, int height) {
  const qreal dpr = devicePixelRatioF();
  resize(int(std::lround(std::max(width, 0) / dpr)), int(std::lround(std::max(height, 0) / dpr)));
}

QRect TFadrixWindow::ToLogical(const TRect& r) const {
  const qreal dpr = devicePixelRatioF();
  const int l = int(std::floor(r.Left / dpr)), t = int(std::floor(r.Top / dpr));
  const int rr = int(std::ceil(r.Right / dpr)), b = int(std::ceil(r.Bottom / dpr));
  return QRect(l, t, rr - l, b - t);
}

TRect TFadrixWindow::ToDevice(const QRect& r) const {
  const qreal dpr = devicePixelRatioF();
  return {int(std::floor(r.left() * dpr)), int(std::floor(r.top() * dpr)),
          int(std::ceil((r.right() + 1) * dpr)), int(std::ceil((r.bottom() + 1) * dpr))};
}

void TFadrixWindow::resizeEvent(QResizeEvent*) {
  if (FGl) FGlContainer->setGeometry(rect());
  if (Surface().Width() == ClientWidth() && Surface().Height() == ClientHeight()) return;
  if (!FDestroying) SettleFrame(nullptr);
  ResizeSurface();
  InvalidateRect(nullptr, true);
  Send(WM_SIZE, 0, LPARAM(ClientWidth()) | (LPARAM(ClientHeight()) << 16));
}

// ---------------------------------------------------------------- drawing

void TFadrixWindow::Present(const TRect& painted, TPresentKind kind) {
  if (kind == pkFrame) {
    PresentFrame(TRegion(painted));
    return;
  }
  if (FInPaint && FPaintRegion.contains(ToLogical(painted))) {
    // Inside a paint the painted region is presented anyway; OpenGL only
    // uploads what it is told changed.
    if (FGl) FGl->MarkChanged(painted.Top, painted.Bottom);
    return;
  }
  ScheduleUpdate(TRegion(painted));
}

void TFadrixWindow::PresentFrame(const TRegion& painted) {
  const TFrameTimes times = Control().FrameTimes();
  if (auto log = FrameLog()) log->Drawn(times, TFrameClock::now());
  if (QThread::currentThread() != thread()) {
    std::lock_guard lock(FMutex);
    FPendingDue = times.Scheduled;
  }
  // A frame drawn on the user-interface thread reaches the screen at once,
  // as a direct paint would: the caller may block right after (a held
  // picture).
  if (QThread::currentThread() == thread() && !FInPaint && isVisible() && !painted.IsEmpty()) {
    ShowNow(painted);
    return;
  }
  ScheduleUpdate(painted);
}

bool TFadrixWindow::TakeFrame(const TBitmap& frame, const TRect& source, const TRect& dest, const TRegion* changed) {
  // OpenGL uploads the surface, and a stretch is drawn into it.
  if (FGl || FDestroying || !FControl || &frame != &FControl->Media() || source.Width() != dest.Width() ||
      source.Height() != dest.Height())
    return false;
  const TPoint origin{dest.Left - source.Left, dest.Top - source.Top};
  const TRect shown = IntersectRect(IntersectRect(dest, ClientRect()),
                                    OffsetRect({0, 0, frame.Width(), frame.Height()}, origin.x, origin.y));
  // The frame before this one is on the screen or on its way there: only
  // what changed since has to follow it.
  const bool follows = changed && !FFrameRect.IsEmpty() && origin == FFrameOrigin && shown == FFrameRect;
  if (!FFrameRect.IsEmpty() && (origin != FFrameOrigin ||
                                IntersectRect(FFrameRect, shown) != FFrameRect))
    SettleFrame(nullptr);
  FFrameRect = shown;
  FFrameOrigin = origin;
  if (!follows) {
    PresentFrame(TRegion(shown));
    return true;
  }
  TRegion present(*changed);
  present.Offset(origin.x, origin.y);
  present.IntersectRect(shown);
  // A frame like the one before still goes through, one pixel of it, so that
  // its time is kept as any other's.
  if (present.IsEmpty() && !shown.IsEmpty())
    present = TRegion(TRect{shown.Left, shown.Top, shown.Left + 1, shown.Top + 1});
  PresentFrame(present);
  return true;
}

// The surface shows the frame just painted: held as taken, it reads the same
// pixels from Media, and the next frame need only bring what changed.
void TFadrixWindow::FramePainted(const TBitmap& frame, const TRect& source, const TRect& dest) {
  if (FGl || FDestroying || !FControl || &frame != &FControl->Media() || source.Width() != dest.Width() ||
      source.Height() != dest.Height())
    return;
  const TPoint origin{dest.Left - source.Left, dest.Top - source.Top};
  SettleFrame(nullptr);
  FFrameRect = IntersectRect(IntersectRect(dest, ClientRect()),
                             OffsetRect({0, 0, frame.Width(), frame.Height()}, origin.x, origin.y));
  FFrameOrigin = origin;
}

// Before something else paints into the surface (under FrameLock): the
// frame's pixels go there first, unless they are all painted over or none is.
void TFadrixWindow::SettleFrame(const TRegion* repainted) {
  if (!FControl) return;
  std::lock_guard frame(FControl->FrameLock());
  if (FFrameRect.IsEmpty()) return;
  if (FShm) FShm->Wait();
  if (repainted) {
    TRegion left(FFrameRect);
    left.Combine(*repainted, RGN_DIFF);
    if (left.IsEmpty()) {
      FFrameRect = {};
      return;
    }
    TRegion hit(FFrameRect);
    hit.Combine(*repainted, RGN_AND);
    if (hit.IsEmpty()) return;
  }
  const TFrameView shown = ShownFrame();
  FFrameRect = {};
  const TRect r = IntersectRect(shown.Rect, {0, 0, Surface().Width(), Surface().Height()});
  if (r.IsEmpty()) return;
  const TCanvasLock surfaceLock = LockSurface();
  const TCanvasLock mediaLock(shown.Pixels->Canvas());
  BitBlt(Surface().Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), shown.Pixels->Canvas().Handle(),
         r.Left - shown.Origin.x, r.Top - shown.Origin.y, SRCCOPY);
}

// The server may still be reading the frame put from Media or the surface.
void TFadrixWindow::FrameWillBeDrawn() {
  if (!FShm) return;
  const auto begun = TFrameClock::now();
  FShm->Wait();
  if (TFrameClock::now() - begun > std::chrono::milliseconds(1)) FComposeWaited = true;
}

// A frame put from Media cannot overlap the next frame's composing, as a copy
// through the backing store can. When frames that waited for the server's
// copy of the one before come late again and again (a slow server, a busy
// machine), frames go through the backing store for a while: 4 s, twice as
// long each time the puts fail again within 20 s, up to a minute.
void TFadrixWindow::CountServerWait(TFrameClock::time_point due, TFrameClock::time_point shown) {
  const bool waitedLate = FComposeWaited.exchange(false) && shown - due > std::chrono::milliseconds(2);
  FLateAfterWaits = ((FLateAfterWaits << 1) | std::uint32_t(waitedLate)) & 0xFFFF;
  constexpr int kMostLate = 3;  // of the last 16 frames
  if (shown < FCopyUntil || std::popcount(FLateAfterWaits) <= kMostLate) return;
  FLateAfterWaits = 0;
  const bool again = shown - FCopyUntil < std::chrono::seconds(20);
  FCopyFor = again ? std::min(FCopyFor * 2, std::chrono::seconds(60)) : std::chrono::seconds(4);
  FCopyUntil = shown + FCopyFor;
}

HDC TFadrixWindow::GetDC() {
  if (!FDestroying) SettleFrame(nullptr);
  if (FShm) FShm->Wait();
  return TSurfaceWindow::GetDC();
}

HDC TFadrixWindow::BeginPaint(TPaintStruct& ps) {
  if (!FDestroying) {
    const TRegion invalid = InvalidRegion();
    SettleFrame(&invalid);
  }
  if (FShm) FShm->Wait();
  return TSurfaceWindow::BeginPaint(ps);
}

// Any thread: remembers what must reach the screen and posts one flush for
// all of it; the flush asks Qt for the repaint on the user-interface thread.
void TFadrixWindow::ScheduleUpdate(const TRegion& device) {
  if (device.IsEmpty()) return;
  bool post;
  {
    std::lock_guard lock(FMutex);
    post = FPendingUpdate.IsEmpty();
    if (post) FHandedOver = TFrameClock::now();
    FPendingUpdate.Combine(device, RGN_OR);
  }
  if (post) QMetaObject::invokeMethod(this, &TFadrixWindow::FlushUpdates, Qt::QueuedConnection);
}

void TFadrixWindow::FlushUpdates() {
  const auto now = TFrameClock::now();
  TRegion r;
  TFrameClock::time_point handedOver, due;
  {
    std::unique_lock lock(FMutex);
    // A frame of the timer thread that is ready before its time waits for
    // it, so that frames reach the screen at their times, not at whenever
    // they were composed (the timer starts them early by what they cost).
    TRegion pending = Repainted(FPendingUpdate);
    const auto showCost = std::chrono::microseconds(std::int64_t(FShowCost.Predict(double(pending.Area()))));
    const auto release = FPendingDue - showCost;
    const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(release - now);
    if (!FPendingUpdate.IsEmpty() && wait > std::chrono::microseconds(0) && wait < std::chrono::seconds(1)) {
      // The event loop's timers keep whole milliseconds: they wake this a
      // little early, and the last stretch is slept exactly.
      constexpr auto kSlept = std::chrono::microseconds(1500);
      FHeld = true;
      if (wait > kSlept) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(wait - kSlept + std::chrono::microseconds(500));
        QTimer::singleShot(int(std::max<std::int64_t>(ms.count(), 1)), Qt::PreciseTimer, this,
                           &TFadrixWindow::FlushUpdates);
        return;
      }
      // Not under the lock: the timer thread hands over its next frame meanwhile.
      lock.unlock();
      std::this_thread::sleep_until(release);
      lock.lock();
      pending = Repainted(FPendingUpdate);
    }
    FPendingUpdate = TRegion();
    r = std::move(pending);
    // The wait is not the frame's cost.
    handedOver = std::exchange(FHeld, false) ? now : FHandedOver;
    due = FPendingDue;
  }
  if (r.IsEmpty()) return;
  const auto showing = TFrameClock::now();
  ShowNow(r);
  const auto shown = TFrameClock::now();
  auto us = [](TFrameClock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); };
  FShowCost.Add(double(r.Area()), double(us(shown - showing)));
  if (FShm) CountServerWait(due, shown);
  const std::int64_t was = FPresentCostUs.load();
  FPresentCostUs = was == 0 ? us(shown - handedOver) : was + (us(shown - handedOver) - was) / 8;
}

// What of `device` is repainted: a region of many pieces (a dissolve's) goes
// as its bounding box, as each piece costs the window system a request of
// its own.
TRegion TFadrixWindow::Repainted(const TRegion& device) {
  constexpr std::size_t kMostPieces = 32;
  if (device.Kind() != COMPLEXREGION || device.Rects().size() <= kMostPieces) return device;
  return TRegion(device.Box());
}

// Device pixels to the widget's, whole pixels outward.
QRegion TFadrixWindow::ToLogical(const TRegion& device) const {
  QRegion logical;
  for (const TRect& piece : device.Rects()) logical += ToLogical(piece);
  return logical;
}

// A frame goes to the screen now rather than after one more trip through the
// event queue; repaint only paints what is visible.
void TFadrixWindow::ShowNow(const TRegion& device) {
  if (!FGl) {
    if (!isVisible())
      update(ToLogical(device));
    else if (!FShm || TFrameClock::now() < FCopyUntil || !ShowShared(device))
      repaint(ToLogical(device));
    return;
  }
  // The child covers this widget, which Qt then need not paint: the control
  // paints what is invalid here.
  PaintInvalid();
  const TRect box = device.Box();
  FGl->MarkChanged(box.Top, box.Bottom);
  if (isVisible())
    FGl->Present();
  else
    FGl->Update();
}

// Where the pixels shown in `deviceRect` (inside the surface) come from:
// take(bitmap, part, origin) for the part in the frame taken, from Media,
// then for each piece of the rest, from the surface; origin is where the
// bitmap's (0, 0) lands. Under FrameLock and the surface lock.
template <class TTake>
void TFadrixWindow::ForShownParts(const TRect& deviceRect, const TFrameView& frame, TTake&& take) const {
  const QRect r(deviceRect.Left, deviceRect.Top, deviceRect.Width(), deviceRect.Height());
  QRegion fromSurface(r);
  if (frame.Pixels) {
    const QRect part = r & QRect(frame.Rect.Left, frame.Rect.Top, frame.Rect.Width(), frame.Rect.Height());
    if (!part.isEmpty()) {
      take(*frame.Pixels, part, QPoint(frame.Origin.x, frame.Origin.y));
      fromSurface -= part;
    }
  }
  for (const QRect& s : fromSurface) take(Surface(), s, QPoint());
}

// Puts `device` into the top-level window from Media and the surface, as
// paintEvent would copy it; false where it must go through the backing store
// instead: a widget lies over it, the ratio is fractional, the window or a
// bitmap does not suit the server.
bool TFadrixWindow::ShowShared(const TRegion& device) {
  QWidget* top = window();
  QWindow* handle = top->windowHandle();
  const qreal dpr = devicePixelRatioF();
  if (!handle || !handle->isExposed() || dpr != std::floor(dpr) || device.IsEmpty()) return false;
  const QRegion logical = ToLogical(device);
  if (CoveredByWidgets(logical)) return false;
  FPaintRegion = logical;
  PaintInvalid();

  std::unique_lock<TCriticalSection> frameLock;
  if (FControl && !FDestroying) frameLock = std::unique_lock(FControl->FrameLock());
  const TFrameView frame = frameLock ? ShownFrame() : TFrameView{};
  const TCanvasLock lock = LockSurface();
  const TRect surface{0, 0, Surface().Width(), Surface().Height()};
  struct TPiece {
    const TBitmap* From;
    TRect Rect;  // client device pixels
    TPoint Origin;  // where the bitmap's (0, 0) lands
  };
  std::vector<TPiece> pieces;
  for (const TRect& piece : device.Rects()) {
    const TRect r = IntersectRect(piece, surface);
    if (r.IsEmpty()) continue;
    ForShownParts(r, frame, [&](const TBitmap& from, const QRect& part, QPoint origin) {
      pieces.push_back({&from, {part.left(), part.top(), part.right() + 1, part.bottom() + 1}, {origin.x(), origin.y()}});
    });
  }
  const WId target = top->winId();
  for (const TPiece& p : pieces)
    if (!FShm->CanPut(target, *p.From)) return false;
  auto log = FrameLog();
  if (log) log->Taken();
  const auto begun = TFrameClock::now();
  const QPoint at = mapTo(top, QPoint(0, 0)) * int(dpr);
  {
    std::optional<TCanvasLock> mediaLock;
    if (frame.Pixels) mediaLock.emplace(frame.Pixels->Canvas());
    for (const TPiece& p : pieces)
      FShm->Put(target, *p.From, OffsetRect(p.Rect, -p.Origin.x, -p.Origin.y),
                {p.Rect.Left + at.x(), p.Rect.Top + at.y()});
    // The server copies them while the next frame is composed.
    FShm->Finish();
  }
  FStale = true;
  if (FExposeWatched != handle) {
    if (FExposeWatched) FExposeWatched->removeEventFilter(this);
    FExposeWatched = handle;
    handle->installEventFilter(this);
  }
  if (log) {
    const auto shown = TFrameClock::now();
    log->Shown(shown, shown - begun);
  }
  return true;
}

// Whether part of `logical` (this widget's coordinates) is not this widget's
// to show: clipped away, or under a child or a widget stacked above.
bool TFadrixWindow::CoveredByWidgets(const QRegion& logical) const {
  if (!(logical - visibleRegion()).isEmpty()) return true;
  auto over = [&](const QObjectList& stack, qsizetype from, const QWidget* parent) {
    const QPoint at = mapTo(parent, QPoint());
    for (qsizetype i = from; i < stack.size(); ++i) {
      const auto* w = qobject_cast<const QWidget*>(stack[i]);
      if (w && !w->isWindow() && w->isVisible() && logical.intersects(w->geometry().translated(-at))) return true;
    }
    return false;
  };
  if (over(children(), 0, this)) return true;
  for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
    const QObjectList& siblings = w->parentWidget()->children();
    if (over(siblings, siblings.indexOf(w) + 1, w->parentWidget())) return true;
  }
  return false;
}

void TFadrixWindow::PaintInvalid() {
  if (!HasInvalid()) return;
  FInPaint = true;
  FPaintRegion = FGl ? QRegion(rect()) : FPaintRegion;
  Send(WM_PAINT);
  FInPaint = false;
}

void TFadrixWindow::paintEvent(QPaintEvent* e) {
  if (FGl) {
    PaintInvalid();
    for (const QRect& logical : e->region()) {
      const TRect r = ToDevice(logical);
      FGl->MarkChanged(r.Top, r.Bottom);
    }
    FGl->Update();
    return;
  }
  FPaintRegion = e->region();
  PaintInvalid();

  QPainter painter(this);
  const qreal dpr = devicePixelRatioF();
  // Paint in device pixels: the surface lands 1:1, also at fractional ratios.
  painter.scale(1 / dpr, 1 / dpr);
  // The frame taken is read from Media, under FrameLock.
  std::unique_lock<TCriticalSection> frameLock;
  if (FControl && !FDestroying) frameLock = std::unique_lock(FControl->FrameLock());
  const TFrameView frame = frameLock ? ShownFrame() : TFrameView{};
  const TCanvasLock lock = LockSurface();
  const TBitmap& surfaceBitmap = Surface();
  const TRect surface{0, 0, surfaceBitmap.Width(), surfaceBitmap.Height()};
  if (auto log = FrameLog()) log->Taken();
  QImage* store = WritableStore(painter);
  const QPoint offset = store ? painter.deviceTransform().map(QPoint(0, 0)) : QPoint();
  const QRegion storeClip = store ? painter.paintEngine()->systemClip() : QRegion();
  for (const QRect& logical : e->region()) {
    const TRect r = IntersectRect(ToDevice(logical), surface);
    if (r.IsEmpty()) continue;
    if (store) {
      // Straight into the backing store, one pass that also makes the fourth
      // byte opaque, as the store's format wants it.
      const QRect at = QRect(r.Left, r.Top, r.Width(), r.Height()).translated(offset) & store->rect();
      for (const QRect& d : storeClip.isEmpty() ? QRegion(at) : storeClip.intersected(at))
        CopyShown({d.left() - offset.x(), d.top() - offset.y(), d.right() + 1 - offset.x(), d.bottom() + 1 - offset.y()},
                  frame, *store, offset);
      continue;
    }
    QImage part(r.Width(), r.Height(), QImage::Format_RGB32);
    CopyShown(r, frame, part, QPoint(-r.Left, -r.Top));
    painter.drawImage(QPoint(r.Left, r.Top), part);
  }
}

// Under FrameLock: the frame taken, in Media.
TFadrixWindow::TFrameView TFadrixWindow::ShownFrame() const {
  if (FFrameRect.IsEmpty() || !FControl) return {};
  const TBitmap& media = FControl->Media();
  const TRect r = IntersectRect(FFrameRect,
                                OffsetRect({0, 0, media.Width(), media.Height()}, FFrameOrigin.x, FFrameOrigin.y));
  if (r.IsEmpty()) return {};
  return {&media, r, FFrameOrigin};
}

// The pixels shown in `deviceRect` (inside the surface) into `to`, moved by
// `offset`: the frame's from Media, the rest from the surface. Under FrameLock
// and the surface lock.
void TFadrixWindow::CopyShown(const TRect& deviceRect, const TFrameView& frame, QImage& to, QPoint offset) const {
  ForShownParts(deviceRect, frame, [&](const TBitmap& from, const QRect& part, QPoint origin) {
    std::optional<TCanvasLock> lock;
    if (&from != &Surface()) lock.emplace(from.Canvas());
    qt::CopyBitmapToImage(from, part.topLeft() - origin, to, part.translated(offset));
  });
}

// The raster backing store a paint event draws into, when the surface's
// pixels can be written into it directly: an image of opaque 32-bit pixels
// that the painter maps the widget into by a whole-pixel offset. Null
// otherwise (another paint engine, a grab into a pixmap, a transform).
QImage* TFadrixWindow::WritableStore(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
    return nullptr;
  return image;
}

std::shared_ptr<TFrameLog> TFadrixWindow::FrameLog() {
  std::lock_guard lock(FMutex);
  return FFrameLog;
}

void TFadrixWindow::SetFrameLog(std::shared_ptr<TFrameLog> log) {
  {
    std::lock_guard lock(FMutex);
    FFrameLog = std::move(log);
  }
  WatchTopLevel();
}

void TFadrixWindow::WatchTopLevel() {
  if (FWatched) FWatched->removeEventFilter(this);
  FWatched = FrameLog() ? window() : nullptr;
  if (FWatched) FWatched->installEventFilter(this);
}

// A top-level window paints and flushes its backing store in one update
// request: the frame is on the screen when the request has been handled.
bool TFadrixWindow::eventFilter(QObject* watched, QEvent* e) {
  // Marked for repainting before Qt handles the exposure, which then paints
  // it instead of flushing the older pixels of its backing store.
  if (e->type() == QEvent::Expose && watched == FExposeWatched && FStale) {
    FStale = false;
    update();
  }
  if (e->type() != QEvent::UpdateRequest || watched != FWatched) return false;
  auto log = FrameLog();
  if (!log) return false;
  const auto begun = TFrameClock::now();
  static_cast<QObject*>(watched)->event(e);
  const auto shown = TFrameClock::now();
  log->Shown(shown, shown - begun);
  return true;
}

QImage TFadrixWindow::Grab() const {
  std::unique_lock<TCriticalSection> frame;
  if (FControl && !FDestroying) frame = std::unique_lock(FControl->FrameLock());
  const TCanvasLock lock = LockSurface();
  QImage shown(Surface().Width(), Surface().Height(), QImage::Format_RGB32);
  if (!shown.isNull()) CopyShown({0, 0, shown.width(), shown.height()}, frame ? ShownFrame() : TFrameView{}, shown, QPoint());
  return shown;
}

// ---------------------------------------------------------------- messages

bool TFadrixWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!Client() || FDestroying) return false;
  QCoreApplication::postEvent(this, new TMessageEvent(msg, wParam, lParam));
  return true;
}

void TFadrixWindow::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowClient* client = Client();
  if (!client) return;
  TMessage message{msg, wParam, lParam, 0};
  Guarded([&] { client->WndProc(message); });
}

bool TFadrixWindow::event(QEvent* e) {
  if (e->type() == MessageEventType) {
    auto* m = static_cast<TMessageEvent*>(e);
    Send(m->Msg, m->WParam, m->LParam);
    return true;
  }
  if (e->type() == QEvent::ParentChange && FWatched) WatchTopLevel();
  if (e->type() == QEvent::ParentChange && FGl) MakePresenter();
  return QWidget::event(e);
}

void TFadrixWindow::ProcessMessages(DWORD waitMs) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (waitMs == 0) return;
  // Sleep in the event loop until something arrives or the time is up.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(int(waitMs));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TFadrixWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDOWN);
  QWidget::mousePressEvent(e);
}

void TFadrixWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONUP);
  QWidget::mouseReleaseEvent(e);
}

void TFadrixWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Send(WM_LBUTTONDBLCLK);
  e->accept();
}

void TFadrixWindow::keyPressEvent(QKeyEvent* e) {
  int key = e->key() == Qt::Key_Escape ? 27 : e->key();
  if (OnKeyDown) Guarded([&] { OnKeyDown(key); });
  if (key == 0) {
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFadrixWindow::enterEvent(QEnterEvent* e) {
  Send(CM_MOUSEENTER);
  QWidget::enterEvent(e);
}

void TFadrixWindow::leaveEvent(QEvent* e) {
  Send(CM_MOUSELEAVE);
  QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------- properties

void TFadrixWindow::SetHintFooter(const QString& value) {
  FHintFooter = value;
  HintChanged();
}

void TFadrixWindow::HintChanged() {
  QString tip;
  if (ShowHint()) {
    tip = QString::fromStdString(Hint());
    if (!FHintFooter.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + FHintFooter;
  }
  setToolTip(tip);
}

}  // namespace fadrix::app
