#include "runtime/host/messagebox/MessageBoxWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/host/fonts/GlyphSource.h"
#include "runtime/host/messagebox/MessageBoxInput.h"
#include "runtime/host/messagebox/MessageBoxLayout.h"
#include "runtime/host/messagebox/MessageBoxPainter.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/TextConversion.h"
#include "runtime/host/window/Window.h"

namespace {

// How long one wait lasts before the watcher is called again and a request
// to end looked for.
constexpr Uint32 kWaitMs = 100;
// Events of other windows kept while the box is up; beyond, they are dropped.
constexpr size_t kKeptEventsMax = 4096;

struct Face {
  explicit Face(const HostGlyphSource& glyphs) : source(glyphs), id(glyphs.openFace(MessageBoxFaceRequest(), &metrics)) {}
  ~Face() {
    if (id >= 0) source.closeFace(id);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  const HostGlyphSource& source;
  HostFaceMetrics metrics{};
  int id;
};

// While the box is up: closing it, when it is the only window, must not ask
// the program to end, and the mouse pointer shows over it even where the
// game hides it.
class BoxSettings {
 public:
  BoxSettings() {
    const char* quit = SDL_GetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
    hadQuitHint_ = quit != nullptr;
    if (quit) quitHint_ = quit;
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    cursorShown_ = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
  }
  ~BoxSettings() {
    SDL_ShowCursor(cursorShown_);
    if (hadQuitHint_) {
      SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, quitHint_.c_str());
    } else {
      SDL_ResetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE);
    }
  }
  BoxSettings(const BoxSettings&) = delete;
  BoxSettings& operator=(const BoxSettings&) = delete;

 private:
  bool hadQuitHint_ = false;
  std::string quitHint_;
  int cursorShown_ = SDL_ENABLE;
};

bool Present(SDL_Window* window, const std::vector<uint32_t>& picture, int width, int height) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int converted =
      SDL_ConvertPixels(std::min(width, surface->w), std::min(height, surface->h), SDL_PIXELFORMAT_RGB888,
                        picture.data(), width * 4, surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return converted == 0 && SDL_UpdateWindowSurface(window) == 0;
}

// The answer, or 0 when the window could not be shown.
int RunBox(const MessageBoxLayout& layout, const std::vector<uint32_t>& picture, const char* title,
           HostMessageBoxWatcher watcher, std::vector<SDL_Event>& kept) {
  SDL_Window* window =
      SDL_CreateWindow(Cp932ToUtf8(title ? title : "").c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       layout.width, layout.height, SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window) return 0;
  int answer = 0;
  if (Present(window, picture, layout.width, layout.height)) {
    SDL_RaiseWindow(window);
    const uint32_t id = SDL_GetWindowID(window);
    MessageBoxInput input(layout, id);
    while (answer == 0) {
      // A request to end closes the box as its close box does.
      if (HostEndRequested()) {
        answer = input.CloseAnswer();
        break;
      }
      if (watcher) watcher(id);
      SDL_Event event;
      if (!SDL_WaitEventTimeout(&event, kWaitMs)) continue;
      if (event.type == SDL_QUIT) {
        HostNoteEndRequest();
        kept.push_back(event);
        answer = input.CloseAnswer();
      } else if (input.Owns(event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
          Present(window, picture, layout.width, layout.height);
        }
        answer = input.Answer(event);
      } else if (kept.size() < kKeptEventsMax) {
        kept.push_back(event);
      }
    }
  }
  SDL_DestroyWindow(window);
  return answer;
}

}  // namespace

DrawnBox ShowDrawnMessageBox(const char* text, const char* title, HostMessageBoxButtons buttons,
                             HostMessageBoxWatcher watcher, int* answer) {
  // The box opens the window system for the game's window too, when it
  // comes first.
  if (!HostVideoStart()) return DrawnBox::NoScreen;
  const HostGlyphSource& source = *HostCurrentGlyphSource();
  Face face(source);
  if (face.id < 0) return DrawnBox::NotDrawn;
  const MessageBoxLayout layout = LayOutMessageBox(source, face.id, face.metrics, text, buttons);
  const std::vector<uint32_t> picture = PaintMessageBox(layout, source, face.id);
  std::vector<SDL_Event> kept;
  int result;
  {
    BoxSettings settings;
    result = RunBox(layout, picture, title, watcher, kept);
  }
  if (!kept.empty()) SDL_PeepEvents(kept.data(), static_cast<int>(kept.size()), SDL_ADDEVENT, 0, 0);
  if (result == 0) return DrawnBox::NotDrawn;
  *answer = result;
  return DrawnBox::Answered;
}
