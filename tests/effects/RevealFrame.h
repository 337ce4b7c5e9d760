// A frame of a region reveal and what it should show: the old picture, the
// new one and the display an effect draws into, with a mask telling which
// pixels must show the new picture.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "effects/ComplexRegion.h"
#include "effects/Effect.h"
#include "support/TestSupport.h"

namespace fadrix::test {

using TMask = std::vector<std::uint8_t>;  // top-down rows, 1 = new picture

class TRevealFrame {
 public:
  TRevealFrame(int W, int H) : FW(W), FH(H), Old(W, H), Image(W, H), Display(W, H) {
    FillNoise(Old, 11);
    FillNoise(Image, 23);
    ShowOld();
  }

  int W() const { return FW; }
  int H() const { return FH; }

  void ShowOld() {
    if (FW > 0 && FH > 0) std::memcpy(Display.Bits(), Old.Bits(), std::size_t(FW) * FH * 4);
  }

  // One frame as the caller draws it: the old screen, COLORONCOLOR, the style.
  void Draw(int Style, int Progress) {
    TPoint e = EffectExtents(FW, FH, Progress);
    DrawAt(EffectTable[Style].Proc, e.x, e.y, Progress);
  }
  void DrawAt(TEffectProc Proc, int X, int Y, int Progress) {
    ShowOld();
    SetStretchBltMode(Display.Canvas().Handle(), COLORONCOLOR);
    Proc(Display, Image, FW, FH, X, Y, Progress);
  }

  // 1 where the display shows the new picture (the two pictures differ in
  // every pixel, so this reads the mask back).
  TMask NewPixels() const {
    TMask m(std::size_t(FW) * FH);
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FW; ++x) m[std::size_t(y) * FW + x] = Display.Pixel(x, y) == Image.Pixel(x, y);
    return m;
  }
  bool IsNew(int x, int y) const { return Display.Pixel(x, y) == Image.Pixel(x, y); }

  TMask MaskOf(const std::function<bool(int, int)>& covered) const {
    TMask m(std::size_t(FW) * FH);
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FW; ++x) m[std::size_t(y) * FW + x] = covered(x, y);
    return m;
  }

  // The display is the old picture outside the mask and the new one inside.
  ::testing::AssertionResult Shows(const TMask& mask, const std::string& name) const {
    TBitmap expected(FW, FH);
    for (int y = 0; y < FH; ++y)
      for (int x = 0; x < FW; ++x)
        expected.SetPixel(x, y, (mask[std::size_t(y) * FW + x] ? Image : Old).Pixel(x, y));
    return BitmapsEqual(Display, expected, name);
  }
  ::testing::AssertionResult ShowsOldOnly(const std::string& name) const {
    return Shows(TMask(std::size_t(FW) * FH, 0), name);
  }

 private:
  int FW, FH;

 public:
  TBitmap Old, Image, Display;
};

// The rectangles of an accumulator in the order they were added.
inline std::vector<TRect> RectsOf(const TComplexRegion& acc) {
  std::vector<TRect> out(acc.Count());
  if (acc.Count()) std::memcpy(out.data(), acc.RgnData() + 32, 16 * std::size_t(acc.Count()));
  return out;
}

// Pixels of a W x H picture inside any of the rectangles, painted one by one.
inline TMask PaintRects(const std::vector<TRect>& rects, int W, int H) {
  TMask m(std::size_t(W) * H);
  for (const TRect& r : rects)
    for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, H); ++y)
      for (int x = std::max(r.Left, 0); x < std::min(r.Right, W); ++x) m[std::size_t(y) * W + x] = 1;
  return m;
}

inline std::string CaseName(int Style, int W, int H, int Progress) {
  return "style" + std::to_string(Style) + "_" + std::to_string(W) + "x" + std::to_string(H) + "_p" +
         std::to_string(Progress);
}

}  // namespace fadrix::test
