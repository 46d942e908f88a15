// The key input waiting for decide or cancel in a running game: the game's
// repeat switches let a held button come again at the key repeats.

#include <gtest/gtest.h>

#include "engine/data/CommonEvent.h"
#include "engine/events/variables/VariableStore.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/GameFolderWriter.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"

namespace {

// Counts in V1 the keys a waiting key input (flags) stores into V0, with
// the repeat switch (system variable) set to switchValue, while key is held
// for 40 frames. The repeat delay and interval are the defaults, 16 and 5
// frames, at 60 frames a second.
int32_t KeysTaken(int32_t repeatSwitch, int32_t switchValue, int32_t flags, int key) {
  TestDirectory dir;
  GameFolderContent game = StarterGame("連打", PlainMapData(25, 20), 3, 4);
  CommonEvent counter;
  counter.trigger = 0x21;  // automatic, while V3 = 0
  counter.conditionVariable = 2000003;
  counter.commands = CommandListBuilder()
                         .Variable(9000000 + repeatSwitch, switchValue, 0, 0, 0)
                         .Variable(9000015, 16, 0, 0, 0)
                         .Variable(9000016, 5, 0, 0, 0)
                         .Loop()
                         .Add({123, 2000000, flags})
                         .Variable(2000001, 1, 0, 1, 0)
                         .EndLoop()
                         .Build();
  game.commonEvents = std::vector<CommonEvent>(1, counter);
  WriteGameFolder(dir.Path(), game);
  PlayHarness play(dir.Path());
  play.Hold(10, {key});
  play.Hold(50, {});
  int32_t taken = -1, stored = -1;
  play.onFrame = [&](int64_t frame) {
    if (frame != 70) return;
    taken = Variables.GetVariable(2000001);
    stored = Variables.GetVariable(2000000);
  };
  play.Play(71);
  EXPECT_EQ(stored, flags == 0x90 ? 10 : 11);
  return taken;
}

TEST(KeyInputRepeatTest, AHeldButtonComesAgainAtTheRepeatsWhenItsSwitchIsOn) {
  // The press, then the repeats at hold counts 16, 21, 26, 31 and 36.
  EXPECT_EQ(KeysTaken(59, 1, 0x90, kKeyEnter), 6);
  EXPECT_EQ(KeysTaken(59, 0, 0x90, kKeyEnter), 1);
  EXPECT_EQ(KeysTaken(60, 1, 0xA0, kKeyX), 6);
  EXPECT_EQ(KeysTaken(60, 0, 0xA0, kKeyX), 1);
  // Each switch serves its own button.
  EXPECT_EQ(KeysTaken(60, 1, 0x90, kKeyEnter), 1);
}

}  // namespace
