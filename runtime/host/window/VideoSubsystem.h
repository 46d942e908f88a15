#pragma once
// SDL's video, started only on a window system that shows windows. Where no
// display answers, SDL falls back to a driver without windows (offscreen),
// and the game would play where nobody sees it, holding its lock. A driver
// the user names in SDL_VIDEODRIVER (the tests and headless tools name
// dummy or offscreen) is taken as it is. Inside runtime/host/window only the
// window's start and stop call these (see HostVideoStart).

#include <string>

// Starts SDL's video subsystem; false, with nothing left started, when no
// acceptable driver starts. A start that fails while an X server answers at
// DISPLAY (one that its last client just left resets, and refuses
// connections meanwhile) is tried once more after a short wait, with a
// connection of the program's own keeping the server up.
bool HostStartVideoSubsystem();
void HostQuitVideoSubsystem();

// Why the last HostStartVideoSubsystem failed, in English (for example
// "DISPLAY is not set", "no X server answers at :99" or "the X server at :99
// answers but offers no screen to open the window on"); empty after one that
// succeeded.
const std::string& HostVideoStartFailure();

// Test seam: how many times SDL's video was started and quit in this
// process.
struct HostVideoSubsystemCounts {
  int starts;
  int quits;
};
HostVideoSubsystemCounts HostVideoSubsystemStartsAndQuits();
