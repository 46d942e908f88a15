#include "runtime/host/window/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "runtime/host/input/InputMethodContext.h"
#include "runtime/host/system/TextConversion.h"
#include "runtime/host/window/PictureFit.h"
#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/window/VideoSubsystem.h"
#include "runtime/host/window/WindowMessages.h"
#include "runtime/host/window/WindowSystemGeometry.h"
#include "runtime/host/window/WindowTimers.h"

namespace {

struct IconImage {
  std::vector<uint32_t> pixels;
  int width;
  int height;
};

// Opened at the first look and kept to the end: an X server that loses its
// last client resets, and a connection made meanwhile is refused. A message
// box may be the first to look, on any thread.
std::mutex gVideoMutex;
bool gVideoStarted = false;
SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
HostWindowStyle gStyle = HostWindowStyle::Windowed;
// The screen the layer sees in full-screen style.
int gScreenWidth = 640;
int gScreenHeight = 480;
HostDesktop gLastDesktop = {0, 0, 32};
std::map<int, IconImage> gIcons;
uint32_t gRendererGeneration = 0;
uint32_t gRenderResets = 0;
bool gWindowsUseGl = false;
// A window destroyed while the GL context is current on it stays, hidden,
// until the next window is made or video stops: the display's memory
// outlives its window, as the platform's does, so a frame the close reached
// in its middle still uploads and draws into it.
SDL_Window* gRetiredWindow = nullptr;
void (*gFillBlack)() = nullptr;
// A full-screen window's size as the window system last reported it, asked
// for again after any window event: a window manager may answer the request
// late, or with another size, and where none answers the window keeps the
// size it had (SDL's own idea of it is the desktop's at once).
int gDrawableWidth = 0;
int gDrawableHeight = 0;
std::atomic<bool> gDrawableStale{true};

int WatchWindowEvents(void*, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) gDrawableStale = true;
  return 0;
}

// The screen saver stays as the user has it until the layer switches it
// off; SDL would switch it off as soon as video starts.
void SetHintsBeforeVideo() {
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // An X input method of SDL's own would take the keys before the layer's
  // IBus context sees them.
  if (HostImeDaemonMayRun()) setenv("XMODIFIERS", "@im=none", 1);
}

HostDesktop QueryDesktop() {
  HostDesktop desktop = {0, 0, 32};
  int display = gWindow ? SDL_GetWindowDisplayIndex(gWindow) : 0;
  if (display < 0) display = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    desktop.width = mode.w;
    desktop.height = mode.h;
  }
  return desktop;
}

struct Borders {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Known once the window manager has decorated the window; none before.
Borders WindowBorders(HostWindowStyle style) {
  Borders b;
  if (gWindow && style == HostWindowStyle::Windowed &&
      SDL_GetWindowBordersSize(gWindow, &b.top, &b.left, &b.bottom, &b.right) != 0) {
    b = Borders();
  }
  return b;
}

int AtLeastOne(int value) { return value < 1 ? 1 : value; }

// The desktop a full-screen window is to cover.
SDL_Rect DesktopBounds() {
  int display = gWindow ? SDL_GetWindowDisplayIndex(gWindow) : 0;
  if (display < 0) display = 0;
  SDL_Rect bounds = {0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) {
    const HostDesktop desktop = QueryDesktop();
    bounds = SDL_Rect{0, 0, desktop.width, desktop.height};
  }
  return bounds;
}

HostPictureFit FitOfWindow() {
  int w = 0;
  int h = 0;
  HostWindowDrawableSize(&w, &h);
  return HostFitPicture(w, h, gScreenWidth, gScreenHeight);
}

void DropRetiredWindow() {
  if (gRetiredWindow) SDL_DestroyWindow(gRetiredWindow);
  gRetiredWindow = nullptr;
}

}  // namespace

bool HostVideoStart() {
  const std::lock_guard<std::mutex> lock(gVideoMutex);
  if (gVideoStarted) return true;
  SetHintsBeforeVideo();
  if (!HostStartVideoSubsystem()) return false;
  gVideoStarted = true;
  SDL_AddEventWatch(WatchWindowEvents, nullptr);
  HostApplyImeState();
  gLastDesktop = QueryDesktop();
  return true;
}

void HostVideoStop() {
  const std::lock_guard<std::mutex> lock(gVideoMutex);
  if (!gVideoStarted) return;
  HostWindowDestroy();
  DropRetiredWindow();
  HostDiscardMessages();
  SDL_DelEventWatch(WatchWindowEvents, nullptr);
  HostQuitVideoSubsystem();
  gVideoStarted = false;
  gWindowsUseGl = false;
  // With nothing of SDL left in use, let it free what it keeps for the
  // whole process.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

HostDesktop HostDesktopMetrics() {
  // A look before the window exists opens the window system for good.
  if (!HostVideoStart()) return HostDesktop{0, 0, 32};
  return QueryDesktop();
}

void HostClientSizeInside(const HostRect& area, const HostRect& borders, int* width, int* height) {
  const int w = area.right - area.left - borders.left - borders.right;
  const int h = area.bottom - area.top - borders.top - borders.bottom;
  *width = w < 0 ? 0 : w;
  *height = h < 0 ? 0 : h;
}

HostRect HostWorkArea() {
  // A look before the window exists opens the window system for good.
  if (!HostVideoStart()) return HostRect{0, 0, 0, 0};
  int display = gWindow ? SDL_GetWindowDisplayIndex(gWindow) : 0;
  if (display < 0) display = 0;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    return HostRect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
  }
  const HostDesktop desktop = QueryDesktop();
  return HostRect{0, 0, desktop.width, desktop.height};
}

void HostWorkAreaClientSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  const HostRect area = HostWorkArea();
  if (area.right <= area.left || area.bottom <= area.top) return;
  const Borders b = WindowBorders(HostWindowStyle::Windowed);
  HostClientSizeInside(area, HostRect{b.left, b.top, b.right, b.bottom}, width, height);
}

uint32_t HostWindowCreate(const char* titleCp932, HostWindowStyle style, const HostRect& frame) {
  if (gWindow || !HostVideoStart()) return 0;
  DropRetiredWindow();
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (gWindowsUseGl) flags |= SDL_WINDOW_OPENGL;
  // No borders are known before the window exists: the frame is the client.
  SDL_Rect bounds = {frame.left, frame.top, AtLeastOne(frame.right - frame.left), AtLeastOne(frame.bottom - frame.top)};
  if (style == HostWindowStyle::FullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP;
    gScreenWidth = bounds.w;
    gScreenHeight = bounds.h;
    // Made on the whole desktop, the window covers it also where no window
    // manager is there to make it full screen.
    bounds = DesktopBounds();
  }
  gStyle = style;
  gWindow = SDL_CreateWindow(Cp932ToUtf8(titleCp932).c_str(), bounds.x, bounds.y, AtLeastOne(bounds.w),
                             AtLeastOne(bounds.h), flags);
  gDrawableStale = true;
  if (!gWindow) return 0;
  return SDL_GetWindowID(gWindow);
}

void HostWindowDestroy() {
  HostKillAllTimers();
  HostImeCloseContext();
  if (gRenderer) {
    SDL_DestroyRenderer(gRenderer);
    ++gRendererGeneration;
  }
  gRenderer = nullptr;
  // No window is kept while there is one: the window's making dropped it.
  if (gWindow && SDL_GL_GetCurrentWindow() == gWindow) {
    SDL_HideWindow(gWindow);
    gRetiredWindow = gWindow;
  } else if (gWindow) {
    SDL_DestroyWindow(gWindow);
  }
  gWindow = nullptr;
  gDrawableStale = true;
}

bool HostWindowExists() { return gWindow != nullptr; }

void HostSetWindowsUseGl(bool on) { gWindowsUseGl = on; }

bool HostWindowUsesGl() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_OPENGL) != 0; }

void HostWindowShow() {
  if (gWindow) SDL_ShowWindow(gWindow);
}

void HostWindowMinimise() {
  if (gWindow) SDL_MinimizeWindow(gWindow);
}

bool HostWindowIsMinimised() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_MINIMIZED) != 0; }

void HostWindowRaise(bool topmost) {
  if (!gWindow) return;
  if (topmost) SDL_SetWindowAlwaysOnTop(gWindow, SDL_TRUE);
  SDL_RaiseWindow(gWindow);
}

void HostWindowSetTitle(const char* titleCp932) {
  if (gWindow) SDL_SetWindowTitle(gWindow, Cp932ToUtf8(titleCp932).c_str());
}

void HostWindowSetIcon(int iconId) {
  // SDL cannot take an icon back: an id without an image keeps the last one.
  const auto found = gIcons.find(iconId);
  if (!gWindow || iconId == 0 || found == gIcons.end()) return;
  IconImage& icon = found->second;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(gWindow, surface);
  SDL_FreeSurface(surface);
}

void HostRegisterIconResource(int id, const uint32_t* argb, int width, int height) {
  if (width <= 0 || height <= 0) return;
  IconImage icon;
  icon.pixels.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
  icon.width = width;
  icon.height = height;
  gIcons[id] = std::move(icon);
}

void HostWindowSetStyle(HostWindowStyle style) {
  if (style == gStyle) return;
  gStyle = style;
  if (!gWindow) return;
  HostMessage change;
  change.id = HostMessageId::DisplayChange;
  change.p1 = 32;
  gDrawableStale = true;
  if (style == HostWindowStyle::FullScreen) {
    SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowAlwaysOnTop(gWindow, SDL_TRUE);
    // Where no window manager makes the window full screen, it is laid on
    // the desktop all the same.
    HostRequestWindowSystemGeometry(gWindow, DesktopBounds());
    change.p2 = gScreenWidth;
    change.p3 = gScreenHeight;
  } else {
    SDL_SetWindowFullscreen(gWindow, 0);
    SDL_SetWindowAlwaysOnTop(gWindow, SDL_FALSE);
    const HostDesktop desktop = QueryDesktop();
    change.p2 = desktop.width;
    change.p3 = desktop.height;
  }
  HostPostMessage(change);
}

HostWindowStyle HostWindowGetStyle() { return gStyle; }

HostRect HostAdjustWindowRect(const HostRect& client, HostWindowStyle style) {
  const Borders b = WindowBorders(style);
  return HostRect{client.left - b.left, client.top - b.top, client.right + b.right, client.bottom + b.bottom};
}

void HostWindowSetClientSize(int width, int height) {
  if (!gWindow) return;
  if (gStyle == HostWindowStyle::FullScreen) {
    gScreenWidth = AtLeastOne(width);
    gScreenHeight = AtLeastOne(height);
    return;
  }
  SDL_SetWindowSize(gWindow, AtLeastOne(width), AtLeastOne(height));
}

void HostWindowSetFrameRect(const HostRect& frame) {
  if (!gWindow) return;
  // A full-screen window has no frame: only its size counts.
  if (gStyle == HostWindowStyle::FullScreen) {
    HostWindowSetClientSize(frame.right - frame.left, frame.bottom - frame.top);
    return;
  }
  const Borders b = WindowBorders(gStyle);
  const int left = frame.left + b.left;
  const int top = frame.top + b.top;
  const int width = AtLeastOne(frame.right - b.right - left);
  const int height = AtLeastOne(frame.bottom - b.bottom - top);
  // Some window managers keep a window on the screen at each step: a window
  // that shrinks is moved once it is small, one that grows before it is.
  int oldWidth = 0;
  int oldHeight = 0;
  SDL_GetWindowSize(gWindow, &oldWidth, &oldHeight);
  if (width <= oldWidth && height <= oldHeight) {
    SDL_SetWindowSize(gWindow, width, height);
    SDL_SetWindowPosition(gWindow, left, top);
  } else {
    SDL_SetWindowPosition(gWindow, left, top);
    SDL_SetWindowSize(gWindow, width, height);
  }
}

bool HostWindowClientRect(HostRect* client) {
  if (!gWindow) return false;
  if (gStyle == HostWindowStyle::FullScreen) {
    *client = HostRect{0, 0, gScreenWidth, gScreenHeight};
    return true;
  }
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(gWindow, &x, &y);
  SDL_GetWindowSize(gWindow, &w, &h);
  *client = HostRect{x, y, x + w, y + h};
  return true;
}

bool HostWindowFrameRect(HostRect* frame) {
  HostRect client;
  if (!HostWindowClientRect(&client)) return false;
  *frame = HostAdjustWindowRect(client, gStyle);
  return true;
}

void HostSetWindowFill(void (*fillBlack)()) { gFillBlack = fillBlack; }

void HostWindowFillBlack() {
  if (gFillBlack) {
    gFillBlack();
    return;
  }
  SDL_Renderer* renderer = HostSdlRenderer();
  if (!renderer) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
}

void HostEnableScreenSaver(bool enabled) {
  if (!gVideoStarted) return;
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

SDL_Window* HostSdlWindow() { return gWindow; }
SDL_Window* HostGlWindow() { return gWindow ? gWindow : gRetiredWindow; }

SDL_Renderer* HostSdlRenderer() {
  if (!gWindow) return nullptr;
  if (!gRenderer) {
    gRenderer = SDL_CreateRenderer(gWindow, -1, 0);
    if (gRenderer) ++gRendererGeneration;
  }
  return gRenderer;
}

uint32_t HostSdlRendererGeneration() { return gRendererGeneration; }
void HostNoteRenderReset() { ++gRenderResets; }
uint32_t HostRenderResetCount() { return gRenderResets; }

void HostWindowDrawableSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  if (!gWindow) return;
  if (gStyle == HostWindowStyle::Windowed) {
    SDL_GetWindowSizeInPixels(gWindow, width, height);
    return;
  }
  if (gDrawableStale.exchange(false)) HostWindowSystemSize(gWindow, &gDrawableWidth, &gDrawableHeight);
  *width = gDrawableWidth;
  *height = gDrawableHeight;
}

SDL_Rect HostPictureViewport() {
  if (gStyle == HostWindowStyle::Windowed) {
    int w = 0;
    int h = 0;
    HostWindowDrawableSize(&w, &h);
    return SDL_Rect{0, 0, w, h};
  }
  const HostPictureFit fit = FitOfWindow();
  return SDL_Rect{fit.x, fit.y, fit.width, fit.height};
}

void HostWindowPixelsToClient(int* x, int* y) {
  if (gStyle == HostWindowStyle::Windowed) return;
  HostFitWindowToScreen(FitOfWindow(), gScreenWidth, gScreenHeight, x, y);
}

void HostClientToWindowPixels(int* x, int* y) {
  if (gStyle == HostWindowStyle::Windowed) return;
  HostFitScreenToWindow(FitOfWindow(), gScreenWidth, gScreenHeight, x, y);
}

void HostCheckDesktopChange(std::vector<HostMessage>& out) {
  const HostDesktop now = QueryDesktop();
  if (now.width == gLastDesktop.width && now.height == gLastDesktop.height) return;
  gLastDesktop = now;
  if (gStyle != HostWindowStyle::Windowed) return;
  HostMessage change;
  change.id = HostMessageId::DisplayChange;
  change.p1 = now.depth;
  change.p2 = now.width;
  change.p3 = now.height;
  out.push_back(change);
}
