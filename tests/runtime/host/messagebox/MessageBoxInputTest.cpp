// What keys, clicks and closing answer in a message box with OK and with OK
// and Cancel, and which events are the box's at all.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/host/messagebox/MessageBoxInput.h"
#include "tests/support/FakeGlyphSource.h"

namespace {

// kBox is the window id every MessageBoxInput here is built for; kOther stands for any other
// window, whose events must be neither owned nor answered.
constexpr uint32_t kBox = 7;
constexpr uint32_t kOther = 3;

// Only the type, window id and key symbol are set; everything else stays zeroed, so the window id
// alone decides which box an event belongs to.
SDL_Event Key(SDL_Keycode sym, uint32_t window = kBox) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.keysym.sym = sym;
  return e;
}

// The x and y values are compared with the button rectangles from the layout, so callers pass
// positions taken from MessageBoxButton fields.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, uint32_t window = kBox) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = window;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Close(uint32_t window = kBox) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}

using Events = std::vector<SDL_Event>;

// Press and release on the centre of button i.
Events Click(const MessageBoxLayout& layout, size_t i) {
  // Integer halves give the centre: a button at x 100 with width 81 is clicked at x 140.
  const MessageBoxButton& b = layout.buttons[i];
  return {Mouse(SDL_MOUSEBUTTONDOWN, b.x + b.width / 2, b.y + b.height / 2),
          Mouse(SDL_MOUSEBUTTONUP, b.x + b.width / 2, b.y + b.height / 2)};
}

// Each case builds a fresh layout and input, so a press left over from one case cannot turn
// another case's release into a click.
TEST(MessageBoxInputTest, KeysClicksAndClosingGiveTheirButtonsAnswer) {
  FakeGlyphSource glyphs;
  HostFaceMetrics metrics{};
  // The metrics filled here and the returned face id are reused for every layout in this test.
  const int face = HostCurrentGlyphSource()->openFace(MessageBoxFaceRequest(), &metrics);
  using Make = std::function<Events(const MessageBoxLayout&)>;
  struct Case {
    const char* what;
    HostMessageBoxButtons buttons;
    Make events;
    int answer;  // after the last event; 0 for none
  };
  const auto ok = HostMessageBoxButtons::Ok;
  const auto okCancel = HostMessageBoxButtons::OkCancel;
  const Case cases[] = {
      {"Enter", ok, [](auto&) { return Events{Key(SDLK_RETURN)}; }, kHostAnswerOk},
      {"keypad Enter", okCancel, [](auto&) { return Events{Key(SDLK_KP_ENTER)}; }, kHostAnswerOk},
      {"Space", okCancel, [](auto&) { return Events{Key(SDLK_SPACE)}; }, kHostAnswerOk},
      {"Esc without Cancel", ok, [](auto&) { return Events{Key(SDLK_ESCAPE)}; }, kHostAnswerOk},
      {"Esc", okCancel, [](auto&) { return Events{Key(SDLK_ESCAPE)}; }, kHostAnswerCancel},
      {"close without Cancel", ok, [](auto&) { return Events{Close()}; }, kHostAnswerOk},
      {"close", okCancel, [](auto&) { return Events{Close()}; }, kHostAnswerCancel},
      {"another key", ok, [](auto&) { return Events{Key(SDLK_a)}; }, 0},
      {"click on OK", ok, [](auto& l) { return Click(l, 0); }, kHostAnswerOk},
      {"click on Cancel", okCancel, [](auto& l) { return Click(l, 1); }, kHostAnswerCancel},
      {"pressed on OK, released on Cancel", okCancel,
       [](auto& l) { return Events{Click(l, 0)[0], Click(l, 1)[1]}; }, 0},
      {"pressed on the text, released on OK", ok,
       [](auto& l) { return Events{Mouse(SDL_MOUSEBUTTONDOWN, 2, 2), Click(l, 0)[1]}; }, 0},
      {"released without a press", ok, [](auto& l) { return Events{Click(l, 0)[1]}; }, 0},
      {"the right button", ok,
       [](auto& l) {
         // The right button is pressed and released one pixel inside OK, and the case expects no
         // answer.
         const MessageBoxButton& b = l.buttons[0];
         return Events{Mouse(SDL_MOUSEBUTTONDOWN, b.x + 1, b.y + 1, SDL_BUTTON_RIGHT),
                       Mouse(SDL_MOUSEBUTTONUP, b.x + 1, b.y + 1, SDL_BUTTON_RIGHT)};
       },
       0},
      {"another window's keys and close", okCancel,
       [](auto&) { return Events{Key(SDLK_RETURN, kOther), Key(SDLK_ESCAPE, kOther), Close(kOther)}; }, 0},
  };
  // Every event but the last must answer 0, so a click answers only on its release, never on its
  // press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MessageBoxLayout layout = LayOutMessageBox(*HostCurrentGlyphSource(), face, metrics, "本文", c.buttons);
    MessageBoxInput input(layout, kBox);
    const Events events = c.events(layout);
    // Writing the bound as i + 1 < size avoids an unsigned wrap if a case ever made no events.
    for (size_t i = 0; i + 1 < events.size(); ++i) EXPECT_EQ(input.Answer(events[i]), 0) << i;
    EXPECT_EQ(input.Answer(events.back()), c.answer);
  }
  // Owns looks at the window and not at what the event hits: a key, or a release at 0,0 outside
  // every button, belongs to the box even with empty text.
  const MessageBoxLayout layout = LayOutMessageBox(*HostCurrentGlyphSource(), face, metrics, "", ok);
  const MessageBoxInput input(layout, kBox);
  EXPECT_TRUE(input.Owns(Key(SDLK_a)));
  EXPECT_TRUE(input.Owns(Mouse(SDL_MOUSEBUTTONUP, 0, 0)));
  EXPECT_FALSE(input.Owns(Key(SDLK_a, kOther)));
  EXPECT_FALSE(input.Owns(Close(kOther)));
  // SDL_QUIT carries no window id, so the box does not own it.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input.Owns(quit));
}

}  // namespace
