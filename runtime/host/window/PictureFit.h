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

// The screen pixel shown at a window pixel; a pixel of the border gives the
// nearest pixel on the screen's edge, as a cursor could never leave a screen.
void HostFitWindowToScreen(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y);
// The first window pixel that shows a screen pixel (mapped back, it gives
// that pixel whenever the picture is shown at least at its own size).
void HostFitScreenToWindow(const HostPictureFit& fit, int screenWidth, int screenHeight, int* x, int* y);
