#include "runtime/host/window/XServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// The handler before ours: Xlib's, which prints the error and ends.
XErrorHandler gPreviousErrorHandler = nullptr;

int DropErrorOfWindowGone(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return gPreviousErrorHandler ? gPreviousErrorHandler(display, error) : 0;
}

}  // namespace

HostXConnection::HostXConnection(const char* display) : connection_(XOpenDisplay(display)) {}

HostXConnection::~HostXConnection() {
  if (connection_) XCloseDisplay(connection_);
}

bool HostXConnection::OffersNoScreen() const {
  if (!connection_) return false;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  // Monitors are RandR 1.5's; a server without them is not known to lack one.
  if (!XRRQueryExtension(connection_, &eventBase, &errorBase) || !XRRQueryVersion(connection_, &major, &minor) ||
      major * 100 + minor < 105) {
    return false;
  }
  int monitors = 0;
  XRRMonitorInfo* info = XRRGetMonitors(connection_, DefaultRootWindow(connection_), True, &monitors);
  if (info) XRRFreeMonitors(info);
  return monitors == 0;
}

void HostDropErrorsOfWindowsGone() {
  if (gPreviousErrorHandler) return;
  gPreviousErrorHandler = XSetErrorHandler(DropErrorOfWindowGone);
}
