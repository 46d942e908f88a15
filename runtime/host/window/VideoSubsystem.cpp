#include "runtime/host/window/VideoSubsystem.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>
#include <utility>

#include "runtime/host/system/HeadlessVideoDriver.h"
#include "runtime/host/window/XServer.h"

namespace {

// Long enough for an X server to finish a reset.
constexpr Uint32 kRetryWaitMs = 200;

std::string gFailure;
// The display variables when the last start failed.
std::string gFailedIn;
HostVideoSubsystemCounts gCounts = {0, 0};

// The variable's value, or null when it is unset or empty.
const char* SetValue(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] != '\0' ? value : nullptr;
}

// The X display a start goes to: DISPLAY, unless another driver is named or
// only a Wayland compositor is named.
const char* XDisplayOfStart(const char* namedDriver) {
  if (namedDriver && strcasecmp(namedDriver, "x11") != 0) return nullptr;
  return SetValue("DISPLAY");
}

// SDL's error text, or the reason given when SDL set none.
std::string SdlError(const char* otherwise) {
  const char* error = SDL_GetError();
  return error && error[0] != '\0' ? std::string(error) : std::string(otherwise);
}

// One start; a driver that shows no window, unasked, counts as a failure.
bool StartOnce(const char* namedDriver) {
  HostDropErrorsOfWindowsGone();
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  ++gCounts.starts;
  if (namedDriver || !HostIsHeadlessVideoDriver(SDL_GetCurrentVideoDriver())) return true;
  HostQuitVideoSubsystem();
  SDL_ClearError();
  return false;
}

// The second try on an X server, with a connection of the program's own
// holding the server up; the failure when it fails too.
bool StartAgainOnXServer(const char* display, const char* namedDriver) {
  SDL_Delay(kRetryWaitMs);
  const HostXConnection held(display);
  if (!held.Answers()) {
    gFailure = std::string("no X server answers at ") + display;
    return false;
  }
  // The server is there: SDL is to reach it, not fall back to a driver
  // without windows, so that its error says why it could not.
  const bool pin = !namedDriver;
  if (pin) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool started = StartOnce("x11");
  if (pin) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (started) return true;
  if (held.OffersNoScreen()) {
    gFailure = std::string("the X server at ") + display + " answers but offers no screen to open the window on";
  } else {
    gFailure = std::string("the X server at ") + display + " answers, but SDL could not open a window there: " +
               SdlError("no reason given");
  }
  return false;
}

std::string NoWaylandCompositor() {
  const char* display = SetValue("WAYLAND_DISPLAY");
  return std::string("no Wayland compositor answers at ") + (display ? display : "wayland-0");
}

// Where the start does not go to an X server.
std::string DescribeFailure(const char* namedDriver) {
  if (namedDriver) {
    if (strcasecmp(namedDriver, "wayland") == 0) return NoWaylandCompositor();
    return std::string("SDL_VIDEODRIVER=") + namedDriver + " did not start: " + SdlError("no reason given");
  }
  if (SetValue("WAYLAND_DISPLAY")) return NoWaylandCompositor();
  return "DISPLAY is not set";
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

bool HostStartVideoSubsystem() {
  // Every start tries each driver in turn, and some of them print on stderr
  // when they find nothing: a start-up that found no display does not ask
  // again for every look it takes.
  std::string variables = DisplayVariables();
  if (!gFailure.empty() && variables == gFailedIn) return false;
  const char* named = SetValue("SDL_VIDEODRIVER");
  if (StartOnce(named)) {
    gFailure.clear();
    return true;
  }
  if (const char* display = XDisplayOfStart(named)) {
    if (StartAgainOnXServer(display, named)) {
      gFailure.clear();
      return true;
    }
  } else {
    gFailure = DescribeFailure(named);
  }
  gFailedIn = std::move(variables);
  return false;
}

void HostQuitVideoSubsystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ++gCounts.quits;
}

const std::string& HostVideoStartFailure() { return gFailure; }

HostVideoSubsystemCounts HostVideoSubsystemStartsAndQuits() { return gCounts; }
