// Horizontal block-transfer effects: one or two transfers of the new picture
// along the horizontal axis, reading W, H and X only.
#include "effects/HorzTransfer.h"

#include <algorithm>
#include <vector>

#include "effects/BlockTransfer.h"
#include "effects/RowPieces.h"
#include "effects/ShadeKernel.h"

namespace fadrix {

using blocks::Copy;
using blocks::Stretch;

namespace {

// What ShadeColumns adds to each of Count columns: a ramp from -Depth up to
// the middle and back; empty when it shades nothing.
std::vector<int> ColumnShades(std::uint8_t Depth, int Count) {
  if (Count < 2 || Depth == 0) return {};
  const int n = Count / 2;
  std::vector<int> o(Count);
  o[0] = -Depth;
  if (Depth > n) {
    const int c = Depth / n;
    for (int j = 1; j < Count; ++j) o[j] = o[j - 1] + (j <= n ? c : -c);
  } else {
    const int c = n / Depth;
    for (int j = 1; j < Count; ++j) o[j] = o[j - 1] + (j % c != 0 ? 0 : j < n ? 1 : -1);
  }
  return o;
}

}  // namespace

void ShadeColumns(TBitmap& Bitmap, std::uint8_t Depth, int First, int Count) {
  const std::vector<int> o = ColumnShades(Depth, Count);
  if (o.empty()) return;
  const int from = std::max(First, 0), to = std::min(First + Count, Bitmap.Width());
  if (from >= to) return;
  std::vector<std::uint32_t> add(to - from), sub(to - from);
  for (int x = from; x < to; ++x) {
    const blocks::TShade s = blocks::PackShade(o[x - First]);
    add[x - from] = s.Add;
    sub[x - from] = s.Sub;
  }
  // Written here, not through a drawing call: marked as one would mark it.
  Bitmap.Canvas().Handle()->MarkDirty({from, 0, to, Bitmap.Height()});
  for (int y = 0; y < Bitmap.Height(); ++y)
    blocks::AddShades(Bitmap.ScanLine(y) + 4 * from, to - from, add.data(), sub.data());
}

void ExpandFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, 0, 0, W, H, W - X, 0, X, H);
}

void ExpandFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, 0, X, H);
}

void SlideInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, 0, 0, W, H, W - X, 0);
}

void SlideInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, 0, 0, W, H, X - W, 0);
}

void RevealFromLeft(TBitmap& Display, const TBitmap& Image, int, int H, int X, int, int) {
  Copy(Display, Image, 0, 0, X, H, 0, 0);
}

void RevealFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, W - X, 0, X, H, W - X, 0);
}

void ExpandInFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, 0, 0, X, H, 0, 0, 2 * W - X, H);
}

void ExpandInFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, W - X, 0, X, H, X - W, 0, 2 * W - X, H);
}

void ExpandInToMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, (W - X) / 2, 0, X, H, X - W, 0, 3 * W - 2 * X, H);
}

void ExpandOutFromMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Stretch(Display, Image, 0, 0, W, H, (W - X) / 2, 0, X, H);
}

void RevealOutFromMiddle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, (W - X) / 2, 0, X, H, (W - X) / 2, 0);
}

void RevealInFromSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  const int h = X / 2;
  Copy(Display, Image, 0, 0, h, H, 0, 0);
  Copy(Display, Image, W - h, 0, h, H, W - h, 0);
}

void ExpandInFromSides(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  const int h = X / 2, m = W / 2;
  Stretch(Display, Image, 0, 0, m, H, 0, 0, h, H);
  Stretch(Display, Image, m, 0, m, H, W - h, 0, h, H);
}

// The roll, R columns right of the unrolled part, mirrors the R columns that
// follow it, so the sheet seems to come off the roll.
void UnrollFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  const int R = blocks::RollWidth(W, X);
  Stretch(Display, Image, X + R, 0, R, H, X + R - 1, 0, -R, H);
  Copy(Display, Image, 0, 0, X, H, 0, 0);
  ShadeColumns(Display, 64, X, R);
}

void UnrollFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  const int R = blocks::RollWidth(W, X);
  Stretch(Display, Image, W - X - 2 * R, 0, R, H, W - X - 1, 0, -R, H);
  Copy(Display, Image, W - X, 0, X, H, W - X, 0);
  ShadeColumns(Display, 64, W - X - R, R);
}

// The rest of the frame shows the strip of up to a tenth of the picture next
// to the edge, stretched; below W = 10 that strip is empty and draws nothing.
void BuildUpFromRight(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, 0, 0, X, H, 0, 0);
  Stretch(Display, Image, X, 0, std::min(W - X, W / 10), H, X, 0, W - X, H);
}

void BuildUpFromLeft(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int, int) {
  Copy(Display, Image, W - X, 0, X, H, W - X, 0);
  const int s = std::max(W - X - W / 10, 0);
  Stretch(Display, Image, s, 0, W - X - s, H, 0, 0, W - X, H);
}

// The one-pass frames: the same blocks, row by row, with the old screen only
// where no block of the new picture reaches.

namespace {

// Draws the frame and says where it differs from the old screen.
void DrawFrame(const TRowPieces& rows, TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image) {
  rows.Draw(Display);
  NoteFrameChange(rows.ChangeFrom(OldPic, Image, Display.Height()));
}

}  // namespace

// The new picture squeezed into, moved into or uncovered in a band; the old
// screen in place beside it.
void ExpandFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                          int) {
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, W - X, 0);
  rows.Stretch(Image, 0, W, W - X, X);
  DrawFrame(rows, Display, OldPic, Image);
}

void ExpandFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                         int) {
  TRowPieces rows(W);
  rows.Stretch(Image, 0, W, 0, X);
  rows.Copy(OldPic, X, W - X, X);
  DrawFrame(rows, Display, OldPic, Image);
}

void SlideInFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                           int) {
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, W - X, 0);
  rows.Copy(Image, 0, X, W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

void SlideInFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                          int) {
  TRowPieces rows(W);
  rows.Copy(Image, W - X, X, 0);
  rows.Copy(OldPic, X, W - X, X);
  DrawFrame(rows, Display, OldPic, Image);
}

void RevealFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                         int) {
  TRowPieces rows(W);
  rows.Copy(Image, 0, X, 0);
  rows.Copy(OldPic, X, W - X, X);
  DrawFrame(rows, Display, OldPic, Image);
}

void RevealFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                          int) {
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, W - X, 0);
  rows.Copy(Image, W - X, X, W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

void ExpandOutFromMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X,
                              int, int) {
  const int l = (W - X) / 2;
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, l, 0);
  rows.Stretch(Image, 0, W, l, X);
  rows.Copy(OldPic, l + X, W - l - X, l + X);
  DrawFrame(rows, Display, OldPic, Image);
}

void RevealOutFromMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X,
                              int, int) {
  const int l = (W - X) / 2;
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, l, 0);
  rows.Copy(Image, l, X, l);
  rows.Copy(OldPic, l + X, W - l - X, l + X);
  DrawFrame(rows, Display, OldPic, Image);
}

void RevealInFromSidesFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X,
                            int, int) {
  const int h = X / 2;
  TRowPieces rows(W);
  rows.Copy(Image, 0, h, 0);
  rows.Copy(OldPic, h, W - 2 * h, h);
  rows.Copy(Image, W - h, h, W - h);
  DrawFrame(rows, Display, OldPic, Image);
}

// The expanding stretches above cover every column once X > 0; the old
// screen shows only before that.
void ExpandInFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                            int) {
  TRowPieces rows(W);
  if (X <= 0) rows.Copy(OldPic, 0, W, 0);
  rows.Stretch(Image, 0, X, 0, 2 * W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

void ExpandInFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                           int) {
  TRowPieces rows(W);
  if (X <= 0) rows.Copy(OldPic, 0, W, 0);
  rows.Stretch(Image, W - X, X, X - W, 2 * W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

void ExpandInToMiddleFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                           int) {
  TRowPieces rows(W);
  if (X <= 0) rows.Copy(OldPic, 0, W, 0);
  rows.Stretch(Image, (W - X) / 2, X, X - W, 3 * W - 2 * X);
  DrawFrame(rows, Display, OldPic, Image);
}

void ExpandInFromSidesFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                            int) {
  const int m = W / 2, h = m > 0 ? X / 2 : 0;  // h: the width of each side drawn
  TRowPieces rows(W);
  rows.Stretch(Image, 0, m, 0, h);
  rows.Copy(OldPic, h, W - 2 * h, h);
  rows.Stretch(Image, m, m, W - h, h);
  DrawFrame(rows, Display, OldPic, Image);
}

// Below W = 10 the stretched strip draws nothing and the old screen stays.
void BuildUpFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                           int) {
  const int strip = std::min(W - X, W / 10), edge = std::max(X, 0);
  TRowPieces rows(W);
  rows.Copy(Image, 0, X, 0);
  if (strip <= 0) rows.Copy(OldPic, edge, W - edge, edge);
  rows.Stretch(Image, X, strip, X, W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

void BuildUpFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                          int) {
  const int s = std::max(W - X - W / 10, 0), edge = std::max(X, 0);
  TRowPieces rows(W);
  if (std::min(W - X, W / 10) <= 0) rows.Copy(OldPic, 0, W - edge, 0);
  rows.Stretch(Image, s, W - X - s, 0, W - X);
  rows.Copy(Image, W - X, X, W - X);
  DrawFrame(rows, Display, OldPic, Image);
}

// The unrolled part in place, the roll mirrored and shaded beside it, the old
// screen beyond: the roll never passes the far edge.
void UnrollFromLeftFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                         int) {
  const int R = blocks::RollWidth(W, X);
  TRowPieces rows(W);
  rows.Copy(Image, 0, X, 0);
  rows.Mirror(Image, X + R, R, X, R);
  rows.Copy(OldPic, X + R, W - X - R, X + R);
  rows.Shade(X, ColumnShades(64, R));
  DrawFrame(rows, Display, OldPic, Image);
}

void UnrollFromRightFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int, int X, int,
                          int) {
  const int R = blocks::RollWidth(W, X);
  TRowPieces rows(W);
  rows.Copy(OldPic, 0, W - X - R, 0);
  rows.Mirror(Image, W - X - 2 * R, R, W - X - R, R);
  rows.Copy(Image, W - X, X, W - X);
  rows.Shade(W - X - R, ColumnShades(64, R));
  DrawFrame(rows, Display, OldPic, Image);
}

}  // namespace fadrix
