#include "platform/Region.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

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

// Bands of the union of proper rectangles: a sweep over the distinct top and
// bottom edges keeps the rectangles that span the current band sorted by
// left edge, merges their x intervals, and lets a band that repeats the one
// above it extend that one downwards.
// Proper rectangles already in y-x bands: each band one row range, left to
// right without overlap, bands top to bottom without overlap.
bool IsBanded(const std::vector<TRect>& in) {
  for (std::size_t i = 1; i < in.size(); ++i) {
    const TRect &a = in[i - 1], &b = in[i];
    bool sameBand = a.Top == b.Top && a.Bottom == b.Bottom && a.Right < b.Left;
    if (!sameBand && b.Top < a.Bottom) return false;
  }
  return true;
}

// Work space of the calling thread, kept between builds so that a frame's
// regions do not allocate it again.
struct TBandScratch {
  std::vector<TRect> In, Active;
  std::vector<int> Edges;
  std::vector<pixman_box32_t> Out;
};

const std::vector<pixman_box32_t>& Bands(std::span<const TRect> rects) {
  thread_local TBandScratch scratch;
  std::vector<TRect>& in = scratch.In;
  in.clear();
  for (const TRect& r : rects)
    if (!r.IsEmpty()) in.push_back(r);
  std::vector<pixman_box32_t>& out = scratch.Out;
  out.clear();
  if (in.empty()) return out;
  if (IsBanded(in)) {
    for (const TRect& r : in) out.push_back({r.Left, r.Top, r.Right, r.Bottom});
    return out;
  }
  std::sort(in.begin(), in.end(), [](const TRect& a, const TRect& b) { return a.Top < b.Top; });
  std::vector<int>& edges = scratch.Edges;
  edges.clear();
  for (const TRect& r : in) {
    edges.push_back(r.Top);
    edges.push_back(r.Bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  auto byLeft = [](const TRect& a, const TRect& b) { return a.Left < b.Left; };
  std::vector<TRect>& active = scratch.Active;
  active.clear();
  std::size_t next = 0, prevBegin = 0, prevEnd = 0;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const int y0 = edges[e], y1 = edges[e + 1];
    std::erase_if(active, [&](const TRect& r) { return r.Bottom <= y0; });
    std::size_t old = active.size();
    while (next < in.size() && in[next].Top == y0) active.push_back(in[next++]);
    if (active.size() > old) {
      std::sort(active.begin() + std::ptrdiff_t(old), active.end(), byLeft);
      std::inplace_merge(active.begin(), active.begin() + std::ptrdiff_t(old), active.end(), byLeft);
    }
    if (active.empty()) {
      prevBegin = prevEnd = out.size();
      continue;
    }
    // Merged intervals of this band, appended after the previous band's.
    std::size_t begin = out.size();
    for (const TRect& r : active) {
      if (out.size() > begin && r.Left <= out.back().x2)
        out.back().x2 = std::max(out.back().x2, r.Right);
      else
        out.push_back({r.Left, y0, r.Right, y1});
    }
    bool same = prevEnd > prevBegin && out[prevBegin].y2 == y0 && out.size() - begin == prevEnd - prevBegin;
    for (std::size_t k = 0; same && k < prevEnd - prevBegin; ++k)
      same = out[prevBegin + k].x1 == out[begin + k].x1 && out[prevBegin + k].x2 == out[begin + k].x2;
    if (same) {
      out.resize(begin);
      for (std::size_t k = prevBegin; k < prevEnd; ++k) out[k].y2 = y1;
    } else {
      prevBegin = begin;
      prevEnd = out.size();
    }
  }
  return out;
}

}  // namespace

TRegion::TRegion(std::span<const TRect> rects) : TRegion() {
  const std::vector<pixman_box32_t>& boxes = Bands(rects);
  if (boxes.empty()) return;
  pixman_region32_fini(&FImpl->r);
  // Already banded: pixman's check of the boxes is one linear pass.
  if (!pixman_region32_init_rects(&FImpl->r, boxes.data(), int(boxes.size())))
    pixman_region32_init(&FImpl->r);
}

TRegion::TRegion(const TRegion& other) : TRegion() { pixman_region32_copy(&FImpl->r, &other.FImpl->r); }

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

HRGN ExtCreateRegion(const void* /*xform*/, unsigned size, const void* data) {
  if (!data || size < 32) return nullptr;
  auto* p = static_cast<const std::uint8_t*>(data);
  std::int32_t hdr[4];
  std::memcpy(hdr, p, sizeof hdr);
  if (hdr[0] != 32 || hdr[1] != 1 || hdr[2] < 0) return nullptr;
  std::size_t count = std::size_t(hdr[2]);
  if (32 + 16 * count > size) return nullptr;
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
  // Rows with the same spans as the row above extend its rectangles downwards,
  // so a shape's straight middle part becomes one band.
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
