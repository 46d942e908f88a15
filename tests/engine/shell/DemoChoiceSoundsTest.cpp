// The demo's choice windows play its decide, cursor and cancel effects.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/events/variables/RootEventRunner.h"
#include "engine/sound/SoundHooks.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/ChoiceSounds.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoMaps.h"

namespace {

// Effect entries in the order the hook received them; cleared before each play.
std::vector<int32_t> gEffects;

// Sound hook for the test: only calls whose kind is 2 are recorded, by their entry.
void RecordEffect(int32_t kind, int32_t entry, int32_t, int32_t) {
  if (kind == 2) gEffects.push_back(entry);
}

// The town with one more event in place of its greeting: as soon as the
// game starts it asks a question whose second answer is the cancel answer.
GameFolderContent DemoWithAQuestion() {
  GameFolderContent game = demo::DemoGame();
  for (auto& [name, map] : game.maps) {
    if (name != "Map000.mps") continue;
    // Drops the greeting, so the question is the only automatic event when play starts.
    std::erase_if(map.events, [](const MapEvent& e) { return e.id == demo::kIntroId; });
    int32_t id = 0;
    // One past the largest remaining id: for ids 0, 1 and 4 the question gets 5, so it never
    // collides.
    for (const MapEvent& e : map.events) id = std::max(id, e.id + 1);
    MapEvent question(id);
    question.name = "質問";
    EventPage& page = question.pages[0];
    page.conditions.triggerKind = 1;  // automatic
    page.commands = CommandListBuilder()
                        .Add({102, 2 | (3 << 4)}, {"はい", "いいえ"})
                        .Add({401, 1})
                        .Indent()
                        .Case(2)
                        .EndBranch()
                        .Build();
    page.commandCount = static_cast<int32_t>(page.commands.size());
    map.events.push_back(question);
    // The header count is kept in step with the event list written out.
    map.header.eventCount = static_cast<int32_t>(map.events.size());
  }
  return game;
}

TEST(DemoChoiceSoundsTest, AChoicePlaysTheCursorDecideAndCancelEffects) {
  TestDirectory dir;
  WriteGameFolder(dir.Path(), DemoWithAQuestion());
  gEffects.clear();
  const SoundHooks recording = {RecordEffect};
  // Installed before the harness starts, so effects from the first frame are caught; reset to
  // nullptr after play.
  SetSoundHooks(&recording);
  PlayHarness play(dir.Path());
  // Down, then Enter, then Escape, each let go two frames after it is pressed.
  play.Hold(10, {kKeyDown});
  play.Hold(12, {});
  play.Hold(20, {kKeyEnter});
  play.Hold(22, {});
  play.Hold(40, {kKeyEscape});
  play.Hold(42, {});
  int32_t setAtFrame2[3] = {};
  play.onFrame = [&](int64_t frame) {
    // By frame 2 the demo has set its three choice sounds, in the order decide, cursor, cancel.
    if (frame == 2) std::copy_n(RootRunner.systemValues17To19, 3, setAtFrame2);
  };
  play.Play(60);
  SetSoundHooks(nullptr);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_EQ(setAtFrame2[0], demo::kDecideSoundEntry);
  EXPECT_EQ(setAtFrame2[1], demo::kCursorSoundEntry);
  EXPECT_EQ(setAtFrame2[2], demo::kCancelSoundEntry);
  // The effects follow the key order: cursor on Down, decide on Enter, cancel on Escape.
  EXPECT_EQ(gEffects, (std::vector<int32_t>{demo::kCursorSoundEntry, demo::kDecideSoundEntry, demo::kCancelSoundEntry}));
}

}  // namespace
