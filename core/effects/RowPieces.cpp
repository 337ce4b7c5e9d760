#include "effects/RowPieces.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "effects/RowBands.h"
#include "effects/ShadeKernel.h"
#include "platform/RowKernels.h"
#include "platform/StreamRows.h"

namespace fadrix {

namespace {

// A short span of a source row: at most a page.
constexpr int kShortSpan = 1024;

}  // namespace

void TRowPieces::Copy(const TBitmap& Source, int sx, int w, int x) {
  // The block's columns in frame counting: [l, r) takes source column c + sx - x.
  std::int64_t l = std::max<std::int64_t>({x, 0, std::int64_t(x) - sx});
  std::int64_t r = std::min<std::int64_t>({std::int64_t(x) + w, FWidth, std::int64_t(x) - sx + Source.Width()});
  if (l >= r) return;
  FPieces.push_back({&Source, int(l), int(r), int(l - x + sx), -1, -1, 0, 0, 0});
}

void TRowPieces::Stretch(const TBitmap& Source, int sx, int sw, int x, int dw) {
  AddStretch(Source, sx, sw, x, dw, false);
}

void TRowPieces::Mirror(const TBitmap& Source, int sx, int sw, int x, int dw) {
  AddStretch(Source, sx, sw, x, dw, true);
}

void TRowPieces::Shade(int x, std::span<const int> Offsets) {
  const std::int64_t l = std::max<std::int64_t>(x, 0),
                     r = std::min<std::int64_t>(std::int64_t(x) + std::int64_t(Offsets.size()), FWidth);
  if (l >= r) return;
  FShades.push_back({int(l), int(r), int(FShadeAdd.size())});
  for (std::int64_t c = l; c < r; ++c) {
    const blocks::TShade s = blocks::PackShade(Offsets[std::size_t(c - x)]);
    FShadeAdd.push_back(s.Add);
    FShadeSub.push_back(s.Sub);
  }
}

void TRowPieces::AddStretch(const TBitmap& Source, int sx, int sw, int x, int dw, bool mirror) {
  assert(sw >= 0 && dw >= 0);
  if (sw <= 0 || dw <= 0) return;
  std::int64_t l = std::max<std::int64_t>(x, 0), r = std::min<std::int64_t>(std::int64_t(x) + dw, FWidth);
  if (l >= r) return;
  const std::size_t at = FMaps.size();
  FMaps.resize(at + std::size_t(r - l));
  int* map = FMaps.data() + at;
  TStretchWalk(TAxis::Columns, sw, mirror ? -dw : dw).Fill(l - x, {map, std::size_t(r - l)});
  // The walk runs one way: columns whose source lies off the source surface
  // sit at the two ends.
  std::int64_t a = 0, z = r - l;
  auto outside = [&](std::int64_t k) { return sx + std::int64_t(map[k]) < 0 || sx + std::int64_t(map[k]) >= Source.Width(); };
  while (a < z && outside(a)) ++a;
  while (z > a && outside(z - 1)) --z;
  if (a >= z) {
    FMaps.resize(at);
    return;
  }
  for (std::int64_t k = a; k < z; ++k) map[k - a] = map[k] + sx;
  FMaps.resize(at + std::size_t(z - a));
  const int lo = std::min(map[0], map[z - a - 1]), hi = std::max(map[0], map[z - a - 1]) + 1;
  // A shrink past 2:1 takes each source pixel once at most, and eight
  // neighbours lie too far apart for the gather kernel's permutes: where the
  // processor can pack the pixels taken out of whole loads, that beats
  // fetching them one by one. Milder shrinks the permutes do faster, and so
  // do mirrored ones, whose maps the windows cannot take.
  const std::size_t windows = FWindows.size();
  if (!mirror && sw > 2 * std::int64_t(dw) && ShrinkRowAvx512() && ShrinkWindows(map, int(z - a), FWindows)) {
    FPieces.push_back({&Source, int(l + a), int(l + z), 0, int(at), int(windows), int(FWindows.size() - windows), lo, hi});
    return;
  }
  FPieces.push_back({&Source, int(l + a), int(l + z), 0, int(at), -1, 0, lo, hi});
}

void TRowPieces::Draw(TBitmap& Display) const {
  const int H = Display.Height();
  assert(Display.Width() == FWidth);
  if ((FPieces.empty() && FShades.empty()) || H <= 0) return;
  const TGatherRow gather = GatherRowKernel();
  const TShrinkRow shrink = ShrinkRowAvx512();
  const bool stream = StreamsRows(Display);
  // A stretch reading a short span of each source row, where the frame does
  // not read those rows whole, is no stream the processor follows: its lines
  // are fetched for the row two ahead. Sparse shrinks would fetch lines they
  // skip.
  std::vector<char> ahead(FPieces.size());
  for (std::size_t k = 0; k < FPieces.size(); ++k) {
    const TPiece& p = FPieces[k];
    if (p.Map < 0 || p.Windows >= 0 || p.Hi - p.Lo > kShortSpan) continue;
    std::int64_t read = 0;
    for (const TPiece& q : FPieces)
      if (q.Source == p.Source) read += q.Map < 0 ? q.Right - q.Left : q.Hi - q.Lo;
    ahead[k] = read < p.Source->Width();
  }
  // Chunk i holds rows from the bottom one up: each thread then walks up
  // through memory.
  auto rows = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      const int y = H - 1 - i;
      auto* out = reinterpret_cast<std::uint32_t*>(Display.ScanLine(y));
      for (const TPiece& p : FPieces) {
        assert(p.Source->Height() == H);
        const auto* in = reinterpret_cast<const std::uint32_t*>(p.Source->ScanLine(y));
        if (p.Map < 0)
          CopyRow(out + p.Left, in + p.From, std::size_t(p.Right - p.Left), stream);
        else if (p.Windows >= 0)
          shrink(out + p.Left, in, FWindows.data() + p.Windows, p.WindowCount, p.Right - p.Left, p.Source->Width());
        else
          gather(out + p.Left, in, FMaps.data() + p.Map, p.Right - p.Left, p.Source->Width());
        if (ahead[std::size_t(&p - FPieces.data())] && i + 2 < H) {
          const auto* next = reinterpret_cast<const char*>(p.Source->ScanLine(y - 2));
          for (int c = p.Lo; c < p.Hi; c += 16) __builtin_prefetch(next + 4 * std::size_t(c));
        }
      }
      auto* bytes = reinterpret_cast<std::uint8_t*>(out);
      for (const TShadeSpan& s : FShades)
        blocks::AddShades(bytes + 4 * std::size_t(s.Left), s.Right - s.Left, FShadeAdd.data() + s.At,
                          FShadeSub.data() + s.At);
    }
    if (stream) EndStreamedRows();
  };
  // Plain copies are bound by memory: in the show a second thread takes a
  // sixth off the time for a third more processor time, so they stay on this
  // one. Copies all in place are a reveal, which the show draws where it moved
  // on after its first frame; such a frame whole is worth the second thread.
  const bool copiesOnly = std::all_of(FPieces.begin(), FPieces.end(), [](const TPiece& p) { return p.Map < 0; });
  const bool inPlace = std::all_of(FPieces.begin(), FPieces.end(), [](const TPiece& p) { return p.From == p.Left; });
  ForRowBands(H, copiesOnly && !inPlace ? 0 : std::int64_t(H) * FWidth, rows);
}

}  // namespace fadrix

namespace fadrix {

TFrameChange TRowPieces::ChangeFrom(const TBitmap& OldPic, const TBitmap& Image, int H) const {
  enum : std::uint8_t { kUntouched, kOldInPlace, kImageInPlace, kOther };
  std::vector<std::uint8_t> columns(std::size_t(std::max(FWidth, 0)), kUntouched);
  for (const TPiece& p : FPieces) {
    const bool inPlace = p.Map < 0 && p.From == p.Left;
    const std::uint8_t kind = !inPlace            ? kOther
                              : p.Source == &OldPic ? kOldInPlace
                              : p.Source == &Image  ? kImageInPlace
                                                    : kOther;
    std::fill(columns.begin() + p.Left, columns.begin() + p.Right, kind);  // later pieces win
  }
  for (const TShadeSpan& s : FShades) std::fill(columns.begin() + s.Left, columns.begin() + s.Right, kOther);
  TFrameChange change;
  int first = FWidth, last = -1;
  bool exact = true;
  std::vector<TRect> image;
  for (int x = 0; x < FWidth; ++x) {
    const std::uint8_t k = columns[std::size_t(x)];
    // A column no piece draws keeps whatever Display held.
    if (k == kUntouched || k == kOther) exact = false;
    if (k == kOldInPlace) continue;
    first = std::min(first, x);
    last = x;
    if (k != kImageInPlace) continue;
    if (!image.empty() && image.back().Right == x)
      image.back().Right = x + 1;
    else
      image.push_back({x, 0, x + 1, H});
  }
  if (last >= first && H > 0) change.Box = {first, 0, last + 1, H};
  if (exact) change.Shape = TRegion(std::span<const TRect>(image));
  return change;
}

}  // namespace fadrix
