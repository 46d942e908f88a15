/*
 * Letterboxes the screen's picture in a window. HostFitPicture finds the centred rectangle, and
 * the two mapping functions turn points through it with HostCentreToCell, which scales by cell
 * centres in 64-bit arithmetic and rounds down. A fit passed to the mappers must come from the
 * same window and screen sizes they are given.
 */
#include "runtime/host/window/PictureFit.h"

#include <cstdint>

namespace {

int AtLeastOne(int value) { return value < 1 ? 1 : value; }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int HostCentreToCell(int value, int from, int to) {
  // Example: value 3, from 4, to 8 gives (2*3+1)*8 = 56 over 8 = 7, the cell under cell 3's
  // centre.
  const int64_t scaled = (2 * static_cast<int64_t>(value) + 1) * to;
  const int64_t cells = 2 * static_cast<int64_t>(from);
  const int64_t q = scaled / cells;
  // Division truncates toward zero, so a negative remainder steps down one to the floor: value -1
  // of 8 cells onto 4 gives -4/16, which is -1, not 0.
  return static_cast<int>(scaled % cells < 0 ? q - 1 : q);
}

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
    // Example: window 1000x600, screen 640x480: tall 384000 < wide 480000, so width = 384000/480 =
    // 800, height stays 600, and x = (1000-800)/2 = 100.
    width = static_cast<int>(tall / screenHeight);
  }
  // Extreme proportions can round a side down to 0; one pixel keeps the fit usable, since the
  // mappers skip a fit without area.
  width = AtLeastOne(width);
  height = AtLeastOne(height);
  return HostPictureFit{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

void HostFitWindowToScreen(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y) {
  if (fit.width <= 0 || fit.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
  *x = Clamp(HostCentreToCell(*x - fit.x, fit.width, screenWidth), 0, screenWidth - 1);
  *y = Clamp(HostCentreToCell(*y - fit.y, fit.height, screenHeight), 0, screenHeight - 1);
}

void HostFitScreenToWindow(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y) {
  if (fit.width <= 0 || fit.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return;
  *x = fit.x + HostCentreToCell(*x, screenWidth, fit.width);
  *y = fit.y + HostCentreToCell(*y, screenHeight, fit.height);
}
