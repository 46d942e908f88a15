// For the player scripts: how much of a window's bottom rows and of its last
// column the X server shows black, as whole percents.
// Usage: window-edge-black-share WINDOW_ID ROWS
// Prints "rows=N% column=N%"; exits 1 where the window cannot be read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

int ErrorsAreNotFatal(Display*, XErrorEvent*) { return 0; }

int Percent(long black, long all) { return all > 0 ? static_cast<int>(black * 100 / all) : 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s WINDOW_ID ROWS\n", argv[0]);
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int rows = std::atoi(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  XSetErrorHandler(ErrorsAreNotFatal);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || rows <= 0 || rows > attributes.height) return 1;
  const int width = attributes.width;
  const int height = attributes.height;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return 1;
  long blackInRows = 0;
  for (int y = height - rows; y < height; ++y) {
    for (int x = 0; x < width; ++x) blackInRows += (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
  }
  long blackInColumn = 0;
  for (int y = 0; y < height; ++y) blackInColumn += (XGetPixel(image, width - 1, y) & 0xFFFFFF) == 0;
  XDestroyImage(image);
  XCloseDisplay(display);
  std::printf("rows=%d%% column=%d%%\n", Percent(blackInRows, static_cast<long>(rows) * width),
              Percent(blackInColumn, height));
  return 0;
}
