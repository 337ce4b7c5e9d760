#include "effects/RegionReveal.h"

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

std::optional<TRegion> TRevealWatch::OnlyReveal(std::uint64_t marks) const {
  if (FReveals != 1 || FMarks != marks) return std::nullopt;
  return FShape;
}

void TRevealWatch::Noted(const TBitmap& Display, const TRegion* Rgn, int W, int H, std::uint64_t marks) {
  TRevealWatch* w = GWatch;
  if (!w || w->FDisplay != &Display) return;
  if (++w->FReveals > 1) return;
  const TPoint origin = Display.Canvas().Handle()->ViewportOrg();
  const TRect copied = IntersectRect({0, 0, W, H}, {0, 0, Display.Width(), Display.Height()});
  if (origin.x != 0 || origin.y != 0) {
    // Drawn elsewhere than it says: no shape to give.
    ++w->FReveals;
    return;
  }
  w->FMarks = marks;
  w->FShape = Rgn ? TRegion(*Rgn, copied) : TRegion(copied);
}

void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn) {
  HDC d = Display.Canvas().Handle();
  const std::uint64_t before = d->Marks();
  if (TRevealWatch::Captures(Display)) {
    TRevealWatch::Noted(Display, Rgn.get(), W, H, 0);
    return;
  }
  {
    TClipGuard guard(d);
    SelectClipRgn(d, Rgn);
    BitBlt(d, 0, 0, W, H, Image.Canvas().Handle(), 0, 0, SRCCOPY);
  }
  TRevealWatch::Noted(Display, Rgn.get(), W, H, d->Marks() - before);
}

HRGN StripRegion(TStripRects Add, int HorzLen, int VertLen, int W, int H, int HorzMode,
                 int VertMode) {
  TComplexRegion rgn;
  Add(rgn, HorzLen, VertLen, W, H, HorzMode, VertMode);
  return rgn.CreateRegion();
}

}  // namespace fadrix
