#pragma once
// Inside runtime/host only: the SDL side of the window, for the stand-ins
// that work on it directly (events, cursor, and the picture's presenter).

#include <SDL.h>

#include <vector>

#include "runtime/host/window/WindowMessages.h"

// Null while there is no window.
SDL_Window* HostSdlWindow();
// The window the GL context is made current on: the window, or the one
// destroyed last while the context was current on it (kept hidden until the
// next window is made). Null when there is neither.
SDL_Window* HostGlWindow();

// The window's size in pixels; in full-screen style as the window system
// reports it (0 x 0 without a window).
void HostWindowDrawableSize(int* width, int* height);

// From window pixels to the client coordinates the layer sees (they differ
// only in full-screen style, where the picture is fitted into the window;
// pixels beside the picture give its nearest edge) and back.
void HostWindowPixelsToClient(int* x, int* y);
void HostClientToWindowPixels(int* x, int* y);

// Turns one SDL event into the window messages it stands for (none for
// events the window procedure has no use for).
void HostTranslateSdlEvent(const SDL_Event& event, std::vector<HostMessage>& out);

// A display change message when the desktop's mode differs from the one
// seen last.
void HostCheckDesktopChange(std::vector<HostMessage>& out);

// Where the picture lies in window pixels: the whole client area in the
// windowed style, the largest centred rectangle of the screen's proportions
// in the window's real size in full-screen style (HostFitPicture).
SDL_Rect HostPictureViewport();

// The window's renderer, made on first use; null without a window. Its
// generation changes whenever it is made or destroyed, and the reset count
// whenever SDL reports that textures were lost.
SDL_Renderer* HostSdlRenderer();
uint32_t HostSdlRendererGeneration();
void HostNoteRenderReset();
uint32_t HostRenderResetCount();

// Puts the input method's on or off (HostEnableIme) into effect; the window
// system starts text input whenever video starts.
void HostApplyImeState();
