#pragma once
// SDL's video drivers that show no window: offscreen, dummy and its evdev
// variant. The tests and headless tools name them; a start that lands on one
// unasked has found no display.

bool HostIsHeadlessVideoDriver(const char* name);
