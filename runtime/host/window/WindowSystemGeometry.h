#pragma once
// Inside runtime/host/window only: the window's size as the window system
// has it. SDL takes a full-screen window's size for granted as soon as it
// asks for it; where no window manager grants the request the window keeps
// its size, and only the window system knows.

#include <SDL.h>

// The window's drawable size in pixels.
void HostWindowSystemSize(SDL_Window* window, int* width, int* height);

// Asks the window system to lay the window on this rectangle of the desktop:
// granted at once where no window manager decides, and answered by the
// window manager (through a size change) where one does.
void HostRequestWindowSystemGeometry(SDL_Window* window, const SDL_Rect& bounds);
