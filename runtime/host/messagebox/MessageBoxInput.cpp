/*
 * Turns the SDL events of one box's window into the box's answer. Owns sorts events by the window
 * id they carry. Answer maps keys, the close event and left clicks onto the answers of the
 * layout's buttons, and it keeps the index of the button a left press landed on until the next
 * left release. The layout is held by reference, so it must outlive the object.
 */
#include "runtime/host/messagebox/MessageBoxInput.h"

MessageBoxInput::MessageBoxInput(const MessageBoxLayout& layout, uint32_t windowId)
    : layout_(layout), windowId_(windowId) {}

// Only event kinds that carry a window id can belong to the box; any other kind, SDL_QUIT among
// them, gives false and is left to the caller.
bool MessageBoxInput::Owns(const SDL_Event& event) const {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID == windowId_;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == windowId_;
    case SDL_TEXTINPUT:
      return event.text.windowID == windowId_;
    case SDL_TEXTEDITING:
      return event.edit.windowID == windowId_;
    case SDL_MOUSEMOTION:
      return event.motion.windowID == windowId_;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == windowId_;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID == windowId_;
    default:
      return false;
  }
}

// With OK and Cancel this gives 2; with OK alone it gives 1.
int MessageBoxInput::CloseAnswer() const {
  for (const MessageBoxButton& b : layout_.buttons) {
    if (b.answer == kHostAnswerCancel) return kHostAnswerCancel;
  }
  return kHostAnswerOk;
}

// The test is half-open: a button at x 172 with width 88 covers 172 to 259, so x 260 misses it.
int MessageBoxInput::ButtonAt(int x, int y) const {
  for (size_t i = 0; i < layout_.buttons.size(); ++i) {
    const MessageBoxButton& b = layout_.buttons[i];
    if (x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height) return static_cast<int>(i);
  }
  return -1;
}

int MessageBoxInput::Answer(const SDL_Event& event) {
  if (!Owns(event)) return 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? CloseAnswer() : 0;
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
          for (const MessageBoxButton& b : layout_.buttons) {
            if (b.isDefault) return b.answer;
          }
          return kHostAnswerOk;
        case SDLK_ESCAPE:
          return CloseAnswer();
        default:
          return 0;
      }
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) pressed_ = ButtonAt(event.button.x, event.button.y);
      return 0;
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return 0;
      // Any left release uses up the press. Released off its button, or with no press kept, the
      // click answers nothing.
      const int pressed = pressed_;
      pressed_ = -1;
      if (pressed < 0 || ButtonAt(event.button.x, event.button.y) != pressed) return 0;
      return layout_.buttons[static_cast<size_t>(pressed)].answer;
    }
    default:
      return 0;
  }
}
