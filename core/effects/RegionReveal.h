// Revealing the new picture through a clip region, and clips built from
// lists of polygons.
//
// The region effects make one region per frame, select it as Display's clip,
// copy the whole of Image and take the clip away again. The clip is removed
// on every path, so the caller's next full copy of the old screen is never
// clipped.
#pragma once

#include <vector>

#include "effects/Effect.h"

namespace fadrix {

// Selects a clip for a scope and removes it on exit.
class TClipSelection {
 public:
  TClipSelection(HDC dc, const TRegion* rgn) : FDC(dc) { SelectClipRgn(dc, rgn); }
  ~TClipSelection() { SelectClipRgn(FDC, nullptr); }
  TClipSelection(const TClipSelection&) = delete;
  TClipSelection& operator=(const TClipSelection&) = delete;

 private:
  HDC FDC;
};

// Copies Image (0, 0, W, H) onto Display through Rgn and releases Rgn. A null
// region (nothing to show, or one the platform could not make) draws nothing:
// an unclipped copy would flash the whole new picture.
void RevealThroughRegion(TBitmap& Display, const TBitmap& Image, int W, int H, HRGN Rgn);

// Acc = Acc <Mode> Part, Part released at once; the first part becomes Acc.
void CombineInto(HRGN& Acc, HRGN Part, int Mode);

// A clip made of polygons, each a flat list x0, y0, x1, y1, ... (WINDING).
// The accumulator is the first polygon, or the frame rectangle (0, 0, W, H)
// when StartWithFrame is set; every later polygon is combined into it with
// Mode, in list order.
struct TPolygonClip {
  bool StartWithFrame = false;
  int Mode = RGN_OR;
  std::vector<std::vector<int>> Polygons;

  // Null when there is neither a frame rectangle nor a polygon.
  HRGN CreateRegion(int W, int H) const;
};

}  // namespace fadrix
