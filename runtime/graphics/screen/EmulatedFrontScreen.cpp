/*
 * Keeps a work surface and the window's client area in step. StartFrontRefresh copies the window
 * into the work surface and arms a timer, each tick kills the timer, copies the work surface back
 * to the window and arms it again, and StopFrontRefresh kills the timer and makes one last copy.
 * Both copy directions use the same pair of rectangles from Rects, and both do nothing unless
 * gScreen holds the primary and front work surfaces.
 */
#include "runtime/graphics/screen/EmulatedFrontScreen.h"

#include "runtime/Movan.h"

#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/host/device3d/Device3D.h"
#include "runtime/host/window/WindowTimers.h"
#include "runtime/platform/window/MainWindow.h"

namespace {

// One fixed id, so every set and kill addresses the same timer; 17 ms gives about 59 copies a
// second (1000 / 17 ≈ 58.8).
constexpr int32_t kFrontRefreshTimerId = 0x7FFF;
constexpr uint32_t kFrontRefreshPeriodMs = 17;

struct FrontRects {
  HostRect window;  // the client area's place, screen size, in screen coordinates
  HostRect work;
};

// The window rectangle is the client area's top-left corner plus the screen size, so the client's
// own right and bottom are unused: a client at (100, 50) with a 640x480 screen gives window {100,
// 50, 740, 530} and work {0, 0, 640, 480}.
FrontRects Rects() {
  int width = 0;
  int height = 0;
  GetScreenSize(&width, &height);
  IntRect client = {0, 0, 0, 0};
  GetClientScreenRect(&client);
  return FrontRects{HostRect{client.left, client.top, client.left + width, client.top + height},
                    HostRect{0, 0, width, height}};
}

}  // namespace

int CopyFrontToWorkSurface() {
  if (!gScreen.primary || !gScreen.frontWork) return 0;
  const FrontRects r = Rects();
  HostSurfaceBlt(gScreen.frontWork, &r.work, gScreen.primary, &r.window, 0);
  return 0;
}

int CopyWorkSurfaceToFront() {
  if (!gScreen.primary || !gScreen.frontWork) return 0;
  const FrontRects r = Rects();
  HostSurfaceBlt(gScreen.primary, &r.window, gScreen.frontWork, &r.work, 0);
  return 0;
}

void FrontRefreshTimerProc(int32_t) {
  // Set again after each copy: a slow copy never queues up behind itself.
  KillFrontRefreshTimer();
  // Without the window's surface the timer is not set again, so refreshing ends until
  // StartFrontRefresh runs.
  if (!gScreen.primary) return;
  CopyWorkSurfaceToFront();
  HostSetTimer(kFrontRefreshTimerId, kFrontRefreshPeriodMs, FrontRefreshTimerProc);
}

void StartFrontRefresh() {
  CopyFrontToWorkSurface();
  HostSetTimer(kFrontRefreshTimerId, kFrontRefreshPeriodMs, FrontRefreshTimerProc);
}

void StopFrontRefresh() {
  // Killed before the copy, so no tick follows the final copy.
  KillFrontRefreshTimer();
  CopyWorkSurfaceToFront();
}

void KillFrontRefreshTimer() { HostKillTimer(kFrontRefreshTimerId); }
