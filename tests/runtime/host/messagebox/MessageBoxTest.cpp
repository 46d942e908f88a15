// The message box entry without a display (the test hook, stderr) and the
// drawn box's wait under SDL's dummy video driver: what it answers, and what
// it leaves in the event queue for the program's own window.

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "runtime/host/messagebox/MessageBox.h"
#include "runtime/host/messagebox/MessageBoxWindow.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/TextConversion.h"
#include "runtime/host/window/VideoSubsystem.h"
#include "runtime/host/window/Window.h"
#include "tests/support/FakeGlyphSource.h"

namespace {

std::vector<std::string> gSeen;

TEST(MessageBoxTest, TheHookSeesEveryBoxAndNothingWaits) {
  gSeen.clear();
  HostSetMessageBoxHook([](const char* text, const char* title) {
    gSeen.emplace_back(text);
    gSeen.emplace_back(title);
  });
  EXPECT_EQ(HostMessageBox("本文", "題名", HostMessageBoxButtons::OkCancel), kHostAnswerOk);
  HostSetMessageBoxHook(nullptr);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"本文", "題名"}));
}

TEST(MessageBoxTest, OnceTheEndIsRequestedNoBoxIsShownAndItAnswersAsItsClose) {
  HostNoteEndRequest();
  testing::internal::CaptureStderr();
  EXPECT_EQ(HostMessageBox("本文", "題名", HostMessageBoxButtons::OkCancel), kHostAnswerCancel);
  EXPECT_EQ(HostMessageBox("本文", "題名", HostMessageBoxButtons::Ok), kHostAnswerOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  HostForgetEndRequest();
}

TEST(MessageBoxTest, WithoutADisplayTheBoxGoesToStderrInUtf8) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(HostMessageBox("一行目\n二行目", "題名", HostMessageBoxButtons::OkCancel), kHostAnswerOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), Cp932ToUtf8("[題名] 一行目\n二行目\n"));
}

// The program's own video, started before the box as the game's window is.
class DrawnBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HostVideoStart()) << HostVideoStartFailure();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    gWatched = 0;
    gWindow = 0;
  }
  void TearDown() override {
    HostVideoStop();
    HostForgetEndRequest();
  }

  // Shows a box whose watcher pushes the events (made for its window) once.
  int Show(HostMessageBoxButtons buttons, std::vector<SDL_Event> (*events)(uint32_t window)) {
    gMake = events;
    int answer = 0;
    EXPECT_EQ(ShowDrawnMessageBox("本文", "題名", buttons, Watch, &answer), DrawnBox::Answered);
    return answer;
  }

  // Everything in the queue, across the marks where one poll round ends.
  static std::vector<SDL_Event> Queued() {
    std::vector<SDL_Event> events(64);
    const int count = SDL_PeepEvents(events.data(), 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    events.resize(static_cast<size_t>(count < 0 ? 0 : count));
    return events;
  }

  static void Watch(uint32_t window) {
    if (gWatched++ == 0) {
      gWindow = window;
      for (SDL_Event e : gMake(window)) SDL_PushEvent(&e);
    } else if (gWatched == 100) {  // never wait for ever
      ADD_FAILURE() << "the box did not close";
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      e.window.windowID = window;
      SDL_PushEvent(&e);
    }
  }

  static inline std::vector<SDL_Event> (*gMake)(uint32_t) = nullptr;
  static inline int gWatched = 0;
  static inline uint32_t gWindow = 0;
  FakeGlyphSource glyphs;
};

SDL_Event User(int code) {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  e.user.code = code;
  return e;
}

SDL_Event KeyDown(SDL_Keycode sym, uint32_t window) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.keysym.sym = sym;
  return e;
}

TEST_F(DrawnBoxTest, OtherWindowsEventsWaitInTheQueueUntilTheBoxCloses) {
  const int answer = Show(HostMessageBoxButtons::OkCancel, [](uint32_t box) {
    return std::vector<SDL_Event>{User(1), KeyDown(SDLK_a, box + 1), KeyDown(SDLK_a, box), User(2),
                                  KeyDown(SDLK_ESCAPE, box), User(3)};
  });
  EXPECT_EQ(answer, kHostAnswerCancel);
  std::vector<int> kept;
  for (const SDL_Event& e : Queued()) {
    EXPECT_NE(e.key.windowID == gWindow && e.type == SDL_KEYDOWN, true) << "the box's own key stays queued";
    if (e.type == SDL_USEREVENT) kept.push_back(e.user.code);
    if (e.type == SDL_KEYDOWN) kept.push_back(-static_cast<int>(e.key.windowID - gWindow));
  }
  // Events after the answer stay where they were; those before come after them.
  EXPECT_EQ(kept, (std::vector<int>{3, 1, -1, 2}));
}

TEST_F(DrawnBoxTest, ARequestToEndClosesTheBoxAndStaysQueued) {
  const int answer = Show(HostMessageBoxButtons::OkCancel, [](uint32_t) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    return std::vector<SDL_Event>{quit};
  });
  EXPECT_EQ(answer, kHostAnswerCancel);
  int quits = 0;
  for (const SDL_Event& e : Queued()) quits += e.type == SDL_QUIT;
  EXPECT_EQ(quits, 1);
  // The program's video may end with the box, and the queue with it.
  EXPECT_TRUE(HostEndRequested());
}

TEST_F(DrawnBoxTest, AnEndSignalClosesTheBoxAndIsKeptAsARequestToEnd) {
  const int caught[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction before[3] {};
  for (int i = 0; i < 3; ++i) sigaction(caught[i], nullptr, &before[i]);
  HostCatchEndSignals();
  const int answer = Show(HostMessageBoxButtons::Ok, [](uint32_t) {
    raise(SIGTERM);
    return std::vector<SDL_Event>{};
  });
  for (int i = 0; i < 3; ++i) sigaction(caught[i], &before[i], nullptr);
  EXPECT_EQ(answer, kHostAnswerOk);
  EXPECT_LT(gWatched, 5) << "closed at the next look, not after a wait for input";
  EXPECT_TRUE(HostEndRequested());
}

// A start looks at the desktop, shows its first-start notice, looks at the
// work area, makes its window and ends: the window system is opened once, at
// the first look, and closed once, at the end. (An X server whose last client
// leaves resets, and refuses the next connection meanwhile.)
TEST(MessageBoxVideoTest, ABoxBeforeTheWindowKeepsTheWindowSystemOpenForIt) {
  FakeGlyphSource glyphs;
  const HostVideoSubsystemCounts before = HostVideoSubsystemStartsAndQuits();
  EXPECT_GT(HostDesktopMetrics().width, 0);
  int answer = 0;
  const HostMessageBoxWatcher pressEnter = [](uint32_t window) {
    SDL_Event enter = KeyDown(SDLK_RETURN, window);
    SDL_PushEvent(&enter);
  };
  EXPECT_EQ(ShowDrawnMessageBox("本文", "題名", HostMessageBoxButtons::Ok, pressEnter, &answer), DrawnBox::Answered);
  EXPECT_EQ(answer, kHostAnswerOk);
  int width = 0;
  int height = 0;
  HostWorkAreaClientSize(&width, &height);
  EXPECT_GT(width, 0);
  ASSERT_TRUE(HostVideoStart());
  EXPECT_NE(HostWindowCreate("t", HostWindowStyle::Windowed, HostRect{0, 0, 640, 480}), 0u);
  const HostVideoSubsystemCounts open = HostVideoSubsystemStartsAndQuits();
  EXPECT_EQ(open.starts - before.starts, 1);
  EXPECT_EQ(open.quits - before.quits, 0);
  HostVideoStop();
  const HostVideoSubsystemCounts after = HostVideoSubsystemStartsAndQuits();
  EXPECT_EQ(after.starts - before.starts, 1);
  EXPECT_EQ(after.quits - before.quits, 1);
}

}  // namespace
