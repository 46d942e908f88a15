#include "runtime/host/screen/Display.h"

#include <SDL.h>

#include "runtime/host/system/Clock.h"
#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/window/Window.h"

namespace {

HostDisplayModeFilter gFilter = nullptr;
bool gModeSet = false;
int gModeDepth = 32;

int RefreshRate() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 60;
  SDL_Window* window = HostSdlWindow();
  int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (display < 0) display = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

// Beat n of a display at rate Hz falls at ceil(n * 10^9 / rate) ns from the
// clock's origin; the beat a time falls after is floor(ns * rate / 10^9).
uint64_t BeatTime(uint64_t beat, int rate) {
  const auto hz = static_cast<unsigned>(rate);
  return static_cast<uint64_t>((static_cast<unsigned __int128>(beat) * 1000000000u + hz - 1) / hz);
}

uint64_t BeatOf(uint64_t ns, int rate) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(ns) * static_cast<unsigned>(rate) / 1000000000u);
}

}  // namespace

HostDisplayMode HostDisplayDesktopMode() {
  const HostDesktop desktop = HostDesktopMetrics();
  return HostDisplayMode{desktop.width, desktop.height, desktop.depth, RefreshRate()};
}

bool HostDisplaySetMode(int width, int height, int depth, int refreshRate) {
  const bool accepted = gFilter ? gFilter(width, height, depth, refreshRate) : depth != 24;
  if (accepted) {
    gModeSet = true;
    gModeDepth = depth;
  }
  return accepted;
}

void HostDisplayRestoreMode() { gModeSet = false; }
bool HostDisplayModeIsSet() { return gModeSet; }
int HostDisplayModeDepth() { return gModeSet ? gModeDepth : HostDisplayDesktopMode().depth; }
void HostSetDisplayModeFilter(HostDisplayModeFilter filter) { gFilter = filter; }

bool HostVerticalBlankInProgress() {
  const int rate = RefreshRate();
  const uint64_t now = HostMonotonicNs();
  return now - BeatTime(BeatOf(now, rate), rate) < 1000000000u / static_cast<unsigned>(rate) / 32;
}

uint64_t HostNextVerticalBlankNs() {
  const int rate = RefreshRate();
  return BeatTime(BeatOf(HostMonotonicNs(), rate) + 1, rate);
}

void HostWaitForVerticalBlankBegin() { HostSleepUntilNs(HostNextVerticalBlankNs()); }
