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

// Beat n of a display at rate Hz falls on the millisecond ceil(n * 1000 /
// rate) from the clock's origin: on average exactly the rate, and on the
// millisecond tick the frame loop measures frames with, so frames shown on
// consecutive beats take whole 16 or 17 ms and three of them 50 ms at 60 Hz
// (beats at fractions of a millisecond would make a frame on the beat read
// as 18 ms whenever its wake-up came a little later than the last).
uint64_t BeatTime(uint64_t beat, int rate) {
  const auto hz = static_cast<uint64_t>(rate);
  return (beat * 1000 + hz - 1) / hz * 1000000;
}

// The last beat at or before ns.
uint64_t BeatOf(uint64_t ns, int rate) { return ns / 1000000 * static_cast<uint64_t>(rate) / 1000; }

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

HostVerticalBlank HostReadVerticalBlank() {
  const int rate = RefreshRate();
  const uint64_t now = HostMonotonicNs();
  const uint64_t beat = BeatOf(now, rate);
  const uint64_t last = BeatTime(beat, rate);
  return HostVerticalBlank{last, BeatTime(beat + 1, rate), now - last < 1000000000u / static_cast<unsigned>(rate) / 32};
}

void HostWaitForVerticalBlankBegin() { HostSleepUntilNs(HostReadVerticalBlank().nextNs); }
