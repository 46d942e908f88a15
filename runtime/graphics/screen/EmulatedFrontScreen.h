#pragma once
// The front screen kept in a work surface (where drawing straight into the
// window is not wanted): the work surface takes what the window shows when
// the front screen becomes the draw target, a timer of the window copies it
// back every 17 ms while it stays the target, and it is copied once more
// when the target changes.

#include <cstdint>

// Between the front work surface and the window's surface, over the screen's
// size at the client area's place. Nothing without either surface. 0.
int CopyFrontToWorkSurface();
int CopyWorkSurfaceToFront();
// The window timer's procedure: one copy, and the timer set again, while the
// window's surface exists.
void FrontRefreshTimerProc(int32_t id);
// The front screen became the draw target: the work surface takes the
// window's picture and the timer starts.
void StartFrontRefresh();
// The draw target left the front screen: the timer stops and the window
// shows the work surface.
void StopFrontRefresh();
void KillFrontRefreshTimer();
