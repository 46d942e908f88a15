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
