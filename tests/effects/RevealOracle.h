// Helpers for the region effect tests: coverage masks built shape by shape
// and combined byte by byte (not through region algebra), and frames
// composed from a mask.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/RegionReveal.h"
#include "support/TestSupport.h"

namespace fadrix::test {

using TMask = std::vector<std::uint8_t>;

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

inline int MaskCount(const TMask& m) {
  int n = 0;
  for (std::uint8_t v : m) n += v;
  return n;
}

// Old screen and new picture of one frame, both distinct noise.
struct TFrame {
  TBitmap Old, Image, Display;
  TFrame(int w, int h) : Old(w, h), Image(w, h), Display(w, h) {
    FillNoise(Old, 11);
    FillNoise(Image, 29);
    Display.Assign(Old);
  }
  void Run(TEffectProc proc, int progress) {
    TPoint e = EffectExtents(Display.Width(), Display.Height(), progress);
    Run(proc, e.x, e.y, progress);
  }
  void Run(TEffectProc proc, int x, int y, int progress) {
    Display.Assign(Old);
    SetStretchBltMode(Display.Canvas().Handle(), COLORONCOLOR);
    proc(Display, Image, Display.Width(), Display.Height(), x, y, progress);
  }
  // 1 where the frame shows the new picture, 0 where the old; -1 at a pixel
  // that is neither.
  int Shows(int x, int y) const {
    std::uint32_t p = Display.Pixel(x, y);
    if (p == Image.Pixel(x, y)) return 1;
    return p == Old.Pixel(x, y) ? 0 : -1;
  }
  ::testing::AssertionResult Matches(const TMask& mask, const std::string& name) const {
    TBitmap expected(Display.Width(), Display.Height());
    for (int y = 0; y < Display.Height(); ++y)
      for (int x = 0; x < Display.Width(); ++x)
        expected.SetPixel(x, y, mask[std::size_t(y) * Display.Width() + x] ? Image.Pixel(x, y) : Old.Pixel(x, y));
    return BitmapsEqual(Display, expected, name);
  }
  // The frame inside [0, w) x [0, h) against a 64 x 48 reference mask.
  ::testing::AssertionResult MatchesReference(const TMask& ref, int w, int h) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Shows(x, y) != ref[std::size_t(y) * 64 + x])
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") shows " << Shows(x, y) << ", reference "
                 << int(ref[std::size_t(y) * 64 + x]);
    return ::testing::AssertionSuccess();
  }
};

inline std::string CaseName(int style, int w, int h, int progress) {
  return "style" + std::to_string(style) + "_" + std::to_string(w) + "x" + std::to_string(h) + "_p" +
         std::to_string(progress);
}

}  // namespace fadrix::test
