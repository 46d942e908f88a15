#pragma once
// SDL's video, started only on a window system that shows windows. Where no
// display answers, SDL falls back to a driver without windows (offscreen),
// and the game would play where nobody sees it, holding its lock. A driver
// the user names in SDL_VIDEODRIVER (the tests and headless tools name
// dummy or offscreen) is taken as it is.

#include <string>

// One more start of SDL's video subsystem, as SDL_InitSubSystem counts them;
// false, with nothing left started, when no acceptable driver starts.
bool HostStartVideoSubsystem();

// Why the last HostStartVideoSubsystem failed, in English (for example
// "DISPLAY is not set", "no X server answers at :99" or "the X server at :99
// answers but offers no screen to open the window on"); empty after one that
// succeeded.
const std::string& HostVideoStartFailure();

// SDL's drivers that show no window: offscreen, dummy and its evdev variant.
bool HostIsHeadlessVideoDriver(const char* name);
