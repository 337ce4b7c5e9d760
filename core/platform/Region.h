// Regions: sets of pixels, kept as y-x banded rectangles by pixman.
//
// A region is exact pixel coverage, right and bottom edges exclusive. The
// shape constructors (round rectangles, ellipses, polygons) convert their
// outline to pixel spans once, with the platform's pixel rules, and hand the
// spans to pixman; all algebra after that is pixman's.
//
// Ownership: every constructor returns an HRGN, a unique owner. DeleteObject
// releases one early; otherwise it dies with its scope.
#pragma once

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/Types.h"

namespace fadrix {

class TRegion;
using HRGN = std::unique_ptr<TRegion>;

// Region kinds returned by CombineRgn and GetRgnBox.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum TCombineMode : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum TPolyFillMode : int { ALTERNATE = 1, WINDING = 2 };

class TRegion {
 public:
  TRegion();
  explicit TRegion(const TRect& r);
  // Union of proper rectangles in any order, overlapping or not; zero-size
  // and inverted ones are dropped. One sweep down the edges builds the bands.
  explicit TRegion(std::span<const TRect> rects);
  TRegion(const TRegion& other);
  // The part of `other` inside `within`, made in one step.
  TRegion(const TRegion& other, const TRect& within);
  TRegion& operator=(const TRegion& other);
  ~TRegion();

  bool IsEmpty() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;
  TRect Box() const;  // (0, 0, 0, 0) when empty
  bool Contains(int x, int y) const;
  long long Area() const;
  // The banded rectangles, top to bottom, left to right within a band.
  std::vector<TRect> Rects() const;
  // Calls f(const TRect&) for every banded rectangle that meets `within`,
  // clipped to it, top to bottom and left to right. Allocates nothing.
  template <typename F>
  void ForEachRect(const TRect& within, F&& f) const;
  // The rectangles ForEachRect visits, in that order, in place of what `out`
  // held; one block copy when all of them lie inside `within`.
  void RectsWithin(const TRect& within, std::vector<TRect>& out) const;

  void Offset(int dx, int dy);
  void Combine(const TRegion& other, TCombineMode mode);
  void IntersectRect(const TRect& r);
  void SubtractRect(const TRect& r);

  // The same pixels: all empty regions are equal.
  friend bool operator==(const TRegion& a, const TRegion& b);

  // Opaque storage for pixman's region32.
  struct Impl;
  Impl* impl() { return FImpl.get(); }
  const Impl* impl() const { return FImpl.get(); }

 private:
  using TVisit = void (*)(void* context, const TRect& r);
  void Visit(const TRect& within, TVisit visit, void* context) const;
  std::unique_ptr<Impl> FImpl;
};

template <typename F>
void TRegion::ForEachRect(const TRect& within, F&& f) const {
  Visit(within, [](void* c, const TRect& r) { (*static_cast<std::remove_reference_t<F>*>(c))(r); },
        const_cast<void*>(static_cast<const void*>(std::addressof(f))));
}

HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int cornerW, int cornerH);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
// Several closed polygons filled as one: ring k is the next counts[k] points.
// A pixel's winding number sums over all rings; rings of fewer than three
// points add nothing.
HRGN CreatePolyPolygonRgn(const TPoint* points, const int* counts, int rings, int fillMode);
// Region from a platform region-data block: a 32-byte header (size 32,
// kind 1, count, list size, bounds) then `count` rectangles. `size` counts
// the bytes of the block. Returns null on a malformed block.
HRGN ExtCreateRegion(const void* xform, unsigned size, const void* data);
// dst = a <mode> b; dst may be a or b. Returns the kind of the result.
int CombineRgn(TRegion* dst, const TRegion* a, const TRegion* b, int mode);
int GetRgnBox(const TRegion* rgn, TRect* box);
int OffsetRgn(TRegion* rgn, int dx, int dy);
bool PtInRegion(const TRegion* rgn, int x, int y);
inline void DeleteObject(HRGN& rgn) { rgn.reset(); }

namespace detail {
// Pixel spans of the shapes, one half-open span per row: the rasterisers that
// give the platform's pixel rules. Rows with no coverage are absent.
struct TSpan {
  int y, x0, x1;
};
std::vector<TSpan> RoundRectSpans(int l, int t, int r, int b, int cornerW, int cornerH);
std::vector<TSpan> EllipseSpans(int l, int t, int r, int b);
// Polygon coverage as spans (any number per row), WINDING or ALTERNATE.
std::vector<TSpan> PolygonSpans(const TPoint* points, int count, int fillMode);
std::vector<TSpan> PolyPolygonSpans(const TPoint* points, const int* counts, int rings, int fillMode);
HRGN RegionFromSpans(const std::vector<TSpan>& spans);
}  // namespace detail

}  // namespace fadrix
