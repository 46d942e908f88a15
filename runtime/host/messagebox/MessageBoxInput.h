#pragma once
// What the events of a message box's window answer: Enter, the keypad's
// Enter and Space choose the default button; Esc and closing the window
// choose Cancel, or OK in a box without Cancel; a left click chooses the
// button it was both pressed and released on.

#include <SDL.h>

#include <cstdint>

#include "runtime/host/messagebox/MessageBoxLayout.h"

class MessageBoxInput {
 public:
  MessageBoxInput(const MessageBoxLayout& layout, uint32_t windowId);

  // The event was meant for the box's window.
  bool Owns(const SDL_Event& event) const;
  // The answer an event of the box's window gives; 0 while it gives none.
  int Answer(const SDL_Event& event);
  // Closing the box without a button.
  int CloseAnswer() const;

 private:
  int ButtonAt(int x, int y) const;  // index, -1 for none

  const MessageBoxLayout& layout_;
  uint32_t windowId_;
  int pressed_ = -1;
};
