/*
 * Connects to the display and closes at once; a connection means an answer.
 */
#include "runtime/host/system/XServer.h"

#include <X11/Xlib.h>

bool HostXServerAnswers(const char* display) {
  Display* connection = XOpenDisplay(display);
  if (!connection) return false;
  XCloseDisplay(connection);
  return true;
}
