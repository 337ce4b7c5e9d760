// Pixel effects, and the blend routines the pixel-walking effects share.
//
// Blending moves a colour byte q of the destination toward the byte p of the
// source with a weight k of 0 .. 256: q + floor((p - q) * k / 256). The
// result always lies between q and p, and k = 256 gives p exactly. The fourth
// byte of a pixel is never blended.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "effects/Effect.h"

namespace fadrix {

// Weight of each colour byte, indexed by its place in the pixel (0 blue,
// 1 green, 2 red); each 0 .. 256.
using TChannelWeights = std::array<int, 3>;

// Blends Count pixels of Src into Dst, which must not overlap.
void BlendPixels(std::uint8_t* Dst, const std::uint8_t* Src, std::size_t Count,
                 const TChannelWeights& Weights);

// Blends the Cols x Rows block at (Left, Top) of Src into the same block of
// Dst with weight MulDiv(256, Percent, 100). The block is cut to both
// bitmaps, so a block reaching past either edge blends only what lies inside.
void BlendRect(TBitmap& Dst, const TBitmap& Src, int Percent, int Left, int Top, int Cols,
               int Rows);

// The magnified window of one Pixelate frame: the factor, the window
// (Left, Top, Width, Height) read from the source, and the weight in percent
// of the new picture blended into it first (0: no blend).
struct TPixelateWindow {
  int Factor;
  int Left, Top, Width, Height;
  int BlendPercent;
};
TPixelateWindow PixelateWindow(int W, int H, int X, int Y, int Progress);

void Pixelate(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 168
void Dissolve(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 169
void RandomBarsHorizontal(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 170
void RandomBarsVertical(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 171
void ChannelMix(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 172

// One-pass frames of Fade (119, in FadePivot.h) and the five above (see
// TFrameProc): the old screen comes from OldPic, each pixel written once.
void PixelateFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                   int Progress);
void FadeFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
               int Progress);
void DissolveFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                   int Progress);
void RandomBarsHorizontalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                               int Y, int Progress);
void RandomBarsVerticalFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X,
                             int Y, int Progress);
void ChannelMixFrame(TBitmap& Display, const TBitmap& OldPic, const TBitmap& Image, int W, int H, int X, int Y,
                     int Progress);

}  // namespace fadrix
