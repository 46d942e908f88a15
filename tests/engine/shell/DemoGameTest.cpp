// The demo game played headless from start-up on.

#include <gtest/gtest.h>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "tests/engine/shell/VillagerApproach.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoVariants.h"

namespace {

// Each test gets a fresh temporary folder with the demo game written into it before the test body
// runs; the tests then build their own PlayHarness on dir.Path().
class DemoGameTest : public ::testing::Test {
 protected:
  void SetUp() override { demo::WriteDemoGame(dir.Path()); }
  TestDirectory dir;
};

TEST_F(DemoGameTest, StartsOnTheVillageMapWithoutAnError) {
  PlayHarness play(dir.Path());
  int32_t mapId = -2;
  size_t events = 0;
  int32_t music = -2, backgroundSound = -2;
  bool bothPlay = false;
  play.onFrame = [&](int64_t frame) {
    // All readings come from frame 2 of the three frames played; the values start at -2 so that a
    // frame that never comes leaves them unequal to any expected entry.
    if (frame != 2) return;
    mapId = CurrentMap.mapId;
    events = CurrentMap.events.size();
    music = RootRunner.currentMusicEntry;
    backgroundSound = RootRunner.currentBackgroundSoundEntry;
    // fades[0] carries the music and fades[1] the background sound; both handles must report 1
    // from IsSoundPlaying on that frame.
    bothPlay = IsSoundPlaying(GameSounds.fades[0].currentHandle) == 1 &&
               IsSoundPlaying(GameSounds.fades[1].currentHandle) == 1;
  };
  play.Play(3);
  EXPECT_EQ(play.exit.code, 0);
  EXPECT_EQ(mapId, 0);
  EXPECT_EQ(events, demo::TownMap().events.size()) << "the townspeople and the doors";
  EXPECT_EQ(music, 0) << "the village music";
  EXPECT_EQ(backgroundSound, 0) << "the brook";
  EXPECT_TRUE(bothPlay);
  // One frame hash per frame played, so Play(3) gives exactly three.
  EXPECT_EQ(play.frameHashes.size(), 3u);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_EQ(play.messageBoxes.size(), 1u);  // the first start's
}

// Each movie file is opened through LoadGraphicFile, and its graphic size must equal the size the
// demo declares for it, both from the plain folder and from the archive variant.
TEST_F(DemoGameTest, ItsMoviesOpenAsGraphicsOfTheirSizes) {
  const struct {
    const char* file;
    int width;
    int height;
  } movies[] = {
      {demo::kTheoraMovieFile, demo::kTheoraMovieWidth, demo::kTheoraMovieHeight},
      {demo::kMovieFile, demo::kMovieWidth, demo::kMovieHeight},
      {demo::kMpegMovieFile, demo::kMpegMovieWidth, demo::kMpegMovieHeight},
  };
  // Also packed into the archive, where each decode thread reads its movie
  // beside the game reading its maps and sounds; the movies stay open for
  // a while of play.
  TestDirectory packed;
  // ASSERT rather than EXPECT: without the archive folder the loop below would play a folder that
  // does not exist.
  ASSERT_TRUE(demo::WriteDemoVariant(packed.Path(), demo::DemoVariant::kArchive));
  for (const std::string& folder : {dir.Path(), packed.Path()}) {
    PlayHarness play(folder);
    int graphics[3] = {-1, -1, -1};
    int sizes[3][2] = {};
    play.onFrame = [&](int64_t frame) {
      // Loads happen only on frame 1 and deletes only on frame 30, so the three movies stay open
      // for 29 frames of play in between.
      for (int i = 0; i < 3 && frame == 1; ++i) {
        graphics[i] = LoadGraphicFile(movies[i].file, 1);
        GetGraphicSize(graphics[i], &sizes[i][0], &sizes[i][1]);
      }
      for (int i = 0; i < 3 && frame == 30; ++i) DeleteGraphic(graphics[i]);
    };
    play.Play(31);
    EXPECT_EQ(play.exit.code, 0) << folder;
    EXPECT_TRUE(play.errorScreens.empty()) << folder;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sizes[i][0], movies[i].width) << folder << " " << movies[i].file;
      EXPECT_EQ(sizes[i][1], movies[i].height) << folder << " " << movies[i].file;
    }
  }
}

// The hero is led to the villager by VillagerApproach, and the talk is then timed in frames
// counted from approach.opened.
TEST_F(DemoGameTest, TheHeroWalksUpToTheVillagerWhoTurnsAndSpeaksOnTheDecideKey) {
  PlayHarness play(dir.Path());
  // Once the greeting has closed: to the tile left of the villager, right
  // against him, the decide key; the decide key again closes the message,
  // and the hero walks down.
  VillagerApproach approach;
  int64_t closed = -1;
  int32_t heroXBeside = -1;
  int32_t heroYBeside = -1;
  int32_t villagerFacingBefore = 0;
  int32_t villagerFacingWhileSpeaking = 0;
  bool runningWhileOpen = false;
  std::string shownText;
  bool closedAndEnded = false;
  std::string musicAfterTalk;
  play.onFrame = [&](int64_t frame) {
    const auto arrived = [&] {
      heroXBeside = PlayerHero.preciseX;
      heroYBeside = PlayerHero.preciseY;
      villagerFacingBefore = CurrentMap.FindEvent(demo::kVillagerId)->direction;
    };
    // Nothing below runs on a frame for which approach.Step returns false; the arrived callback is
    // handed to it to record the hero's position and the villager's facing.
    if (!approach.Step(play, frame, {}, arrived)) return;
    const MapEventState& villager = *CurrentMap.FindEvent(demo::kVillagerId);
    const int64_t opened = approach.opened;
    // Timeline after opened: +20 read the open window, +40 press decide, +42 release, +49 check
    // that the message closed and start walking down, closed+8 let go.
    if (frame == opened + 20) {
      villagerFacingWhileSpeaking = villager.direction;
      runningWhileOpen = RootInterpreter.IsRunning() && SystemStateHub.windowOpen;
      shownText = SystemStateHub.lastMessageText;
    }
    if (frame == opened + 40) play.HoldNow({kKeyEnter});
    if (frame == opened + 42) play.HoldNow({});
    if (frame == opened + 49) {
      closedAndEnded = !RootInterpreter.IsRunning() && !SystemStateHub.windowOpen;
      musicAfterTalk = RootRunner.musicFileName;
      closed = frame;
      play.HoldNow({kKeyDown});
    }
    if (closed >= 0 && frame == closed + 8) play.HoldNow({});
  };
  play.Play(600);
  EXPECT_TRUE(play.errorScreens.empty());
  ASSERT_GE(approach.opened, 0);
  // He blocks the hero one tile to his left.
  EXPECT_EQ(heroXBeside, 2 * (demo::kVillagerX - 1));
  EXPECT_EQ(heroYBeside, 2 * demo::kVillagerY);
  EXPECT_EQ(villagerFacingBefore, 2);
  EXPECT_EQ(villagerFacingWhileSpeaking, 4) << "he turns to the hero";
  EXPECT_TRUE(runningWhileOpen);
  EXPECT_EQ(shownText, demo::VillagerMessage());
  EXPECT_TRUE(closedAndEnded);
  EXPECT_EQ(musicAfterTalk, std::string("Data\\") + demo::kTuneFile) << "his tune follows the talk";
  // Read after Play returns, so this is the hero's position at the last frame, below the
  // villager's row.
  EXPECT_GT(PlayerHero.preciseY, 2 * demo::kVillagerY) << "walking again after the talk";
}

}  // namespace
