#include "app/ShowCost.h"

#include <algorithm>

namespace fadrix::app {

void TShowCost::Add(double pixels, double us) {
  FWeight = FWeight * kKeep + 1;
  FPixels = FPixels * kKeep + pixels;
  FUs = FUs * kKeep + us;
  FPixels2 = FPixels2 * kKeep + pixels * pixels;
  FPixelsUs = FPixelsUs * kKeep + pixels * us;
}

double TShowCost::Predict(double pixels) const {
  if (FWeight == 0) return 0;
  const double meanPixels = FPixels / FWeight, meanUs = FUs / FWeight;
  const double spread = FPixels2 / FWeight - meanPixels * meanPixels;
  // Frames all of one size (or nearly): their mean is all there is to go by.
  if (spread <= 1e-6 * std::max(1.0, meanPixels * meanPixels)) return meanUs;
  const double perPixel = std::max(0.0, (FPixelsUs / FWeight - meanPixels * meanUs) / spread);
  const double fixed = meanUs - perPixel * meanPixels;
  return std::max(0.0, fixed + perPixel * pixels);
}

}  // namespace fadrix::app
