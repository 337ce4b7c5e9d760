// A frame built the same way in every row: row y of Display is a row of
// pieces, each taken from row y of one source (the old screen or the new
// picture), copied or stretched along the row, as a BitBlt or a COLORONCOLOR
// StretchBlt of full-height blocks would draw it.
//
//   Display row y:  | stretch of Image | copy of Old | stretch of Image |
//                     ^ Left            ^ Left         ^ Left     Right ^
//
// Pieces lie inside the frame and within their source; later pieces win
// where two overlap, and shades then brighten or darken columns of the row.
// Drawing walks each row once, in the order the pieces were given, rows from
// the bottom one up through memory, so each pixel is written once when the
// pieces do not overlap; pieces given left to right write each row in
// order, which is faster.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/RowKernels.h"

namespace fadrix {

class TRowPieces {
 public:
  // Pieces for a frame Width pixels wide.
  explicit TRowPieces(int Width) : FWidth(Width) {}

  // Columns [x, x + w) take the columns from sx on of Source (BitBlt);
  // what falls outside the frame or the source is dropped.
  void Copy(const TBitmap& Source, int sx, int w, int x);
  // Columns [sx, sx + sw) of Source stretched into [x, x + dw) (StretchBlt
  // under COLORONCOLOR, neither length negative); what falls outside the
  // frame or the source is dropped. A zero length draws nothing.
  void Stretch(const TBitmap& Source, int sx, int sw, int x, int dw);
  // The same stretch mirrored: column x takes from the right end of the
  // source columns (StretchBlt into a block -dw wide from x + dw - 1).
  void Mirror(const TBitmap& Source, int sx, int sw, int x, int dw);
  // After the pieces, column x + k of each row gains Offsets[k] on blue,
  // green and red, each clamped to 0 ... 255; what falls outside the frame
  // is dropped.
  void Shade(int x, std::span<const int> Offsets);

  // Draws every row of Display, whose height the sources share.
  void Draw(TBitmap& Display) const;
  // Where what Draw draws differs from OldPic, H rows high: exact when every
  // column is OldPic's or Image's own, copied in place and not shaded.
  TFrameChange ChangeFrom(const TBitmap& OldPic, const TBitmap& Image, int H) const;

 private:
  struct TPiece {
    const TBitmap* Source;
    int Left, Right;  // destination columns
    int From;         // a copy: the source column of Left
    int Map;          // a stretch: where its source columns start in FMaps, or -1
    int Windows;      // a shrink: where its windows start in FWindows, or -1
    int WindowCount;
    int Lo, Hi;  // a stretch: the source columns it reads
  };
  struct TShadeSpan {
    int Left, Right;  // destination columns
    int At;           // where their shades start in FShadeAdd and FShadeSub
  };
  void AddStretch(const TBitmap& Source, int sx, int sw, int x, int dw, bool mirror);

  int FWidth;
  std::vector<TPiece> FPieces;
  std::vector<TShadeSpan> FShades;
  std::vector<std::uint32_t> FShadeAdd, FShadeSub;
  std::vector<int> FMaps;
  std::vector<TShrinkWindow> FWindows;
};

}  // namespace fadrix
