/*
 * Reads and sets the window's size through X11 when SDL's window runs on it. The size comes from
 * XGetGeometry, and falls back to SDL's pixel size when the window is not on X11 or the query
 * fails. Placement requests go straight to the X server.
 */
#include "runtime/host/window/WindowSystemGeometry.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool X11WindowOf(SDL_Window* window, SDL_SysWMinfo* info) {
  // SDL_GetWindowWMInfo needs the version field set to the compiled SDL version before the call.
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

void HostWindowSystemSize(SDL_Window* window, int* width, int* height) {
  SDL_SysWMinfo info;
  if (X11WindowOf(window, &info)) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) {
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      return;
    }
  }
  SDL_GetWindowSizeInPixels(window, width, height);
}

void HostRequestWindowSystemGeometry(SDL_Window* window, const SDL_Rect& bounds) {
  SDL_SysWMinfo info;
  if (!X11WindowOf(window, &info) || bounds.w <= 0 || bounds.h <= 0) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  // Flushes so the request reaches the server now instead of waiting in Xlib's output buffer.
  XFlush(info.info.x11.display);
}
