#include "engine/shell/ScreenFit.h"

#include <algorithm>

namespace {

// The window's client at this scale, truncated as the window's size is.
bool Fits(double scale, int width, int height) {
  return static_cast<int>(640 * scale) <= width && static_cast<int>(480 * scale) <= height;
}

}  // namespace

double ScreenFitScale(int width, int height) {
  const double sx = width / 640.0;
  const double sy = height / 480.0;
  const double scale = (sy + 0.1 > sx ? sx : sy) - 0.04;
  return Fits(scale, width, height) ? scale : std::min(sx, sy);
}
