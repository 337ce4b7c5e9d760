/*
 * Reveals Image through one polygon rebuilt from scratch for each frame, so no shape is carried
 * over from the frame before. The sweeps build a wedge around the centre of the frame, while the
 * rotating styles place an upright outline and then turn it by an angle taken from Progress. Both
 * paths turn their points into a winding region and hand it to RevealThroughRegion, which does the
 * drawing.
 */
#include "effects/Sweeps.h"

#include <algorithm>
#include <cmath>

#include "effects/RegionReveal.h"

namespace fadrix {

namespace {

constexpr long double Pi = 3.1415926535897932385L;
// One percent of progress turns by 3.6 degrees.
constexpr long double StepAngle = Pi / 50;

// Nearest integer, halves to even (the default rounding mode).
int RoundEven(long double v) { return int(std::nearbyintl(v)); }

// Progress sets both the end angle and the number of steps, so neighbouring arc points stay one
// StepAngle apart. At 25 the wedge has 25 arc points, the last 24 steps or 86.4 degrees from the
// top.
void Sweep(TBitmap& Display, const TBitmap& Image, int W, int H, int Progress, int direction) {
  long double start = -Pi / 2;
  HRGN rgn = CreateSectorRegion(W / 2, H / 2, SweepRadius(W, H), start,
                                direction * Progress * StepAngle + start, Progress);
  RevealThroughRegion(Display, Image, W, H, std::move(rgn));
}

void RevealRotating(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y,
                    int Progress, int Style) {
  std::vector<TPoint> points = RotatingShape(Style, W, H, X, Y, Progress, Image.Handle());
  RevealThroughRegion(Display, Image, W, H,
                      CreatePolygonRgn(points.data(), int(points.size()), WINDING));
}

}  // namespace

std::vector<TPoint> SectorPoints(int CX, int CY, int R, long double StartAngle, long double EndAngle,
                                 int Steps) {
  std::vector<TPoint> points;
  points.reserve(std::size_t(std::max(Steps, 0)) + 1);
  points.push_back({CX, CY});
  // Leaves before the division below; the tip alone is returned.
  if (Steps < 1) return points;
  long double delta = (EndAngle - StartAngle) / Steps;
  long double a = StartAngle;
  for (int k = 1; k <= Steps; ++k) {
    // Only the offset is rounded, so the shape does not depend on whether the centre is odd: 3
    // plus an offset of 2.5 gives 5, where rounding the sum 5.5 would give 6.
    points.push_back({CX + RoundEven(R * std::cos(a)), CY + RoundEven(R * std::sin(a))});
    a += delta;
  }
  return points;
}

HRGN CreateSectorRegion(int CX, int CY, int R, long double StartAngle, long double EndAngle,
                        int Steps) {
  std::vector<TPoint> points = SectorPoints(CX, CY, R, StartAngle, EndAngle, Steps);
  return CreatePolygonRgn(points.data(), int(points.size()), WINDING);
}

void RotatePoints(std::span<TPoint> Points, int CX, int CY, long double Angle) {
  long double s = std::sin(Angle), c = std::cos(Angle);
  for (TPoint& p : Points) {
    long double dx = p.x - CX, dy = p.y - CY;
    p = {CX + RoundEven(dx * c - dy * s), CY + RoundEven(dx * s + dy * c)};
  }
}

int SweepRadius(int W, int H) {
  // Rounded up so the radius never falls short of the corner: 1920 x 1080 gives 1101.45, hence
  // 1102.
  return int(std::ceil(std::hypot((long double)(W / 2), (long double)(H / 2))));
}

std::vector<TPoint> RotatingShape(int Style, int W, int H, int X, int Y, int Progress,
                                  std::uint32_t ImageHandle) {
  long double angle = Progress * StepAngle;
  if (ImageHandle & 1) angle = -angle;
  int cx = W / 2, cy = H / 2, hx = X / 2, hy = Y / 2;
  std::vector<TPoint> points;
  TPoint pivot{cx, cy};
  switch (Style) {
    case 150:
    case 152:
      points = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
      // The rectangle is still built around the frame's centre, so turning it about another point
      // carries it along an arc as well.
      if (Style == 152) pivot = {X, Y};
      break;
    case 151:
      // Tips on the axes alternate with notches between them: X = 100, Y = 60 puts tips 200 across
      // and 120 up or down, notches at 50 and 30.
      points = {{cx - 2 * X, cy}, {cx - hx, cy - hy}, {cx, cy - 2 * Y}, {cx + hx, cy - hy},
                {cx + 2 * X, cy}, {cx + hx, cy + hy}, {cx, cy + 2 * Y}, {cx - hx, cy + hy}};
      break;
    default:
      return points;
  }
  RotatePoints(points, pivot.x, pivot.y, angle);
  return points;
}

void SweepClockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  Sweep(Display, Image, W, H, Progress, 1);
}

void SweepAnticlockwise(TBitmap& Display, const TBitmap& Image, int W, int H, int, int, int Progress) {
  Sweep(Display, Image, W, H, Progress, -1);
}

void RotationalRectangleInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRotating(Display, Image, W, H, X, Y, Progress, 150);
}

void RotationalStarInCenter(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRotating(Display, Image, W, H, X, Y, Progress, 151);
}

void SpiralRectangle(TBitmap& Display, const TBitmap& Image, int W, int H, int X, int Y, int Progress) {
  RevealRotating(Display, Image, W, H, X, Y, Progress, 152);
}

}  // namespace fadrix
