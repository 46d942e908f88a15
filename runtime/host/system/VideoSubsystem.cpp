#include "runtime/host/system/VideoSubsystem.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <utility>

#include "runtime/host/system/XServer.h"

namespace {

// Message boxes may start video on another thread than the window's.
thread_local std::string gFailure;
// The display variables when the last start failed.
thread_local std::string gFailedIn;

// The variable's value, or null when it is unset or empty.
const char* SetValue(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] != '\0' ? value : nullptr;
}

std::string NoXServer() {
  const char* display = SetValue("DISPLAY");
  if (!display) return "DISPLAY is not set";
  if (HostXServerAnswers(display)) {
    return std::string("the X server at ") + display + " answers but offers no screen to open the window on";
  }
  return std::string("no X server answers at ") + display;
}

std::string NoWaylandCompositor() {
  const char* display = SetValue("WAYLAND_DISPLAY");
  return std::string("no Wayland compositor answers at ") + (display ? display : "wayland-0");
}

// SDL's own error text is not always set when a driver fails to start, so
// the cause is told from what the environment names.
std::string DescribeFailure(const char* namedDriver) {
  if (namedDriver) {
    if (strcasecmp(namedDriver, "x11") == 0) return NoXServer();
    if (strcasecmp(namedDriver, "wayland") == 0) return NoWaylandCompositor();
    return std::string("SDL_VIDEODRIVER=") + namedDriver + " did not start";
  }
  if (!SetValue("DISPLAY") && SetValue("WAYLAND_DISPLAY")) return NoWaylandCompositor();
  return NoXServer();
}

// What decides which window system SDL reaches.
std::string DisplayVariables() {
  std::string all;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    all.append(value ? value : "(unset)").push_back('\n');
  }
  return all;
}

}  // namespace

bool HostIsHeadlessVideoDriver(const char* name) {
  if (!name) return false;
  for (const char* headless : {"offscreen", "dummy", "evdev"}) {
    if (strcasecmp(name, headless) == 0) return true;
  }
  return false;
}

bool HostStartVideoSubsystem() {
  // Every start tries each driver in turn, and some of them print on stderr
  // when they find nothing: a start-up that found no display does not ask
  // again for every look it takes.
  std::string variables = DisplayVariables();
  if (!gFailure.empty() && variables == gFailedIn) return false;
  const char* named = SetValue("SDL_VIDEODRIVER");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    if (named || !HostIsHeadlessVideoDriver(SDL_GetCurrentVideoDriver())) {
      gFailure.clear();
      return true;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  gFailure = DescribeFailure(named);
  gFailedIn = std::move(variables);
  return false;
}

const std::string& HostVideoStartFailure() { return gFailure; }
