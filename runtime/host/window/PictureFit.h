#pragma once
// Where the screen's picture lies in a window of another size: the largest
// rectangle of the screen's proportions that the window holds, centred, the
// rest of the window black; and window pixels mapped to the screen's pixels
// through it and back.

struct HostPictureFit {
  int x;
  int y;
  int width;
  int height;
};

// The cell of `to` cells under the centre of cell `value` of `from` cells
// laid over the same length: floor((2 * value + 1) * to / (2 * from)), so that
// a cell before the first (a negative value) never lands on the first.
// `from` must be positive.
int HostCentreToCell(int value, int from, int to);

// A window or screen without area gives the whole window.
HostPictureFit HostFitPicture(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The screen pixel shown at a window pixel: the one under the window pixel's
// centre, as the renderers sample when they scale; a pixel of the border
// gives the nearest pixel on the screen's edge, as a cursor could never leave
// a screen.
void HostFitWindowToScreen(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y);
// The window pixel under a screen pixel's centre. It shows that pixel
// whenever any window pixel does (always, at the screen's own size or
// larger); mapped back, it gives the pixel again.
void HostFitScreenToWindow(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y);
