// Sweeps and rotating shapes: polygons computed with trigonometry.
//
// Angles are radians; y grows downward, so a growing angle turns clockwise
// on screen and -pi/2 points straight up.
#pragma once

#include <span>
#include <vector>

#include "effects/Effect.h"

namespace fadrix {

void SweepClockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 144
void SweepAnticlockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 145
void RotationalRectangleInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 150
void RotationalStarInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 151
void SpiralRectangle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress);  // 152

// The tip (CX, CY) followed by Steps points on the circle of radius R at
// StartAngle, StartAngle + d, ..., StartAngle + (Steps - 1) d with
// d = (EndAngle - StartAngle) / Steps: the last arc point stops one step short
// of EndAngle. Steps >= 1.
std::vector<TPoint> SectorPoints(int CX, int CY, int R, long double StartAngle, long double EndAngle,
                                 int Steps);
// The wedge above as a WINDING polygon region.
HRGN CreateSectorRegion(int CX, int CY, int R, long double StartAngle, long double EndAngle,
                        int Steps);
// Turns every point about (CX, CY) by Angle, rounding halves to even.
void RotatePoints(std::span<TPoint> Points, int CX, int CY, long double Angle);

// Radius that reaches every corner from the sweep's centre (W div 2, H div 2).
int SweepRadius(int W, int H);
// The turned vertices of style 150, 151 or 152 for one frame. ImageHandle's
// lowest bit set turns the shape the other way.
std::vector<TPoint> RotatingShape(int Style, int W, int H, int X, int Y, int Progress,
                                  std::uint32_t ImageHandle);

}  // namespace fadrix
