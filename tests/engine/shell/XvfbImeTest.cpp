// The player in a real window on an X server (ctest runs this program under
// xvfb-run) with the tests' own IBus daemon and engine: a name typed into a
// game's text entry through the composition and the candidates reaches the
// message that follows, in a small game and in the demo's dog naming.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/CommonEvent.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/shell/GameIni.h"
#include "runtime/host/input/InputMethodContext.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/system/PlatformState.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/GameFolderWriter.h"
#include "tests/support/ImeDaemons.h"
#include "tests/support/KeptImeState.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"

// Last: the window system's macros clash with the test framework's names.
#include <X11/keysym.h>

#include "tests/support/X11WindowPixels.h"

namespace {

constexpr int32_t kS0 = 3000000;

// A key pressed and released in the layer's window, through the X server.
void SendKey(KeySym keysym) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  SDL_Window* window = HostSdlWindow();
  ASSERT_TRUE(window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11);
  Display* display = info.info.x11.display;
  for (const int type : {KeyPress, KeyRelease}) {
    XEvent event = {};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = info.info.x11.window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    event.xkey.same_screen = True;
    event.xkey.time = CurrentTime;
    XSendEvent(display, info.info.x11.window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display);
}

// Software drawing in a window: the tests need no drawing in 3D.
void WriteSoftwareGameIni(TestDirectory& dir) {
  PlayerSettings settings;
  settings.start = 0;
  settings.softMode = 1;
  settings.windowMode = 1;
  dir.Write(kGameIniName, FormatGameIni(settings));
}

std::string Composition() { return gPlatform.textInput.composition; }

// A key sent once the state the key before it led to is there.
struct ImeStep {
  KeySym key;
  bool (*ready)();
};

// Sends the steps' keys one by one, each when its state is ready, once the
// game's text entry is open and the engine is switched on.
class ImeTyping {
 public:
  ImeTyping(ImeDaemons& daemons, const ImeStep* steps, size_t count)
      : daemons_(daemons), steps_(steps), count_(count) {}

  // From the frame's start.
  void OnFrame() {
    if (engineError == "not asked") {
      if (!SystemStateHub.textEntryActive || !HostImeUsesContext()) return;
      engineError = daemons_.UseEngine(kKanaEngine);
    }
    if (sent < count_ && steps_[sent].ready()) SendKey(steps_[sent++].key);
    lastState = DescribeKeptImeState();
    usleep(1000);  // time for the X server and the daemons
  }

  std::string engineError = "not asked";
  size_t sent = 0;
  std::string lastState;  // at the last frame with the engine on

 private:
  ImeDaemons& daemons_;
  const ImeStep* steps_;
  size_t count_;
};

TEST(XvfbIme, ANameTypedThroughTheCompositionAndTheCandidatesReachesTheNextMessage) {
  ImeDaemons daemons;
  ASSERT_EQ(daemons.Error(), "");
  TestDirectory dir;
  // Once: a text entry into S0 of up to 8 bytes, then a message with it.
  GameFolderContent game = StarterGame("名前", PlainMapData(20, 15), 3, 4);
  CommonEvent naming;
  naming.trigger = 0x21;  // automatic, while V0 = 0
  naming.commands = CommandListBuilder()
                        .Variable(2000000, 1, 0, 0, 0)
                        .Add({122, kS0, 3, 8})
                        .Add({101}, {"\\s[0]と申します"})
                        .Build();
  game.commonEvents = std::vector<CommonEvent>(1, naming);
  WriteGameFolder(dir.Path(), game);
  WriteSoftwareGameIni(dir);

  PlayHarness play(dir.Path());
  play.realWindow = true;
  play.realEvents = true;
  // Each step waits for what the one before it did, then sends its key.
  const ImeStep steps[] = {
      {XK_a, [] { return gPlatform.textInput.imeOpen == 1; }},
      {XK_space, [] { return Composition() == "あ"; }},
      {XK_Down, [] { return KeptCandidateCount() == 7; }},
      {XK_Return, [] { return KeptCandidateSelection() == 1; }},
      {XK_Return, [] { return KeptCandidateCount() == 0 && Composition().empty(); }},
  };
  ImeTyping typing(daemons, steps, std::size(steps));
  play.onFrame = [&](int64_t) { typing.OnFrame(); };
  play.Play(300);
  EXPECT_EQ(typing.engineError, "");
  EXPECT_EQ(typing.sent, std::size(steps)) << typing.lastState;
  EXPECT_EQ(Variables.GetStringVariable(kS0), "阿");
  EXPECT_EQ(SystemStateHub.lastMessageText, "阿と申します");
}

// The demo played as a player plays it: the hero walks to the dog and
// talks to it, its first answer opens the naming field, and a name of two
// clauses is typed there through the composition and the candidates, each
// clause's candidate chosen by its own. The dog's next words name it.
TEST(XvfbIme, TheDemoDogIsNamedThroughTheCompositionAndTheCandidates) {
  ImeDaemons daemons;
  ASSERT_EQ(daemons.Error(), "");
  TestDirectory dir;
  demo::WriteDemoGame(dir.Path());
  WriteSoftwareGameIni(dir);
  StartDemoPlayAlike();

  PlayHarness play(dir.Path());
  play.realWindow = true;
  play.realEvents = true;
  // "かあ" in two clauses: the first becomes its second candidate, the
  // second its second too; Enter commits, the next one ends the entry.
  const ImeStep steps[] = {
      {XK_k, [] { return gPlatform.textInput.imeOpen == 1; }},
      {XK_a, [] { return Composition() == "か"; }},
      {XK_space, [] { return Composition() == "かあ"; }},
      {XK_Down,
       [] { return Composition() == "化亜" && KeptClauseOffsets() == std::vector<int32_t>{0, 2, 4} && KeptCandidateCount() == 7; }},
      {XK_Right, [] { return Composition() == "下亜" && KeptCandidateSelection() == 1; }},
      {XK_Down, [] { return KeptCandidate(0) == "亜" && KeptCandidateSelection() == 0; }},
      {XK_Return, [] { return Composition() == "下阿" && KeptCandidateSelection() == 1; }},
      {XK_Return, [] { return KeptCandidateCount() == 0 && Composition().empty(); }},
  };
  ImeTyping typing(daemons, steps, std::size(steps));
  bool fieldOpened = false;
  std::string asked;
  std::string named;
  play.onFrame = [&](int64_t frame) {
    if (!fieldOpened && SystemStateHub.textEntryActive) {
      fieldOpened = true;
      asked = SystemStateHub.lastMessageText;
    }
    // The way to the dog and through its question by held keys; from the
    // field on, only the X server's keys.
    play.HoldNow(fieldOpened ? std::vector<int>{} : demo::DogNamingKeys(frame));
    if (fieldOpened) typing.OnFrame();
    const std::string& shown = SystemStateHub.lastMessageText;
    if (named.empty() && shown.find("になった") != std::string::npos) {
      named = shown;
      play.EndNow();
    }
  };
  // About 350 frames on an idle machine; the rest is room for a busy one
  // (the play ends at the dog's words).
  play.Play(6000);
  EXPECT_TRUE(play.errorScreens.empty());
  ASSERT_TRUE(fieldOpened) << "the dog asks, and the first answer opens the field";
  EXPECT_NE(asked.find("名前をつけてあげますか"), std::string::npos);
  EXPECT_EQ(typing.engineError, "");
  EXPECT_EQ(typing.sent, std::size(steps)) << typing.lastState;
  EXPECT_EQ(Variables.GetStringVariable(demo::kDogNameText), "下阿");
  EXPECT_EQ(named, "この犬は下阿になった！");
}

}  // namespace
