#include "effects/RegionReveal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/RowBands.h"
#include "platform/StreamRows.h"

namespace fadrix {

namespace {

thread_local TRevealWatch* GWatch = nullptr;

}  // namespace

TRevealWatch::TRevealWatch(const TBitmap& Display, bool Capture)
    : FDisplay(&Display), FOuter(GWatch), FCapture(Capture) {
  GWatch = this;
}

bool TRevealWatch::Captures(const TBitmap& Display) {
  return GWatch && GWatch->FCapture && GWatch->FDisplay == &Display;
}

TRevealWatch::~TRevealWatch() { GWatch = FOuter; }

std::optional<TRegion> TRevealWatch::Shape(std::uint64_t marks) const {
  if (FReveals == 0 || FAstray || FMarks != marks) return std::nullopt;
  return FShape;
}

// Reveals one after another copy the new picture in place: together they show
// it inside the union of their regions.
void TRevealWatch::Noted(const TBitmap& Display, const TRegion* Rgn, int W, int H, std::uint64_t marks) {
  TRevealWatch* w = GWatch;
  if (!w || w->FDisplay != &Display) return;
  ++w->FReveals;
  if (w->FAstray) return;
  const TPoint origin = Display.Canvas().Handle()->ViewportOrg();
  const TRect copied = IntersectRect({0, 0, W, H}, {0, 0, Display.Width(), Display.Height()});
  if (origin.x != 0 || origin.y != 0) {
    // Drawn elsewhere than it says: no shape to give.
    w->FAstray = true;
    return;
  }
  w->FMarks += marks;
  TRegion shape = Rgn ? TRegion(*Rgn, copied) : TRegion(copied);
  if (w->FShape)
    w->FShape->Combine(shape, RGN_OR);
  else
    w->FShape = std::move(shape);
}

namespace {

// A reveal of Shape (null: all of W x H): noted only, when the frame's
// watch captures, or drawn by `draw` and noted with the calls it made.
template <typename F>
void Reveal(TBitmap& Display, const TRegion* Shape, int W, int H, F&& draw) {
  HDC d = Display.Canvas().Handle();
  if (TRevealWatch::Captures(Display)) {
    TRevealWatch::Noted(Display, Shape, W, H, 0);
    return;
  }
  const std::uint64_t before = d->Marks();
  draw(d);
  TRevealWatch::Noted(Display, Shape, W, H, d->Marks() - before);
}

}  // namespace

void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn) {
  Reveal(Display, Rgn.get(), W, H, [&](HDC d) {
    TClipGuard guard(d);
    SelectClipRgn(d, Rgn);
    BitBlt(d, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
  });
}

void RevealInPlace(TBitmap& Display, const TBitmap& Image, const TRect& Block) {
  auto copy = [&](HDC d) {
    BitBlt(d, Block.Left, Block.Top, Block.Width(), Block.Height(), Image.Canvas().Handle(), Block.Left, Block.Top,
           SRCCOPY);
  };
  HDC d = Display.Canvas().Handle();
  // A clip would cut the block, and an inverted block is not a rectangle's
  // shape: those drawings say nothing of their shape.
  if (d->ClipRegion() || Block.Width() < 0 || Block.Height() < 0) {
    copy(d);
    return;
  }
  // Noted cuts the block to the picture and the display.
  const TRegion shape(Block);
  Reveal(Display, &shape, Image.Width(), Image.Height(), copy);
}

void DrawRevealed(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, const TRegion& Shape) {
  const int W = Display.Width(), H = Display.Height();
  const std::vector<TRect> rects = Shape.Rects();
  const bool stream = StreamsRows(Display);
  auto copy = [&](std::uint32_t* out, const std::uint32_t* in, int n) {
    if (n > 0) CopyRow(out, in, std::size_t(n), stream);
  };
  auto row = [](const TBitmap& b, int y) { return reinterpret_cast<const std::uint32_t*>(b.ScanLine(y)); };
  // Chunk i holds rows from the bottom one up, each thread walking up through
  // memory. The shape's rectangles come in bands of equal rows, left to right.
  auto rows = [&](int from, int to) {
    std::vector<std::uint32_t> line(stream ? std::size_t(W) : 0);
    // Past the band that may hold the chunk's first row.
    std::size_t end = std::size_t(
        std::partition_point(rects.begin(), rects.end(), [&](const TRect& r) { return r.Top <= H - 1 - from; }) -
        rects.begin());
    for (int i = from; i < to; ++i) {
      const int y = H - 1 - i;
      while (end > 0 && rects[end - 1].Top > y) --end;
      std::size_t band = end;
      while (band > 0 && rects[band - 1].Top == rects[end - 1].Top) --band;
      const bool inBand = end > 0 && rects[end - 1].Bottom > y;
      auto* out = reinterpret_cast<std::uint32_t*>(Display.ScanLine(y));
      const std::uint32_t* old = row(OldPic, y);
      const std::uint32_t* image = row(Image, y);
      if (stream && inBand && end - band > 2) {
        // Many short pieces: the row is put together in the cache and goes
        // out whole, each line written once.
        std::memcpy(line.data(), old, std::size_t(W) * 4);
        for (std::size_t k = band; k < end; ++k)
          std::memcpy(line.data() + rects[k].Left, image + rects[k].Left, std::size_t(rects[k].Width()) * 4);
        StreamRow(out, line.data(), std::size_t(W));
        continue;
      }
      int x = 0;
      for (std::size_t k = band; inBand && k < end; ++k) {
        copy(out + x, old + x, rects[k].Left - x);
        copy(out + rects[k].Left, image + rects[k].Left, rects[k].Width());
        x = rects[k].Right;
      }
      copy(out + x, old + x, W - x);
    }
    if (stream) EndStreamedRows();
  };
  // Each row reads two pictures in pieces, which on one core reads at about
  // half the speed of one picture whole: a big frame is worth a second thread.
  ForRowBands(H, std::int64_t(H) * W, rows);
}

HRGN StripRegion(TStripRects Add, int HorzLen, int VertLen, int W, int H, int HorzMode,
                 int VertMode) {
  TComplexRegion rgn;
  Add(rgn, HorzLen, VertLen, W, H, HorzMode, VertMode);
  return rgn.CreateRegion();
}

}  // namespace fadrix
