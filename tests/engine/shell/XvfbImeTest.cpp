// The player in a real window on an X server (ctest runs this program under
// xvfb-run) with the tests' own IBus daemon and engine: a name typed into a
// game's text entry through the composition and the candidates reaches the
// message that follows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "engine/data/CommonEvent.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/shell/GameIni.h"
#include "runtime/host/input/InputMethodContext.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/system/PlatformState.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/GameFolderWriter.h"
#include "tests/support/ImeDaemons.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"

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
  // In software: the test needs no drawing in 3D.
  PlayerSettings settings;
  settings.start = 0;
  settings.softMode = 1;
  settings.windowMode = 1;
  dir.Write(kGameIniName, FormatGameIni(settings));

  PlayHarness play(dir.Path());
  play.realWindow = true;
  play.realEvents = true;
  // Each step waits for what the one before it did, then sends its key.
  struct Step {
    KeySym key;
    bool (*ready)();
  };
  const Step steps[] = {
      {XK_a, [] { return gPlatform.textInput.imeOpen == 1; }},
      {XK_space, [] { return std::string(gPlatform.textInput.composition) == "あ"; }},
      {XK_Down, [] { return KeptCandidateCount() == 7; }},
      {XK_Return, [] { return KeptCandidateSelection() == 1; }},
      {XK_Return, [] { return KeptCandidateCount() == 0 && gPlatform.textInput.composition[0] == '\0'; }},
  };
  size_t next = 0;
  std::string engineError = "not asked";
  play.onFrame = [&](int64_t) {
    if (engineError == "not asked") {
      if (!SystemStateHub.textEntryActive || !HostImeUsesContext()) return;
      engineError = daemons.UseEngine(kKanaEngine);
    }
    if (next < std::size(steps) && steps[next].ready()) SendKey(steps[next++].key);
    usleep(1000);  // time for the X server and the daemons
  };
  play.Play(300);
  EXPECT_EQ(engineError, "");
  EXPECT_EQ(next, std::size(steps));
  EXPECT_EQ(Variables.GetStringVariable(kS0), "阿");
  EXPECT_EQ(SystemStateHub.lastMessageText, "阿と申します");
}

}  // namespace
