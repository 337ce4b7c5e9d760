// What showing a frame costs, learnt from the frames shown: a fixed part and
// a part per pixel, fitted by least squares over the recent frames, the older
// ones weighing less. A frame that changed in a narrow band costs far less
// than a whole one, and a host that holds frames until their time must know
// which it is about to show.
#pragma once

namespace fadrix::app {

class TShowCost {
 public:
  void Add(double pixels, double us);
  // Microseconds to show `pixels`; 0 before anything was shown.
  double Predict(double pixels) const;

 private:
  // Each frame's weight falls by this much a frame: about the last 16 count.
  static constexpr double kKeep = 15.0 / 16.0;
  double FWeight = 0, FPixels = 0, FUs = 0, FPixels2 = 0, FPixelsUs = 0;
};

}  // namespace fadrix::app
