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
pixman_box32_t ToBox(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToRect(const pixman_box32_t& b) { return {b.x1, b.y1, b.x2, b.y2}; }
}  // namespace

TRegion::TRegion() : FImpl(std::make_unique<Impl>()) {}

TRegion::TRegion(const TRect& r) : TRegion() {
  if (!r.IsEmpty())
    pixman_region32_init_rect(&FImpl->r, r.Left, r.Top, unsigned(r.Width()), unsigned(r.Height()));
}

TRegion::TRegion(std::span<const TRect> rects) : TRegion() {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const TRect& r : rects)
    if (!r.IsEmpty()) boxes.push_back(ToBox(r));
  if (boxes.empty()) return;
  pixman_region32_fini(&FImpl->r);
  // pixman sorts and merges unsorted, overlapping boxes itself.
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

std::vector<TRect> TRegion::ClippedRects(const TRect& within) const {
  std::vector<TRect> out;
  if (within.IsEmpty()) return out;
  int n = 0;
  const pixman_box32_t* b = pixman_region32_rectangles(&FImpl->r, &n);
  for (int i = 0; i < n; ++i) {
    if (b[i].y1 >= within.Bottom) break;  // bands are sorted top to bottom
    TRect r = fadrix::IntersectRect(ToRect(b[i]), within);
    if (!r.IsEmpty()) out.push_back(r);
  }
  return out;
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
