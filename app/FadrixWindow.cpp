#include "app/FadrixWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <cmath>

#include "app/ErrorReport.h"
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

TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

}  // namespace

TFadrixWindow::TFadrixWindow(QWidget* parent) : QWidget(parent) {
  // The control paints every pixel itself; nothing is erased beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::ClickFocus);
  ResizeSurface();
  FControl = std::make_unique<TFadrix>(*this);
}

TFadrixWindow::~TFadrixWindow() {
  FDestroying = true;
  FControl.reset();
}

void TFadrixWindow::SetClient(TWindowClient* client) {
  std::lock_guard lock(FMutex);
  FClient = client;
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

void TFadrixWindow::ResizeSurface() {
  TCanvasLock lock(FSurface.Canvas());
  FSurface.Canvas().Brush.Color = FColor;
  FSurface.SetSize(ClientWidth(), ClientHeight());
}

void TFadrixWindow::resizeEvent(QResizeEvent*) {
  if (FSurface.Width() == ClientWidth() && FSurface.Height() == ClientHeight()) return;
  ResizeSurface();
  InvalidateRect(nullptr, true);
  Send(WM_SIZE, 0, LPARAM(ClientWidth()) | (LPARAM(ClientHeight()) << 16));
}

void TFadrixWindow::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

void TFadrixWindow::AdjustSize() {
  if (!FAutoSize || !FClient) return;
  int w = Width(), h = Height();
  if (FClient->CanAutoSize(w, h)) SetBounds(w, h);
}

// ---------------------------------------------------------------- drawing

HDC TFadrixWindow::GetDC() {
  FSurface.Canvas().Lock();
  return new TDeviceContext(FSurface);
}

void TFadrixWindow::ReleaseDC(HDC dc) {
  if (!dc) return;
  const TRect painted = dc->TakeDirtyRect();
  delete dc;
  FSurface.Canvas().Unlock();
  // A frame drawn on the user-interface thread reaches the screen at once, as
  // a direct paint would: the caller may block right after (a held picture).
  if (QThread::currentThread() == thread() && !FInPaint && isVisible() && !painted.IsEmpty()) {
    repaint(ToLogical(painted));
    return;
  }
  ScheduleUpdate(painted);
}

HDC TFadrixWindow::BeginPaint(TPaintStruct& ps) {
  TRegion invalid;
  {
    std::lock_guard lock(FMutex);
    invalid = std::move(FInvalid);
    FInvalid = TRegion();
  }
  invalid.IntersectRect({0, 0, ClientWidth(), ClientHeight()});
  FSurface.Canvas().Lock();
  ps.DC = new TDeviceContext(FSurface);
  ps.DC->SetClip(&invalid);
  ps.rcPaint = invalid.Box();
  return ps.DC;
}

void TFadrixWindow::EndPaint(const TPaintStruct& ps) {
  if (!ps.DC) return;
  const TRect painted = ps.DC->TakeDirtyRect();
  delete ps.DC;
  FSurface.Canvas().Unlock();
  // Inside paintEvent the event's region is presented anyway.
  if (FInPaint && FPaintRegion.contains(ToLogical(painted))) return;
  ScheduleUpdate(painted);
}

void TFadrixWindow::ValidateRect(const TRect* rect) {
  std::lock_guard lock(FMutex);
  if (rect)
    FInvalid.SubtractRect(*rect);
  else
    FInvalid = TRegion();
}

void TFadrixWindow::InvalidateRect(const TRect* rect, bool) {
  const TRect client{0, 0, ClientWidth(), ClientHeight()};
  const TRect r = rect ? IntersectRect(*rect, client) : client;
  if (r.IsEmpty()) return;
  {
    std::lock_guard lock(FMutex);
    FInvalid.Combine(TRegion(r), RGN_OR);
  }
  ScheduleUpdate(r);
}

// Any thread: remembers what must reach the screen and posts one flush for
// all of it; the flush asks Qt for the repaint on the user-interface thread.
void TFadrixWindow::ScheduleUpdate(const TRect& deviceRect) {
  if (deviceRect.IsEmpty()) return;
  bool post;
  {
    std::lock_guard lock(FMutex);
    post = FPendingUpdate.IsEmpty();
    FPendingUpdate = Union(FPendingUpdate, deviceRect);
  }
  if (post) QMetaObject::invokeMethod(this, &TFadrixWindow::FlushUpdates, Qt::QueuedConnection);
}

void TFadrixWindow::FlushUpdates() {
  TRect r;
  {
    std::lock_guard lock(FMutex);
    r = std::exchange(FPendingUpdate, TRect{});
  }
  if (!r.IsEmpty()) update(ToLogical(r));
}

void TFadrixWindow::paintEvent(QPaintEvent* e) {
  bool invalid;
  {
    std::lock_guard lock(FMutex);
    invalid = !FInvalid.IsEmpty();
  }
  if (invalid) {
    FInPaint = true;
    FPaintRegion = e->region();
    Send(WM_PAINT);
    FInPaint = false;
  }

  QPainter painter(this);
  const qreal dpr = devicePixelRatioF();
  // Paint in device pixels: the surface lands 1:1, also at fractional ratios.
  painter.scale(1 / dpr, 1 / dpr);
  TCanvasLock lock(FSurface.Canvas());
  const TRect surface{0, 0, FSurface.Width(), FSurface.Height()};
  for (const QRect& logical : e->region()) {
    const TRect r = IntersectRect(ToDevice(logical), surface);
    if (r.IsEmpty()) continue;
    QImage part(r.Width(), r.Height(), QImage::Format_RGB32);
    for (int y = r.Top; y < r.Bottom; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(FSurface.ScanLine(y)) + r.Left;
      auto* dst = reinterpret_cast<QRgb*>(part.scanLine(y - r.Top));
      for (int x = 0; x < r.Width(); ++x) dst[x] = src[x] | 0xFF000000u;
    }
    painter.drawImage(QPoint(r.Left, r.Top), part);
  }
}

QImage TFadrixWindow::Grab() const {
  TCanvasLock lock(FSurface.Canvas());
  return ImageFromBitmap(FSurface);
}

// ---------------------------------------------------------------- messages

bool TFadrixWindow::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard lock(FMutex);
    if (!FClient || FDestroying) return false;
  }
  QCoreApplication::postEvent(this, new TMessageEvent(msg, wParam, lParam));
  return true;
}

void TFadrixWindow::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindowClient* client;
  {
    std::lock_guard lock(FMutex);
    client = FClient;
  }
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

void TFadrixWindow::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  {
    TCanvasLock lock(FSurface.Canvas());
    FSurface.Canvas().Brush.Color = value;
  }
  InvalidateRect(nullptr, true);
}

void TFadrixWindow::SetShowHint(bool value) {
  FShowHint = value;
  ApplyToolTip();
}

void TFadrixWindow::SetHint(const std::string& value) {
  FHint = value;
  ApplyToolTip();
}

void TFadrixWindow::SetHintFooter(const QString& value) {
  FHintFooter = value;
  ApplyToolTip();
}

void TFadrixWindow::ApplyToolTip() {
  QString tip;
  if (FShowHint) {
    tip = QString::fromStdString(FHint);
    if (!FHintFooter.isEmpty()) tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + FHintFooter;
  }
  setToolTip(tip);
}

}  // namespace fadrix::app
