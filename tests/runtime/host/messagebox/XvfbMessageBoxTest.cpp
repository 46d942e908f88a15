// The drawn message box in a real window on an X server (ctest runs this
// program under xvfb-run, with the IPA faces installed): the window has the
// box's title and shows exactly the glyphs of its text and labels, drawn here
// from the same glyph source at the places the layout gives; Enter, Esc and
// clicks close it with their answer. The box calls a watcher while it waits,
// which reads the window and pushes the answering events; no case waits for
// ever.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ShiftJis.h"
#include "runtime/host/fonts/GlyphSource.h"
#include "runtime/host/messagebox/MessageBox.h"
#include "runtime/host/messagebox/MessageBoxLayout.h"
#include "runtime/host/messagebox/MessageBoxPainter.h"
#include "runtime/host/system/TextConversion.h"

// Last: the window system's macros clash with the test framework's names.
#include "tests/support/X11WindowPixels.h"

namespace {

constexpr Uint32 kPatienceMs = 10000;

struct Face {
  const HostGlyphSource& source = *HostCurrentGlyphSource();
  HostFaceMetrics metrics{};
  int id = source.openFace(MessageBoxFaceRequest(), &metrics);
  ~Face() {
    if (id >= 0) source.closeFace(id);
  }
};

// Glyph by glyph, grey levels 0..16 mixing the ink into what is below.
void DrawExpectedText(std::vector<uint32_t>& picture, int width, const Face& face, int x, int baseline,
                      const std::string& text) {
  int pen = x;
  for (size_t i = 0; i < text.size();) {
    const auto* b = reinterpret_cast<const uint8_t*>(text.data() + i);
    const bool twoBytes = IsShiftJisLeadByte(b[0]) && i + 1 < text.size();
    const uint32_t code = twoBytes ? b[0] * 256u + b[1] : b[0];
    i += twoBytes ? 2 : 1;
    HostGlyph g{};
    ASSERT_TRUE(face.source.renderGlyph(face.id, code, HostGlyphGrey, &g));
    for (int row = 0; row < g.boxHeight; ++row) {
      for (int column = 0; column < g.boxWidth; ++column) {
        const uint32_t level = g.bits[row * g.pitch + column];
        if (level == 0) continue;
        uint32_t& pixel = picture[static_cast<size_t>((baseline - g.originY + row) * width + pen + g.originX + column)];
        uint32_t mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const uint32_t below = pixel >> shift & 0xFF;
          const uint32_t ink = kMessageBoxInk >> shift & 0xFF;
          mixed |= ((ink * level + below * (16 - level) + 8) / 16) << shift;
        }
        pixel = mixed;
      }
    }
    pen += g.advance;
  }
}

// What the window must show: the box's frame painted without any text, and
// the expected lines and labels drawn here.
std::vector<uint32_t> ExpectedPicture(const MessageBoxLayout& layout, const Face& face,
                                      const std::vector<std::string>& lines, const std::vector<std::string>& labels) {
  MessageBoxLayout blank = layout;
  for (MessageBoxText& line : blank.lines) line.text.clear();
  for (MessageBoxButton& button : blank.buttons) button.label.text.clear();
  std::vector<uint32_t> picture = PaintMessageBox(blank, face.source, face.id);
  for (size_t i = 0; i < lines.size(); ++i) {
    DrawExpectedText(picture, layout.width, face, layout.lines[i].x, layout.lines[i].baseline, lines[i]);
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    const MessageBoxText& label = layout.buttons[i].label;
    DrawExpectedText(picture, layout.width, face, label.x, label.baseline, labels[i]);
  }
  return picture;
}

// What the watcher does for the box on screen.
struct Watch {
  std::vector<uint32_t> expected;  // empty: the picture is not looked at
  int width = 0;
  int height = 0;
  std::vector<SDL_Event> answer;   // window ids filled in
  Uint32 deadline = 0;
  bool pushed = false;
  int mismatched = -1;
  std::string title;  // UTF-8, as the window has it
};
Watch gWatch;

void PushAnswer(uint32_t window) {
  for (SDL_Event e : gWatch.answer) {
    if (e.type == SDL_KEYDOWN) e.key.windowID = window;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = window;
    SDL_PushEvent(&e);
  }
  gWatch.pushed = true;
}

void WatchBox(uint32_t id) {
  SDL_Window* window = SDL_GetWindowFromID(id);
  const bool late = SDL_TICKS_PASSED(SDL_GetTicks(), gWatch.deadline);
  if (gWatch.pushed) {
    if (!late) return;
    SDL_Event close{};  // the answer went astray: end the box
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = id;
    SDL_PushEvent(&close);
    return;
  }
  if (!gWatch.expected.empty()) {
    // The server may show the window a moment after the box drew it.
    const std::vector<uint32_t> shown = X11WindowPixels(window, gWatch.width, gWatch.height);
    gWatch.mismatched = 0;
    for (size_t i = 0; i < gWatch.expected.size(); ++i) {
      gWatch.mismatched += i >= shown.size() || shown[i] != gWatch.expected[i];
    }
    if (gWatch.mismatched != 0 && !late) return;
  }
  gWatch.title = SDL_GetWindowTitle(window);
  PushAnswer(id);
}

int ShowWatched(const char* text, const char* title, HostMessageBoxButtons buttons, std::vector<SDL_Event> answer,
                std::vector<uint32_t> expected = {}, int width = 0, int height = 0) {
  gWatch = Watch();
  gWatch.expected = std::move(expected);
  gWatch.width = width;
  gWatch.height = height;
  gWatch.answer = std::move(answer);
  gWatch.deadline = SDL_GetTicks() + kPatienceMs;
  HostSetMessageBoxWatcher(WatchBox);
  const int result = HostMessageBox(text, title, buttons);
  HostSetMessageBoxWatcher(nullptr);
  EXPECT_TRUE(gWatch.pushed) << "the box was not a window of ours";
  return result;
}

SDL_Event Key(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

std::vector<SDL_Event> ClickOn(const MessageBoxButton& b) {
  std::vector<SDL_Event> events(2);
  events[0].type = SDL_MOUSEBUTTONDOWN;
  events[1].type = SDL_MOUSEBUTTONUP;
  for (SDL_Event& e : events) {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = b.x + b.width / 3;
    e.button.y = b.y + b.height / 2;
  }
  return events;
}

TEST(XvfbMessageBox, TheWindowShowsItsTitleAndTheGlyphsOfItsText) {
  const char* title = "『デモ』 初回起動メッセージ";
  const char* text = "高速な「3Dモード」でゲームを起動します。\n\n※もし起動しなかった場合は、\r\n再度実行してください。";
  const std::vector<std::string> lines = {"高速な「3Dモード」でゲームを起動します。", "", "※もし起動しなかった場合は、",
                                          "再度実行してください。"};
  const std::vector<std::string> labels = {"OK", "キャンセル"};
  Face face;
  ASSERT_GE(face.id, 0);
  const MessageBoxLayout layout =
      LayOutMessageBox(face.source, face.id, face.metrics, text, HostMessageBoxButtons::OkCancel);
  ASSERT_EQ(layout.lines.size(), lines.size());
  std::vector<uint32_t> expected = ExpectedPicture(layout, face, lines, labels);
  // The text is there to be seen: plenty of ink on the paper above the band.
  int ink = 0;
  for (int i = 0; i < layout.width * layout.bandTop; ++i) ink += expected[static_cast<size_t>(i)] != kMessageBoxPaper;
  EXPECT_GT(ink, 1000);

  EXPECT_EQ(ShowWatched(text, title, HostMessageBoxButtons::OkCancel, {Key(SDLK_RETURN)}, std::move(expected),
                        layout.width, layout.height),
            kHostAnswerOk);
  EXPECT_EQ(gWatch.mismatched, 0) << "pixels that differ from the expected picture";
  EXPECT_EQ(gWatch.title, Cp932ToUtf8(title));
}

TEST(XvfbMessageBox, EnterEscAndClicksCloseItWithTheirAnswer) {
  Face face;
  ASSERT_GE(face.id, 0);
  const char* text = "マップファイル Data\\MapData\\Map001.mps がありません";
  const MessageBoxLayout ok = LayOutMessageBox(face.source, face.id, face.metrics, text, HostMessageBoxButtons::Ok);
  const MessageBoxLayout okCancel =
      LayOutMessageBox(face.source, face.id, face.metrics, text, HostMessageBoxButtons::OkCancel);
  struct Case {
    const char* what;
    HostMessageBoxButtons buttons;
    std::vector<SDL_Event> events;
    int answer;
  };
  const Case cases[] = {
      {"Enter", HostMessageBoxButtons::Ok, {Key(SDLK_RETURN)}, kHostAnswerOk},
      {"a click on OK", HostMessageBoxButtons::Ok, ClickOn(ok.buttons[0]), kHostAnswerOk},
      {"Esc", HostMessageBoxButtons::OkCancel, {Key(SDLK_ESCAPE)}, kHostAnswerCancel},
      {"a click on Cancel", HostMessageBoxButtons::OkCancel, ClickOn(okCancel.buttons[1]), kHostAnswerCancel},
      {"a click on OK beside Cancel", HostMessageBoxButtons::OkCancel, ClickOn(okCancel.buttons[0]), kHostAnswerOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShowWatched(text, "読み込みエラー", c.buttons, c.events), c.answer);
  }
}

}  // namespace
