#include "runtime/host/window/PictureFit.h"

#include <cstdint>

namespace {

int AtLeastOne(int value) { return value < 1 ? 1 : value; }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Window pixel offset -> screen pixel, rounding down (negatives too).
int ToScreen(int offset, int fitted, int screen) {
  const int64_t scaled = static_cast<int64_t>(offset) * screen;
  const int64_t q = scaled / fitted;
  return static_cast<int>(scaled % fitted < 0 ? q - 1 : q);
}

// Screen pixel -> the first window pixel offset whose cell it is.
int ToWindow(int pixel, int fitted, int screen) {
  const int64_t scaled = static_cast<int64_t>(pixel) * fitted;
  const int64_t q = scaled / screen;
  return static_cast<int>(scaled % screen > 0 ? q + 1 : q);
}

}  // namespace

HostPictureFit HostFitPicture(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  if (windowWidth <= 0 || windowHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) {
    return HostPictureFit{0, 0, windowWidth, windowHeight};
  }
  int width = windowWidth;
  int height = windowHeight;
  // The window is taller than the screen's proportions when its height
  // times the screen's width is the greater product: the width then sets
  // the size, else the height does.
  const int64_t tall = static_cast<int64_t>(windowHeight) * screenWidth;
  const int64_t wide = static_cast<int64_t>(windowWidth) * screenHeight;
  if (tall > wide) {
    height = static_cast<int>(wide / screenWidth);
  } else {
    width = static_cast<int>(tall / screenHeight);
  }
  width = AtLeastOne(width);
  height = AtLeastOne(height);
  return HostPictureFit{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void HostFitWindowToScreen(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y) {
  if (fit.width <= 0 || fit.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
  *x = Clamp(ToScreen(*x - fit.x, fit.width, screenWidth), 0, screenWidth - 1);
  *y = Clamp(ToScreen(*y - fit.y, fit.height, screenHeight), 0, screenHeight - 1);
}

void HostFitScreenToWindow(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y) {
  if (fit.width <= 0 || fit.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
  *x = fit.x + ToWindow(*x, fit.width, screenWidth);
  *y = fit.y + ToWindow(*y, fit.height, screenHeight);
}
