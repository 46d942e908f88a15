/*
 * Compares a driver name, ignoring case, with the three windowless driver names; null matches
 * none.
 */
#include "runtime/host/system/HeadlessVideoDriver.h"

#include <strings.h>

#include <initializer_list>

bool HostIsHeadlessVideoDriver(const char* name) {
  if (!name) return false;
  for (const char* headless : {"offscreen", "dummy", "evdev"}) {
    if (strcasecmp(name, headless) == 0) return true;
  }
  return false;
}
