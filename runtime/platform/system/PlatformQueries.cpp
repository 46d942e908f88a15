/*
 * Answers the engine's questions about the window and desktop from the global platform record,
 * asking the host only where the record cannot answer.
 */
#include "runtime/platform/system/PlatformQueries.h"

#include "runtime/host/window/Window.h"
#include "runtime/platform/system/PlatformState.h"

int IsEndRequested() { return gPlatform.window.endRequested; }
int IsAppActive() { return gPlatform.window.active; }
uintptr_t GetMainWindow() { return gPlatform.window.mainWindow; }
int IsWindowMode() { return gPlatform.windowMode; }
int IsWindowClosing() { return gPlatform.window.closePosted; }
// No window region or menu is kept, so both always answer 0.
int HasWindowRegion() { return 0; }
int IsMenuInUse() { return 0; }

int GetWorkAreaClientSize(int* width, int* height) {
  int w = 0;
  int h = 0;
  HostWorkAreaClientSize(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int GetDesktopMetrics(int* width, int* height, int* depth) {
  int w = gPlatform.window.desktopWidth;
  int h = gPlatform.window.desktopHeight;
  int d = gPlatform.window.desktopDepth;
  // Before the layer is initialised, the record's desktop figures may not be filled yet, so the
  // host is asked instead.
  if (!gPlatform.initialised) {
    const HostDesktop desktop = HostDesktopMetrics();
    w = desktop.width;
    h = desktop.height;
    d = desktop.depth;
  }
  if (width) *width = w;
  if (height) *height = h;
  if (depth) *depth = d;
  return 0;
}
