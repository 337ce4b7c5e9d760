// Coverage masks for the polygon and rectangle reveals, built shape by shape
// and combined byte by byte rather than through region algebra.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "RevealFrame.h"
#include "effects/PolygonClip.h"

namespace fadrix::test {

inline TMask PolygonMask(const std::vector<int>& coords, int w, int h) {
  std::vector<TPoint> points;
  for (std::size_t i = 0; i + 1 < coords.size(); i += 2) points.push_back({coords[i], coords[i + 1]});
  HRGN rgn = CreatePolygonRgn(points.data(), int(points.size()), WINDING);
  return RegionMask(*rgn, w, h);
}

// Rectangles filled pixel by pixel; empty and inverted ones cover nothing.
inline TMask RectsMask(const std::vector<TRect>& rects, int w, int h) {
  TMask mask(std::size_t(w) * h, 0);
  for (const TRect& r : rects)
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, h); ++y)
      for (int x = std::max(r.Left, 0); x < std::min(r.Right, w); ++x) mask[std::size_t(y) * w + x] = 1;
  return mask;
}

inline void CombineMask(TMask& acc, const TMask& part, int mode) {
  for (std::size_t i = 0; i < acc.size(); ++i) acc[i] = mode == RGN_XOR ? acc[i] ^ part[i] : acc[i] | part[i];
}

inline TMask ClipMask(const TPolygonClip& clip, int w, int h) {
  TMask acc(std::size_t(w) * h, clip.StartWithFrame ? 1 : 0);
  bool first = !clip.StartWithFrame;
  for (const std::vector<int>& poly : clip.Polygons) {
    TMask part = PolygonMask(poly, w, h);
    if (first)
      acc = part;
    else
      CombineMask(acc, part, clip.Mode);
    first = false;
  }
  return acc;
}

inline TMask ReferenceMask(const std::string& name) { return ReadFileBytes(DataPath("gdi/" + name + ".mask")); }

// The frame inside [0, w) x [0, h) against a 64 x 48 reference mask.
inline ::testing::AssertionResult MatchesReference(const TRevealFrame& f, const TMask& ref, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (f.IsNew(x, y) != bool(ref[std::size_t(y) * 64 + x]))
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") new " << f.IsNew(x, y)
                                             << ", reference " << int(ref[std::size_t(y) * 64 + x]);
  return ::testing::AssertionSuccess();
}

struct TFrameSize {
  int W, H;
};

// Calls check(frame, X, Y, Progress) for every progress on small sizes and
// every seventh on larger ones; stops at the first fatal failure.
template <typename F>
void ForEachFrame(std::initializer_list<TFrameSize> sizes, F&& check) {
  for (TFrameSize z : sizes) {
    TRevealFrame f(z.W, z.H);
    for (int p = 1; p <= 99; p += z.W * z.H > 500 ? 7 : 1) {
      TPoint e = EffectExtents(z.W, z.H, p);
      check(f, e.x, e.y, p);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace fadrix::test
