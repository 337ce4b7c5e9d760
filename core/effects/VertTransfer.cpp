// Vertical block-transfer effects: one or two transfers of the new picture
// along the vertical axis, reading W, H and Y only.
#include "effects/VertTransfer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "effects/BlockTransfer.h"
#include "effects/Compose.h"
#include "effects/ShadeKernel.h"

namespace fadrix {

using blocks::Copy;
using blocks::Stretch;

namespace {

// What ShadeRows adds to each of Count rows, from the first on: a ramp from
// -Depth at the last row up to the middle and back; empty when it shades
// nothing.
std::vector<int> RowShades(std::uint8_t Depth, int Count) {
  if (Count < 2 || Depth == 0) return {};
  const int n = Count / 2;
  const int e = Depth > n ? 1 : n / Depth;
  const int d = Depth > n ? Depth / n : 1;
  std::vector<int> o(Count);
  int v = -Depth;
  for (int i = 0; i < Count; ++i) {
    if (i > 0 && i % e == 0) v += i < n ? d : -d;
    o[Count - 1 - i] = v;
  }
  return o;
}

}  // namespace

void ShadeRows(TBitmap& Bitmap, std::uint8_t Depth, int First, int Count) {
  const std::vector<int> o = RowShades(Depth, Count);
  for (int j = 0; j < int(o.size()); ++j) {
    const int row = First + j;
    if (row < 0 || row >= Bitmap.Height()) continue;
    // Written here, not through a drawing call: marked as one would mark it.
    Bitmap.Canvas().Handle()->MarkDirty({0, row, Bitmap.Width(), row + 1});
    blocks::AddShade(Bitmap.ScanLine(row), Bitmap.Width(), blocks::PackShade(o[j]));
  }
}

void ExpandFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, H - Y, W, Y);
}

void ExpandFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, 0, W, Y);
}

void SlideInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, 0, H - Y);
}

void SlideInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, 0, W, H, 0, Y - H);
}

void RevealFromTop(TBitmap& Display, const TBitmap& Image, int W, int, int, int Y, int) {
  Copy(Display, Image, 0, 0, W, Y, 0, 0);
}

void RevealFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, H - Y, W, Y, 0, H - Y);
}

void ExpandInFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, 0, W, Y, 0, 0, W, 2 * H - Y);
}

void ExpandInFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, H - Y, W, Y, 0, Y - H, W, 2 * H - Y);
}

void ExpandInToMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, (H - Y) / 2, W, Y, 0, Y - H, W, 3 * H - 2 * Y);
}

void ExpandOutFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Stretch(Display, Image, 0, 0, W, H, 0, (H - Y) / 2, W, Y);
}

void RevealFromMiddleHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, (H - Y) / 2, W, Y, 0, (H - Y) / 2);
}

void SlideInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  const int h = Y / 2;
  Copy(Display, Image, 0, 0, W, h, 0, 0);
  Copy(Display, Image, 0, H - h, W, h, 0, H - h);
}

void ExpandInFromTopAndBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  const int h = Y / 2, m = H / 2;
  Stretch(Display, Image, 0, 0, W, m, 0, 0, W, h);
  Stretch(Display, Image, 0, m, W, m, 0, H - h, W, h);
}

// The roll, R rows below (above) the unrolled part, shows the R rows that
// follow it upside down.
void UnrollFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  const int R = blocks::RollWidth(H, Y);
  Stretch(Display, Image, 0, Y + R, W, R, 0, Y + R - 1, W, -R);
  Copy(Display, Image, 0, 0, W, Y, 0, 0);
  ShadeRows(Display, 64, Y, R);
}

void UnrollFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  const int R = blocks::RollWidth(H, Y);
  Stretch(Display, Image, 0, H - Y - 2 * R, W, R, 0, H - Y - 1, W, -R);
  Copy(Display, Image, 0, H - Y, W, Y, 0, H - Y);
  ShadeRows(Display, 64, H - Y - R, R);
}

// The rest of the frame shows the band of up to a tenth of the picture next
// to the edge, stretched; below H = 10 that band is empty and draws nothing.
void BuildUpFromBottom(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, 0, W, Y, 0, 0);
  Stretch(Display, Image, 0, Y, W, std::min(H - Y, H / 10), 0, Y, W, H - Y);
}

void BuildUpFromTop(TBitmap& Display, const TBitmap& Image, int W, int H, int, int Y, int) {
  Copy(Display, Image, 0, H - Y, W, Y, 0, H - Y);
  const int s = std::max(H - Y - H / 10, 0);
  Stretch(Display, Image, 0, s, W, H - Y - s, 0, 0, W, H - Y);
}

// One-pass frames of the bands: the old screen's rows in place outside the
// band, the style's own drawing inside it, and where the frame differs from
// the old screen said: the band, exactly where the new picture lies in place.
namespace {

struct TBand {
  int From, To;
};

void BandFrame(TBitmap& Display, const TBitmap& OldPic, int W, int H, std::initializer_list<TBand> bands,
               bool inPlace) {
  int row = 0;
  std::vector<TRect> drawn;
  for (const TBand b : bands) {
    const int from = std::clamp(b.From, row, H), to = std::clamp(b.To, from, H);
    blocks::OldRows(Display, OldPic, row, from);
    if (to > from) drawn.push_back({0, from, W, to});
    row = to;
  }
  blocks::OldRows(Display, OldPic, row, H);
  TFrameChange change;
  change.Box = drawn.empty() ? TRect{} : TRect{0, drawn.front().Top, W, drawn.back().Bottom};
  if (inPlace) change.Shape = TRegion(std::span<const TRect>(drawn));
  NoteFrameChange(std::move(change));
}

}  // namespace

void ExpandFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress) {
  BandFrame(Display, OldPic, W, H, {{H - Y, H}}, false);
  ExpandFromBottom(Display, Image, W, H, X, Y, Progress);
}

void ExpandFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                        int Progress) {
  BandFrame(Display, OldPic, W, H, {{0, Y}}, false);
  ExpandFromTop(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress) {
  BandFrame(Display, OldPic, W, H, {{H - Y, H}}, false);
  SlideInFromBottom(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress) {
  BandFrame(Display, OldPic, W, H, {{0, Y}}, false);
  SlideInFromTop(Display, Image, W, H, X, Y, Progress);
}

void RevealFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                        int Progress) {
  BandFrame(Display, OldPic, W, H, {{0, Y}}, true);
  RevealFromTop(Display, Image, W, H, X, Y, Progress);
}

void RevealFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                           int Progress) {
  BandFrame(Display, OldPic, W, H, {{H - Y, H}}, true);
  RevealFromBottom(Display, Image, W, H, X, Y, Progress);
}

void ExpandOutFromMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                        int X, int Y, int Progress) {
  BandFrame(Display, OldPic, W, H, {{(H - Y) / 2, (H - Y) / 2 + Y}}, false);
  ExpandOutFromMiddleHorizontal(Display, Image, W, H, X, Y, Progress);
}

void RevealFromMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                     int X, int Y, int Progress) {
  BandFrame(Display, OldPic, W, H, {{(H - Y) / 2, (H - Y) / 2 + Y}}, true);
  RevealFromMiddleHorizontal(Display, Image, W, H, X, Y, Progress);
}

void SlideInFromTopAndBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                  int Y, int Progress) {
  BandFrame(Display, OldPic, W, H, {{0, Y / 2}, {H - Y / 2, H}}, true);
  SlideInFromTopAndBottom(Display, Image, W, H, X, Y, Progress);
}

// One-pass frames: the stretches that expand in cover every row once Y > 0.
void ExpandInFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                             int Progress) {
  if (Y <= 0) blocks::OldRows(Display, OldPic, 0, H);
  ExpandInFromBottom(Display, Image, W, H, X, Y, Progress);
}

void ExpandInFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                          int Progress) {
  if (Y <= 0) blocks::OldRows(Display, OldPic, 0, H);
  ExpandInFromTop(Display, Image, W, H, X, Y, Progress);
}

void ExpandInToMiddleHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H,
                                     int X, int Y, int Progress) {
  if (Y <= 0) blocks::OldRows(Display, OldPic, 0, H);
  ExpandInToMiddleHorizontal(Display, Image, W, H, X, Y, Progress);
}

void ExpandInFromTopAndBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                                   int Y, int Progress) {
  const int h = H / 2 > 0 ? Y / 2 : 0;  // the height of each band drawn
  blocks::OldRows(Display, OldPic, h, H - h);
  ExpandInFromTopAndBottom(Display, Image, W, H, X, Y, Progress);
}

// Below H = 10 the stretched band draws nothing and the old screen stays.
void BuildUpFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                            int Progress) {
  if (std::min(H - Y, H / 10) <= 0) blocks::OldRows(Display, OldPic, std::max(Y, 0), H);
  BuildUpFromBottom(Display, Image, W, H, X, Y, Progress);
}

void BuildUpFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                         int Progress) {
  if (std::min(H - Y, H / 10) <= 0) blocks::OldRows(Display, OldPic, 0, H - std::max(Y, 0));
  BuildUpFromTop(Display, Image, W, H, X, Y, Progress);
}

namespace {

// The Count rows of the roll from row First on: row y takes row Mirror - y of
// Image, shaded as it is copied, so each is read and written once.
void RollRows(TBitmap& Display, const TBitmap& Image, int First, int Count, int Mirror) {
  assert(Count == 0 || (First >= 0 && First + Count <= Display.Height() && Mirror - First - Count + 1 >= 0 &&
         Mirror - First < Image.Height()));
  const std::vector<int> shades = RowShades(64, Count);
  const std::size_t bytes = std::size_t(Display.Width()) * 4;
  // The bottom row first: up through memory.
  for (int j = Count - 1; j >= 0; --j) {
    std::uint8_t* out = Display.ScanLine(First + j);
    const std::uint8_t* in = Image.ScanLine(Mirror - First - j);
    if (shades.empty())
      std::memcpy(out, in, bytes);
    else
      blocks::AddShade(out, in, Display.Width(), blocks::PackShade(shades[std::size_t(j)]));
  }
}

}  // namespace

// The unrolled part in place, the roll beside it, the old screen beyond: the
// roll never passes the far edge.
void UnrollFromTopFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y,
                        int) {
  const int R = blocks::RollWidth(H, Y);
  BandFrame(Display, OldPic, W, H, {{0, Y + R}}, R == 0);
  RollRows(Display, Image, Y, R, 2 * (Y + R) - 1);
  Copy(Display, Image, 0, 0, W, Y, 0, 0);
}

void UnrollFromBottomFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int, int Y,
                           int) {
  const int R = blocks::RollWidth(H, Y);
  BandFrame(Display, OldPic, W, H, {{H - Y - R, H}}, R == 0);
  Copy(Display, Image, 0, H - Y, W, Y, 0, H - Y);
  RollRows(Display, Image, H - Y - R, R, 2 * (H - Y - R) - 1);
}

}  // namespace fadrix
