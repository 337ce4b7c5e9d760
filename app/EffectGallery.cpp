/*
 * Shows a filterable grid of live effect thumbnails and reports the style picked. The filter text
 * becomes the list Shown, the grid turns positions in that list into cells, and the cells in the
 * scrolled view tell the worker which styles to draw and how large. Frames come back through one
 * posted event, on which the grid takes the latest frame and repaints. Mouse and keys, from the
 * grid or the filter box, end in MoveCursor and Pick. Cursor is a position in Shown, while
 * Current, Frame.Images and the captions go by style number, so the two kinds of index must not be
 * mixed.
 */
#include "app/EffectGallery.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "effects/Effect.h"

namespace fadrix::app {

bool StyleMatches(int style, const QString& filter) {
  const QString f = filter.trimmed();
  if (f.isEmpty()) return true;
  bool isNumber = false;
  f.toInt(&isNumber);
  // The digits are compared as text: "5" leaves 5 and 50 to 59, while "05" leaves nothing. A
  // filter that is a plain number is not looked for in the names.
  if (isNumber) return QString::number(style).startsWith(f);
  const QString name = QString::fromUtf8(EffectTable[style].Name);
  const QStringList words = f.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The words may stand in any order and match inside longer words. In a mixed filter such as "52
  // out" the number too has to occur in the name.
  return std::all_of(words.begin(), words.end(),
                     [&](const QString& w) { return name.contains(w, Qt::CaseInsensitive); });
}

// The grid of thumbnails inside the scroll area. It lays the shown styles
// out in rows as wide as the view, draws the worker's latest images and
// keeps the cursor.
class TGalleryGrid : public QWidget {
 public:
  explicit TGalleryGrid(TEffectGallery& gallery) : QWidget(nullptr), FGallery(gallery) {
    // Takes the keyboard by click as well as by Tab, so the arrow keys work right after a
    // thumbnail is clicked.
    setFocusPolicy(Qt::StrongFocus);
  }

  // Posted by the worker's thread when a frame is ready.
  static constexpr QEvent::Type FrameEvent = QEvent::Type(QEvent::User + 0x6A1);
  // True from the posting of a FrameEvent until event() takes it, so at most one waits in the
  // queue. Atomic because the worker's thread sets it and the interface thread clears it.
  std::atomic<bool> FramePending{false};

  // Style numbers from 1 up, in ascending order; empty when the filter matches nothing.
  std::vector<int> Shown;
  int Cursor = 0;  // index into Shown
  int Current = 0;  // the show's style
  // Its images are indexed by style number; the list may be shorter than that or hold null images,
  // which paintEvent allows for.
  TGalleryWorker::TFrame Frame;

  // Lays the cells out for a view `width` wide.
  void Relayout(int width) {
    const int gap = Gap();
    // One gap is set aside for the left edge, then each column takes a thumbnail and a gap. A
    // width of 980 with a gap of 8 gives 972 / 168 = 5 columns, and thumbnails of 972 / 5 - 8 =
    // 186 by 139. A view too narrow for one full column still gets one, shrunk to no less than 80.
    FColumns = std::max(1, (width - gap) / (kMinThumbWidth + gap));
    FThumb.setWidth(std::clamp((width - gap) / FColumns - gap, kMinThumbWidth / 2, kMaxThumbWidth));
    FThumb.setHeight(FThumb.width() * 3 / 4);
    // Room for two lines of caption and two spare pixels; paintEvent clips what is longer.
    FLabelHeight = 2 * fontMetrics().lineSpacing() + 2;
    // Rounds up, so a last row that is only partly filled still counts: 11 styles in 5 columns
    // make 3 rows.
    const int rows = (int(Shown.size()) + FColumns - 1) / FColumns;
    setFixedSize(std::max(width, 1), gap + rows * (CellHeight() + gap));
  }
  // "52  Expand out from centre", wrapped and centred in `width`; laid out
  // once per width.
  const QStaticText& Caption(int style, int width) {
    // A change of width or font drops every caption, as the line breaks depend on both. The list
    // has one slot more than there are effects, so that a style number indexes it directly.
    if (width != FCaptionWidth || font() != FCaptionFont) {
      FCaptions.assign(EffectCount + 1, QStaticText());
      FCaptionWidth = width;
      FCaptionFont = font();
    }
    QStaticText& t = FCaptions[std::size_t(style)];
    if (t.text().isEmpty()) {
      t.setText(QStringLiteral("%1  %2").arg(style).arg(QString::fromUtf8(EffectTable[style].Name)));
      t.setTextFormat(Qt::PlainText);
      t.setTextWidth(width);
      QTextOption o(Qt::AlignHCenter);
      o.setWrapMode(QTextOption::WordWrap);
      t.setTextOption(o);
      t.prepare(QTransform(), font());
    }
    return t;
  }
  int Columns() const { return FColumns; }
  QSize ThumbnailSize() const { return FThumb; }
  int CellHeight() const { return FThumb.height() + FLabelHeight; }
  // At least 6, since the cursor's frame reaches 3 pixels beyond its cell and two neighbouring
  // margins must fit between cells.
  int Gap() const { return std::max(6, fontMetrics().height() / 2); }

  QRect CellAt(int index) const {
    const int gap = Gap();
    const int col = index % FColumns, row = index / FColumns;
    return QRect(gap + col * (FThumb.width() + gap), gap + row * (CellHeight() + gap), FThumb.width(),
                 CellHeight());
  }
  int IndexAt(QPoint p) const {
    for (int i = 0; i < int(Shown.size()); ++i)
      if (CellAt(i).contains(p)) return i;
    // A point in a gap or past the last cell belongs to no style, and the mouse handlers ignore
    // it.
    return -1;
  }
  // The styles whose cells meet `area`.
  std::vector<int> StylesIn(const QRect& area) const {
    std::vector<int> out;
    for (int i = 0; i < int(Shown.size()); ++i)
      if (CellAt(i).intersects(area)) out.push_back(Shown[std::size_t(i)]);
    return out;
  }

  void MoveCursor(int index) {
    if (Shown.empty()) return;
    // A move past either end stops at the first or last cell: Up from position 2 with 5 columns
    // gives -3, which becomes 0.
    Cursor = std::clamp(index, 0, int(Shown.size()) - 1);
    FGallery.EnsureCursorVisible();
    update();
  }

 public:
  // A new frame repaints the thumbnails in view, not their captions.
  void UpdateThumbnails() {
    const QRect view = visibleRegion().boundingRect();
    QRegion dirty;
    for (int i = 0; i < int(Shown.size()); ++i) {
      const QRect thumb(CellAt(i).topLeft(), FThumb);
      if (thumb.intersects(view)) dirty += thumb;
    }
    update(dirty);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != FrameEvent) return QWidget::event(e);
    // Cleared before the frame is fetched: one that arrives in between posts a new event. Cleared
    // afterwards, that frame would go unannounced until another came.
    FramePending = false;
    Frame = FGallery.FWorker->LatestFrame();
    UpdateThumbnails();
    return true;
  }
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QRegion& region = e->region();
    // Qt clips painting to the event's region, so filling its whole bounding rectangle leaves
    // captions outside the region untouched.
    p.fillRect(e->rect(), palette().base());
    const qreal dpr = devicePixelRatioF();
    // Moved to a screen of another resolution: thumbnails at its pixels.
    FGallery.FWorker->SetThumbnailSize(FThumb * dpr);
    for (int i = 0; i < int(Shown.size()); ++i) {
      const QRect cell = CellAt(i), around = cell.adjusted(-3, -3, 3, 3);
      if (!region.intersects(around)) continue;
      const int style = Shown[std::size_t(i)];
      const QRect thumb(cell.topLeft(), FThumb);
      if (region.intersects(thumb)) {
        const QImage& image =
            std::size_t(style) < Frame.Images.size() ? Frame.Images[std::size_t(style)] : QImage();
        if (!image.isNull()) {
          QImage shown = image;
          shown.setDevicePixelRatio(dpr);
          // Drawn into the rectangle, not at a point, so an image made for an earlier thumbnail
          // size is scaled to fit.
          p.drawImage(thumb, shown);
        } else {
          p.fillRect(thumb, palette().mid());
        }
        if (style == Current) {
          p.setPen(QPen(palette().highlight(), 3));
          // Inset so that the 3 pixel pen stays within the thumbnail; UpdateThumbnails repaints
          // just that area, and anything outside would be left behind.
          p.drawRect(thumb.adjusted(1, 1, -2, -2));
        }
      }
      // The cursor shows also while typing in the filter, whose arrow keys
      // move it.
      if (i == Cursor) {
        p.setPen(QPen(palette().text(), 1, Qt::DashLine));
        p.drawRect(around.adjusted(0, 0, -1, -1));
      }
      const QRect label(cell.left(), thumb.bottom() + 2, cell.width(), FLabelHeight - 2);
      if (!region.intersects(label)) continue;
      p.setPen(style == Current ? palette().highlight().color() : palette().text().color());
      p.save();
      // Intersects with the clip already set, and restore() lifts it again before the next cell is
      // drawn.
      p.setClipRect(label, Qt::IntersectClip);
      p.drawStaticText(label.topLeft(), Caption(style, label.width()));
      p.restore();
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int i = IndexAt(e->position().toPoint());
    if (i < 0 || e->button() != Qt::LeftButton) return;
    MoveCursor(i);
    FGallery.Pick(Shown[std::size_t(i)], false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const int i = IndexAt(e->position().toPoint());
    if (i < 0 || e->button() != Qt::LeftButton) return;
    FGallery.Pick(Shown[std::size_t(i)], true);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!FGallery.HandleKey(e)) QWidget::keyPressEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    update();
    QWidget::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    update();
    QWidget::focusOutEvent(e);
  }

 private:
  static constexpr int kMinThumbWidth = 160, kMaxThumbWidth = 320;
  TEffectGallery& FGallery;
  int FColumns = 1;
  QSize FThumb{160, 120};
  int FLabelHeight = 30;
  std::vector<QStaticText> FCaptions;
  int FCaptionWidth = -1;
  QFont FCaptionFont;
};

TEffectGallery::TEffectGallery(QWidget* parent, TGalleryPriority priority) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("EffectGallery"));
  setWindowTitle(tr("全部特效"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  FFilter = new QLineEdit(this);
  FFilter->setObjectName(QStringLiteral("edtFilter"));
  FFilter->setPlaceholderText(tr("按名称或编号筛选"));
  FFilter->setClearButtonEnabled(true);
  FFilter->installEventFilter(this);
  top->addWidget(FFilter, 1);
  FCount = new QLabel(this);
  top->addWidget(FCount);
  layout->addLayout(top);
  auto* hint = new QLabel(tr("单击选用特效，双击选用并关闭"), this);
  layout->addWidget(hint);

  FGrid = new TGalleryGrid(*this);
  FScroll = new QScrollArea(this);
  FScroll->setWidget(FGrid);
  FScroll->setWidgetResizable(false);
  FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always on, so the view's width does not depend on the number of rows; a bar that came and went
  // would change the width and force another layout.
  FScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FScroll->viewport()->installEventFilter(this);
  layout->addWidget(FScroll, 1);
  connect(FScroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdateStylesInView(); });
  connect(FFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });

  // Frames arrive on the worker's thread; the grid takes the latest one on
  // the interface thread, once however many came meanwhile, and after the
  // events already waiting there (the show's frames among them).
  FWorker = std::make_unique<TGalleryWorker>([this] {
    if (FGrid->FramePending.exchange(true)) return;
    QCoreApplication::postEvent(FGrid, new QEvent(TGalleryGrid::FrameEvent), Qt::LowEventPriority);
  }, priority);
  // A window does not inherit its parent's font by itself. Set after the worker exists, since the
  // font change leads to Relayout.
  if (parent) setFont(parent->font());
  ApplyFilter();
  resize(1000, 700);
}

TEffectGallery::~TEffectGallery() {
  // The worker's callback names the grid: stop it while the grid exists.
  FWorker.reset();
}

QWidget* TEffectGallery::Grid() const { return FGrid; }

void TEffectGallery::SetPictureFiles(const QString& oldPath, const QString& newPath) {
  FWorker->SetPictureFiles(oldPath, newPath);
}

void TEffectGallery::SetCurrentStyle(int style) {
  if (FGrid->Current == style) return;
  FGrid->Current = style;
  FGrid->update();
}

int TEffectGallery::CurrentStyle() const { return FGrid->Current; }

const std::vector<int>& TEffectGallery::ShownStyles() const { return FGrid->Shown; }

int TEffectGallery::CursorStyle() const {
  // 0 stands for no style, as the numbers start at 1.
  return FGrid->Shown.empty() ? 0 : FGrid->Shown[std::size_t(FGrid->Cursor)];
}

QRect TEffectGallery::CellRect(int style) const {
  const auto& shown = FGrid->Shown;
  const auto it = std::find(shown.begin(), shown.end(), style);
  if (it == shown.end()) return {};
  return FGrid->CellAt(int(it - shown.begin()));
}

void TEffectGallery::ApplyFilter() {
  // Read before Shown is replaced, so the cursor can follow its style to a new position: on style
  // 52, the filter "5" leaves 5, 50, 51, 52 and so on, and the cursor goes to 3. If the style is
  // filtered out it goes to the first cell.
  const int cursorStyle = CursorStyle();
  std::vector<int> shown;
  for (int s = 1; s <= EffectCount; ++s)
    if (StyleMatches(s, FFilter->text())) shown.push_back(s);
  FGrid->Shown = std::move(shown);
  const auto& now = FGrid->Shown;
  const auto it = std::find(now.begin(), now.end(), cursorStyle);
  FGrid->Cursor = it == now.end() ? 0 : int(it - now.begin());
  FCount->setText(tr("%1 / %2 个特效").arg(now.size()).arg(EffectCount));
  Relayout();
}

void TEffectGallery::Relayout() {
  // The grid comes first: the thumbnail size and the styles in view are both taken from its new
  // layout.
  FGrid->Relayout(FScroll->viewport()->width());
  FWorker->SetThumbnailSize(FGrid->ThumbnailSize() * FGrid->devicePixelRatioF());
  UpdateStylesInView();
  FGrid->update();
}

void TEffectGallery::UpdateStylesInView() {
  // The view in the grid's coordinates: the scroll bar's value is the grid row at the top of the
  // viewport.
  const QRect view(QPoint(0, FScroll->verticalScrollBar()->value()), FScroll->viewport()->size());
  FWorker->SetStyles(FGrid->StylesIn(view));
}

void TEffectGallery::EnsureCursorVisible() {
  if (FGrid->Shown.empty()) return;
  const QRect cell = FGrid->CellAt(FGrid->Cursor);
  // Margins of half a cell around its centre bring the whole cell into view, and the 4 extra
  // pixels its dashed frame.
  FScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 4, cell.height() / 2 + 4);
}

void TEffectGallery::Pick(int style, bool close) {
  // Marked before OnPick runs, so CurrentStyle already gives the new style there.
  SetCurrentStyle(style);
  if (OnPick) OnPick(style);
  if (close) this->close();
}

bool TEffectGallery::HandleKey(QKeyEvent* e) {
  TGalleryGrid& g = *FGrid;
  const int cols = g.Columns();
  // As many whole rows as fit, at least one, times the columns, so paging keeps the cursor's
  // column: 3 rows of 5 move it by 15.
  const int page = std::max(1, FScroll->viewport()->height() / (g.CellHeight() + g.Gap())) * cols;
  switch (e->key()) {
    case Qt::Key_Left: g.MoveCursor(g.Cursor - 1); return true;
    case Qt::Key_Right: g.MoveCursor(g.Cursor + 1); return true;
    case Qt::Key_Up: g.MoveCursor(g.Cursor - cols); return true;
    case Qt::Key_Down: g.MoveCursor(g.Cursor + cols); return true;
    case Qt::Key_PageUp: g.MoveCursor(g.Cursor - page); return true;
    case Qt::Key_PageDown: g.MoveCursor(g.Cursor + page); return true;
    case Qt::Key_Home: g.MoveCursor(0); return true;
    case Qt::Key_End: g.MoveCursor(int(g.Shown.size()) - 1); return true;
    case Qt::Key_Space:
      if (!g.Shown.empty()) Pick(CursorStyle(), false);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!g.Shown.empty()) Pick(CursorStyle(), true);
      return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
  }
}

void TEffectGallery::keyPressEvent(QKeyEvent* e) {
  if (!HandleKey(e)) QWidget::keyPressEvent(e);
}

bool TEffectGallery::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FScroll->viewport() && e->type() == QEvent::Resize) {
    Relayout();
  } else if (watched == FFilter && e->type() == QEvent::KeyPress) {
    // Typing goes to the filter; moving, picking and closing to the grid,
    // except Left, Right, Home and End, which move in the text.
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Escape:
        // HandleKey returns true for each key listed here, which keeps it from the line edit.
        // Space is left out, as it separates words in the filter.
        return HandleKey(k);
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void TEffectGallery::UpdateRunning() { FWorker->SetRunning(isVisible() && !isMinimized()); }

void TEffectGallery::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Before UpdateRunning, so the worker has the current size and styles when it is set running.
  Relayout();
  UpdateRunning();
}

void TEffectGallery::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  UpdateRunning();
}

void TEffectGallery::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) UpdateRunning();
  // The gap and caption height come from the font. The event can also arrive while the window is
  // being built, before there is a worker for Relayout to use.
  if (e->type() == QEvent::FontChange && FWorker) Relayout();
}

}  // namespace fadrix::app
