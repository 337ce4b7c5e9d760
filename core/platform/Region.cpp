#include "platform/Region.h"

#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

namespace fadrix {

struct TRegion::Impl {
  pixman_region32_t r;
  Impl() { pixman_region32_init(&r); }
  ~Impl() { pixman_region32_fini(&r); }
};

namespace {
TRect ToRect(const pixman_box32_t& b) { return {b.x1, b.y1, b.x2, b.y2}; }
}  // namespace

TRegion::TRegion() : FImpl(std::make_unique<Impl>()) {}

TRegion::TRegion(const TRect& r) : TRegion() {
  if (!r.IsEmpty())
    pixman_region32_init_rect(&FImpl->r, r.Left, r.Top, unsigned(r.Width()), unsigned(r.Height()));
}

namespace {

using TBoxes = std::vector<pixman_box32_t>;

// Appends bands to a box list in pixman's canonical form: pieces of a band
// that touch or overlap become one, and a band that repeats the one just
// above it, touching it, extends that one downwards instead.
class TBandWriter {
 public:
  // `out` only grows, so that building again does not clear it again.
  explicit TBandWriter(TBoxes& out) : FOut(out) {}
  std::span<const pixman_box32_t> Boxes() const { return {FOut.data(), FSize}; }

  // A band from y0 down of at most `pieces` pieces, which come left to
  // right by their left edge.
  void Begin(int y0, std::size_t pieces) {
    if (FOut.size() < FSize + pieces) FOut.resize(std::max(2 * FOut.size(), FSize + pieces));
    FBegin = FSize;
    FY0 = y0;
  }
  void Add(int x0, int x1) {
    pixman_box32_t* box = FOut.data() + FSize;
    if (FSize > FBegin && x0 <= box[-1].x2) {
      box[-1].x2 = std::max(box[-1].x2, x1);
      return;
    }
    *box = {x0, FY0, x1, FY0};
    ++FSize;
  }
  void End(int y1) {
    pixman_box32_t* b = FOut.data();
    const std::size_t n = FSize - FBegin, prev = FBegin - FPrevBegin;
    bool same = n > 0 && prev == n && b[FPrevBegin].y2 == FY0;
    for (std::size_t k = 0; same && k < n; ++k)
      same = b[FPrevBegin + k].x1 == b[FBegin + k].x1 && b[FPrevBegin + k].x2 == b[FBegin + k].x2;
    if (same) {
      FSize = FBegin;
      for (std::size_t k = FPrevBegin; k < FBegin; ++k) b[k].y2 = y1;
      return;
    }
    for (std::size_t k = FBegin; k < FSize; ++k) b[k].y2 = y1;
    if (n > 0) FPrevBegin = FBegin;
  }

 private:
  TBoxes& FOut;
  std::size_t FSize = 0, FBegin = 0, FPrevBegin = 0;
  int FY0 = 0;
};

// Work space of the calling thread, kept between builds so that a frame's
// regions do not allocate it again.
struct TBandScratch {
  std::vector<TRect> In, Sorted, Active, Merged;
  std::vector<std::size_t> Count;
  TBoxes Out;
};

bool ByLeft(const TRect& a, const TRect& b) { return a.Left < b.Left; }

// `in` ordered by top edge. Tops that lie close together (the usual case:
// rows of a picture) are counted into place, keeping the order of equal
// tops; far-flung ones are sorted.
void SortByTop(std::span<TRect>& in, TBandScratch& scratch) {
  int lo = in.front().Top, hi = lo;
  bool sorted = true;
  for (std::size_t i = 1; i < in.size(); ++i) {
    sorted &= in[i - 1].Top <= in[i].Top;
    lo = std::min(lo, in[i].Top);
    hi = std::max(hi, in[i].Top);
  }
  if (sorted) return;
  const std::size_t range = std::size_t(std::int64_t(hi) - lo) + 1;
  if (range > 4 * in.size() + 1024) {
    std::stable_sort(in.begin(), in.end(), [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
    return;
  }
  std::vector<std::size_t>& count = scratch.Count;
  count.assign(range + 1, 0);
  for (const TRect& r : in) ++count[std::size_t(std::int64_t(r.Top) - lo) + 1];
  for (std::size_t k = 1; k <= range; ++k) count[k] += count[k - 1];
  std::vector<TRect>& out = scratch.Sorted;
  if (out.size() < in.size()) out.resize(in.size());
  for (const TRect& r : in) out[count[std::size_t(std::int64_t(r.Top) - lo)]++] = r;
  in = {out.data(), in.size()};
}

// Bands of the union of proper rectangles: a sweep down the picture keeps
// the rectangles that span the current row range sorted by left edge; each
// range ends where one of them ends or the next one starts, and its merged
// pieces are one band.
std::span<const pixman_box32_t> Bands(std::span<const TRect> rects) {
  thread_local TBandScratch scratch;
  TBandWriter out(scratch.Out);
  // How many are proper, and whether those already come in y-x bands: each
  // band one row range, left to right without touching, bands top to bottom
  // without overlap.
  std::size_t n = 0;
  bool banded = true;
  TRect last;
  for (const TRect& r : rects) {
    if (r.IsEmpty()) continue;
    // Bitwise, not short-circuit: band sizes vary too much to predict.
    const bool sameBand = (last.Top == r.Top) & (last.Bottom == r.Bottom) & (last.Right < r.Left);
    banded &= (n == 0) | sameBand | (r.Top >= last.Bottom);
    last = r;
    ++n;
  }
  if (n == 0) return out.Boxes();
  std::span<const TRect> proper = rects;
  if (n < rects.size()) {
    if (scratch.In.size() < n) scratch.In.resize(n);
    std::copy_if(rects.begin(), rects.end(), scratch.In.begin(), [](const TRect& r) { return !r.IsEmpty(); });
    proper = {scratch.In.data(), n};
  }
  if (banded) {
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i;
      while (j < n && proper[j].Top == proper[i].Top) ++j;
      out.Begin(proper[i].Top, j - i);
      for (std::size_t k = i; k < j; ++k) out.Add(proper[k].Left, proper[k].Right);
      out.End(proper[i].Bottom);
      i = j;
    }
    return out.Boxes();
  }
  if (n == rects.size()) {
    if (scratch.In.size() < n) scratch.In.resize(n);
    std::copy(rects.begin(), rects.end(), scratch.In.begin());
  }
  std::span<TRect> in(scratch.In.data(), n);
  SortByTop(in, scratch);

  std::vector<TRect>& active = scratch.Active;
  std::vector<TRect>& merged = scratch.Merged;
  active.clear();
  std::size_t next = 0;
  int y0 = in.front().Top;
  while (next < in.size() || !active.empty()) {
    if (active.empty()) y0 = in[next].Top;
    // Those starting here join the active ones in order of left edge.
    std::size_t first = next;
    while (next < in.size() && in[next].Top == y0) ++next;
    if (next > first) {
      auto b = in.begin() + std::ptrdiff_t(first), e = in.begin() + std::ptrdiff_t(next);
      if (!std::is_sorted(b, e, ByLeft)) std::sort(b, e, ByLeft);
      if (active.empty() || !ByLeft(*b, active.back())) {
        active.insert(active.end(), b, e);
      } else {
        merged.clear();
        std::merge(active.begin(), active.end(), b, e, std::back_inserter(merged), ByLeft);
        active.swap(merged);
      }
    }
    out.Begin(y0, active.size());
    int x0 = active.front().Left, x1 = active.front().Right, ends = std::numeric_limits<int>::max();
    for (const TRect& r : active) {
      if (r.Left > x1) {
        out.Add(x0, x1);
        x0 = r.Left;
      }
      x1 = std::max(x1, r.Right);
      ends = std::min(ends, r.Bottom);
    }
    out.Add(x0, x1);
    const int y1 = next < in.size() ? std::min(ends, in[next].Top) : ends;
    out.End(y1);
    // Drop those that end here, if any do.
    if (ends == y1) std::erase_if(active, [&](const TRect& r) { return r.Bottom <= y1; });
    y0 = y1;
  }
  return out.Boxes();
}

// Makes r hold boxes that are already in canonical bands, without pixman
// checking and sorting them again: the block is laid out as pixman's own
// (a header of size and count, then the boxes) and allocated as pixman
// allocates it, so pixman frees it.
void AdoptBands(pixman_region32_t* r, std::span<const pixman_box32_t> boxes) {
  pixman_region32_fini(r);
  const std::size_t n = boxes.size();
  if (n <= 1) {
    if (n == 0)
      pixman_region32_init(r);
    else
      pixman_region32_init_rect(r, boxes[0].x1, boxes[0].y1, unsigned(boxes[0].x2 - boxes[0].x1),
                                unsigned(boxes[0].y2 - boxes[0].y1));
    return;
  }
  void* block = n < (std::size_t(1) << 26)
                    ? std::malloc(sizeof(pixman_region32_data_t) + n * sizeof(pixman_box32_t))
                    : nullptr;
  if (!block) {
    // Too large or no memory: let pixman try the long way.
    if (!pixman_region32_init_rects(r, boxes.data(), int(n))) pixman_region32_init(r);
    return;
  }
  auto* data = static_cast<pixman_region32_data_t*>(block);
  data->size = long(n);
  data->numRects = long(n);
  std::memcpy(data + 1, boxes.data(), n * sizeof(pixman_box32_t));
  pixman_box32_t extents{boxes.front().x1, boxes.front().y1, boxes.front().x2, boxes.back().y2};
  for (const pixman_box32_t& b : boxes) {
    extents.x1 = std::min(extents.x1, b.x1);
    extents.x2 = std::max(extents.x2, b.x2);
  }
  r->extents = extents;
  r->data = data;
}

}  // namespace

TRegion::TRegion(std::span<const TRect> rects) : TRegion() { AdoptBands(&FImpl->r, Bands(rects)); }

TRegion::TRegion(const TRegion& other) : TRegion() { pixman_region32_copy(&FImpl->r, &other.FImpl->r); }

TRegion::TRegion(const TRegion& other, const TRect& within) : TRegion() {
  if (within.IsEmpty()) return;
  pixman_region32_intersect_rect(&FImpl->r, &other.FImpl->r, within.Left, within.Top, unsigned(within.Width()),
                                 unsigned(within.Height()));
}

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) pixman_region32_copy(&FImpl->r, &other.FImpl->r);
  return *this;
}

TRegion::~TRegion() = default;

bool TRegion::IsEmpty() const { return !pixman_region32_not_empty(&FImpl->r); }

int TRegion::Kind() const {
  int n = pixman_region32_n_rects(&FImpl->r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRect TRegion::Box() const {
  if (IsEmpty()) return {};
  return ToRect(*pixman_region32_extents(&FImpl->r));
}

bool TRegion::Contains(int x, int y) const {
  return pixman_region32_contains_point(&FImpl->r, x, y, nullptr);
}

long long TRegion::Area() const {
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FImpl->r, &n);
  long long a = 0;
  for (int i = 0; i < n; ++i) a += (long long)(b[i].x2 - b[i].x1) * (b[i].y2 - b[i].y1);
  return a;
}

std::vector<TRect> TRegion::Rects() const {
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FImpl->r, &n);
  std::vector<TRect> out(n);
  for (int i = 0; i < n; ++i) out[i] = ToRect(b[i]);
  return out;
}

void TRegion::RectsWithin(const TRect& within, std::vector<TRect>& out) const {
  out.clear();
  if (within.IsEmpty() || IsEmpty()) return;
  const TRect box = Box();
  if (fadrix::IntersectRect(box, within) != box) {
    ForEachRect(within, [&](const TRect& r) { out.push_back(r); });
    return;
  }
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FImpl->r, &n);
  out.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) out[std::size_t(i)] = ToRect(b[i]);
}

void TRegion::Visit(const TRect& within, TVisit visit, void* context) const {
  if (within.IsEmpty()) return;
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FImpl->r, &n);
  // Bottoms never decrease along the bands: skip those above `within`.
  const pixman_box32_t* first =
      std::partition_point(b, b + n, [&](const pixman_box32_t& x) { return x.y2 <= within.Top; });
  const pixman_box32_t* last =
      std::partition_point(first, b + n, [&](const pixman_box32_t& x) { return x.y1 < within.Bottom; });
  auto each = [&](const pixman_box32_t& x) {
    if (x.x2 <= within.Left || x.x1 >= within.Right) return;
    TRect r = fadrix::IntersectRect(ToRect(x), within);
    if (!r.IsEmpty()) visit(context, r);
  };
  for (const pixman_box32_t* p = first; p != last; ++p) each(*p);
}

void TRegion::Offset(int dx, int dy) { pixman_region32_translate(&FImpl->r, dx, dy); }

void TRegion::Combine(const TRegion& other, TCombineMode mode) {
  pixman_region32_t* d = &FImpl->r;
  const pixman_region32_t* o = &other.FImpl->r;
  switch (mode) {
    case RGN_AND:
      pixman_region32_intersect(d, d, const_cast<pixman_region32_t*>(o));
      break;
    case RGN_OR:
      pixman_region32_union(d, d, const_cast<pixman_region32_t*>(o));
      break;
    case RGN_DIFF:
      pixman_region32_subtract(d, d, const_cast<pixman_region32_t*>(o));
      break;
    case RGN_XOR: {
      pixman_region32_t a, b;
      pixman_region32_init(&a);
      pixman_region32_init(&b);
      pixman_region32_subtract(&a, d, const_cast<pixman_region32_t*>(o));
      pixman_region32_subtract(&b, const_cast<pixman_region32_t*>(o), d);
      pixman_region32_union(d, &a, &b);
      pixman_region32_fini(&a);
      pixman_region32_fini(&b);
      break;
    }
    case RGN_COPY:
      pixman_region32_copy(d, const_cast<pixman_region32_t*>(o));
      break;
  }
}

void TRegion::IntersectRect(const TRect& r) {
  if (r.IsEmpty()) {
    pixman_region32_clear(&FImpl->r);
    return;
  }
  pixman_region32_intersect_rect(&FImpl->r, &FImpl->r, r.Left, r.Top, unsigned(r.Width()),
                                 unsigned(r.Height()));
}

void TRegion::SubtractRect(const TRect& r) {
  if (r.IsEmpty()) return;
  TRegion cut(r);
  Combine(cut, RGN_DIFF);
}

bool operator==(const TRegion& a, const TRegion& b) {
  // pixman compares the extents too, which an empty result keeps from
  // whatever the region held before.
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
  return pixman_region32_equal(&a.FImpl->r, &b.FImpl->r);
}

HRGN CreateRectRgn(int l, int t, int r, int b) {
  return std::make_unique<TRegion>(NormalizeRect({l, t, r, b}));
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int cornerW, int cornerH) {
  return detail::RegionFromSpans(detail::RoundRectSpans(l, t, r, b, cornerW, cornerH));
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  return detail::RegionFromSpans(detail::EllipseSpans(l, t, r, b));
}

HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode) {
  return detail::RegionFromSpans(detail::PolygonSpans(points, count, fillMode));
}

HRGN CreatePolyPolygonRgn(const TPoint* points, const int* counts, int rings, int fillMode) {
  return detail::RegionFromSpans(detail::PolyPolygonSpans(points, counts, rings, fillMode));
}

HRGN ExtCreateRegion(const void* /*xform*/, unsigned size, const void* data) {
  if (!data || size < 32) return nullptr;
  auto* p = static_cast<const std::uint8_t*>(data);
  std::int32_t hdr[4];
  std::memcpy(hdr, p, sizeof hdr);
  if (hdr[0] != 32 || hdr[1] != 1 || hdr[2] < 0) return nullptr;
  std::size_t count = std::size_t(hdr[2]);
  if (32 + 16 * count > size) return nullptr;
  // The rectangles are read in place where the block is aligned for them,
  // as an accumulator's is; otherwise from a copy.
  if (reinterpret_cast<std::uintptr_t>(p + 32) % alignof(TRect) == 0)
    return std::make_unique<TRegion>(std::span<const TRect>(reinterpret_cast<const TRect*>(p + 32), count));
  std::vector<TRect> rects(count);
  std::memcpy(rects.data(), p + 32, 16 * count);
  return std::make_unique<TRegion>(std::span<const TRect>(rects));
}

int CombineRgn(TRegion* dst, const TRegion* a, const TRegion* b, int mode) {
  if (!dst || !a) return RGN_ERROR;
  if (mode == RGN_COPY) {
    *dst = *a;
    return dst->Kind();
  }
  if (!b || mode < RGN_AND || mode > RGN_DIFF) return RGN_ERROR;
  TRegion result(*a);
  result.Combine(*b, TCombineMode(mode));
  *dst = result;
  return dst->Kind();
}

int GetRgnBox(const TRegion* rgn, TRect* box) {
  if (!rgn) return RGN_ERROR;
  if (box) *box = rgn->Box();
  return rgn->Kind();
}

int OffsetRgn(TRegion* rgn, int dx, int dy) {
  if (!rgn) return RGN_ERROR;
  rgn->Offset(dx, dy);
  return rgn->Kind();
}

bool PtInRegion(const TRegion* rgn, int x, int y) { return rgn && rgn->Contains(x, y); }

namespace detail {

HRGN RegionFromSpans(const std::vector<TSpan>& spans) {
  // Rows in order, each left to right (as the rasterisers make them): every
  // row is a band, written straight into pixman's form, where a row that
  // repeats the one above extends it downwards.
  bool ordered = true;
  for (std::size_t i = 1; i < spans.size(); ++i)
    ordered &= spans[i].y > spans[i - 1].y || (spans[i].y == spans[i - 1].y && spans[i].x0 >= spans[i - 1].x0);
  if (ordered) {
    thread_local TBoxes boxes;
    TBandWriter out(boxes);
    for (std::size_t i = 0; i < spans.size();) {
      std::size_t j = i;
      while (j < spans.size() && spans[j].y == spans[i].y) ++j;
      out.Begin(spans[i].y, j - i);
      for (std::size_t k = i; k < j; ++k)
        if (spans[k].x1 > spans[k].x0) out.Add(spans[k].x0, spans[k].x1);
      out.End(spans[i].y + 1);
      i = j;
    }
    auto rgn = std::make_unique<TRegion>();
    AdoptBands(&rgn->impl()->r, out.Boxes());
    return rgn;
  }
  // Otherwise as rectangles, rows that repeat the row above extending its
  // rectangles downwards.
  std::vector<TRect> rects;
  rects.reserve(spans.size());
  std::size_t prevBegin = 0, prevEnd = 0;  // rects of the last row
  for (std::size_t i = 0; i < spans.size();) {
    std::size_t j = i;
    while (j < spans.size() && spans[j].y == spans[i].y) ++j;
    const int y = spans[i].y;
    bool extends = prevEnd > prevBegin && rects[prevBegin].Bottom == y;
    std::size_t k = prevBegin;
    for (std::size_t s = i; extends && s < j; ++s) {
      if (spans[s].x1 <= spans[s].x0) continue;
      extends = k < prevEnd && rects[k].Left == spans[s].x0 && rects[k].Right == spans[s].x1;
      ++k;
    }
    if (extends && k == prevEnd) {
      for (std::size_t r = prevBegin; r < prevEnd; ++r) rects[r].Bottom = y + 1;
    } else {
      prevBegin = rects.size();
      for (std::size_t s = i; s < j; ++s)
        if (spans[s].x1 > spans[s].x0) rects.push_back({spans[s].x0, y, spans[s].x1, y + 1});
      prevEnd = rects.size();
    }
    i = j;
  }
  return std::make_unique<TRegion>(std::span<const TRect>(rects));
}

}  // namespace detail

}  // namespace fadrix
