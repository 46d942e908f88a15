// The demo game played from start-up to shutdown as a player plays it, in
// each variant: a walk through every room with checks of the game at each
// goal, the same walk recorded and played back, the crystal's save loaded
// after a restart and the shipped replay played to its end; a save loaded
// after a restart; the archive's frames against the folder's over the walk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ReplayLog.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/saves/SavePath.h"
#include "engine/saves/SaveSlotCache.h"
#include "tests/engine/shell/DemoJourney.h"
#include "engine/events/RootInterpreter.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoCommonEvents.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoVariants.h"
#include "tools/demo/SmallRoom.h"
#include "tools/demo/Town.h"

namespace {

// About fifty seconds of play; a recorded run and its playback take half
// as long each.
constexpr int64_t kFrames = 3000;
constexpr int64_t kRecordedFrames = kFrames / 2;

// The town's greeting first; a word with the villager, the herb on the
// terrace and the jump stone down over the ledge; then every room and back,
// by the doors.
void TourOfTheRooms(DemoJourney &journey) {
  using namespace demo;
  journey.WaitUntil("start", 2)
      .CloseWindows("greeted")
      .Talk("the villager speaks", kVillagerX - 1, kVillagerY, kKeyRight)
      .CloseWindows("the villager is done")
      .WalkTo("on the herb", kHerbX, kHerbY)
      .Leg(
          "the herb is taken",
          [](int64_t frameInLeg) { return frameInLeg % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{}; },
          [] {
            return Variables.GetVariable(kHerbsVariable) == 1 && !SystemStateHub.windowOpen &&
                   !RootInterpreter.IsRunning();
          })
      .WalkTo("above the jump stone", kJumpStoneX, kJumpStoneY - 1)
      .Leg(
          "over the ledge",
          [](int64_t) {
            return PlayerHero.IsJumping() || RootInterpreter.IsRunning() ? std::vector<int>{}
                                                                         : std::vector<int>{kKeyDown};
          },
          [] {
            return HeroStandsOn(kJumpStoneX, kJumpStoneY + 2) && !PlayerHero.IsMoving() && !PlayerHero.IsJumping() &&
                   !RootInterpreter.IsRunning();
          })
      .Through("the field", kFieldDoorX, kFieldDoorY, kFieldMap)
      .Through("the town from the field", kFieldEntranceX, kFieldEntranceY + 1, kTownMap)
      .Through("the small room", kSmallRoomDoorX, kSmallRoomDoorY, kSmallRoomMap)
      .Through("the town from the small room", kSmallRoomEntranceX, kSmallRoomEntranceY + 1, kTownMap)
      .Through("the gallery", kGalleryDoorX, kGalleryDoorY, kGalleryMap)
      .Through("the town from the gallery", kGalleryEntranceX, kGalleryEntranceY + 1, kTownMap);
}

// A normal variable (2000000 + n) as the checkpoint saw it.
int32_t Normal(const GameView &view, int32_t id) {
  const size_t n = static_cast<size_t>(id - 2000000);
  return view.numbers.empty() || view.numbers[0].size() <= n ? 0 : view.numbers[0][n];
}

class DemoEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    demo::WriteDemoGame(dir.Path());
    ReplayPlaying = false;
    ReplayEnded = false;
  }
  void TearDown() override { ReplayPlaying = false; }
  TestDirectory dir;
};

// The variant's game in a folder of its own below dir.
std::string WriteVariant(const TestDirectory &dir, demo::DemoVariant variant) {
  const std::string folder = dir.Path() + "/" + demo::DemoVariantName(variant);
  demo::WriteGameInVariant(folder, demo::InVariant(demo::DemoGame(), variant), variant);
  return folder;
}

// Each variant of the demo, from a folder of its own.
class DemoTour : public ::testing::TestWithParam<demo::DemoVariant> {
 protected:
  void SetUp() override {
    ReplayPlaying = false;
    ReplayEnded = false;
  }
  void TearDown() override { ReplayPlaying = false; }
  TestDirectory dir;
};

TEST_P(DemoTour, AWalkThroughEveryRoomMeetsEachCheckpoint) {
  using namespace demo;
  const std::string folder = WriteVariant(dir, GetParam());
  StartDemoPlayAlike();
  PlayHarness play(folder);
  DemoJourney journey(play);
  TourOfTheRooms(journey);
  play.Play(kFrames);
  EXPECT_EQ(play.exit.code, 0);
  EXPECT_EQ(play.frameHashes.size(), static_cast<size_t>(kFrames));
  EXPECT_TRUE(play.errorScreens.empty()) << play.errorScreens[0][0];
  EXPECT_EQ(journey.gaveUp, "");
  EXPECT_GE(journey.endFrame, 0);

  const struct {
    const char *leg;
    int32_t map;
    int32_t x;
    int32_t y;
  } rooms[] = {
      {"start", kTownMap, kStartX, kStartY},
      {"greeted", kTownMap, kStartX, kStartY},
      {"the villager speaks", kTownMap, kVillagerX - 1, kVillagerY},
      {"the herb is taken", kTownMap, kHerbX, kHerbY},
      {"over the ledge", kTownMap, kJumpStoneX, kJumpStoneY + 2},
      {"the field", kFieldMap, kFieldEntranceX, kFieldEntranceY},
      {"the town from the field", kTownMap, kTownFromFieldX, kTownFromFieldY},
      {"the small room", kSmallRoomMap, kSmallRoomEntranceX, kSmallRoomEntranceY},
      {"the town from the small room", kTownMap, kTownFromSmallRoomX, kTownFromSmallRoomY},
      {"the gallery", kGalleryMap, kGalleryEntranceX, kGalleryEntranceY},
      {"the town from the gallery", kTownMap, kTownFromGalleryX, kTownFromGalleryY},
  };
  for (const auto &r : rooms) {
    const GameView &v = journey.At(r.leg).view;
    EXPECT_EQ(v.mapId, r.map) << r.leg;
    EXPECT_EQ(v.heroX, r.x) << r.leg;
    EXPECT_EQ(v.heroY, r.y) << r.leg;
  }

  // The greeting, by itself as the game starts, once.
  const GameView &start = journey.At("start").view;
  EXPECT_EQ(start.music, 0) << "the village music";
  EXPECT_EQ(start.backgroundSound, 0) << "the brook";
  EXPECT_TRUE(start.musicPlaying);
  EXPECT_TRUE(start.backgroundSoundPlaying);
  EXPECT_TRUE(start.windowOpen);
  EXPECT_NE(start.lastMessage.find("ようこそ"), std::string::npos);
  EXPECT_EQ(Normal(start, kIntroSeenVariable), 0);
  const GameView &greeted = journey.At("greeted").view;
  EXPECT_FALSE(greeted.windowOpen);
  EXPECT_EQ(Normal(greeted, kIntroSeenVariable), 1);

  const GameView &speaking = journey.At("the villager speaks").view;
  EXPECT_TRUE(speaking.windowOpen);
  EXPECT_EQ(speaking.lastMessage, VillagerMessage());
  EXPECT_EQ(speaking.heroDirection, 6) << "facing him";
  const GameView &done = journey.At("the villager is done").view;
  EXPECT_FALSE(done.windowOpen);
  EXPECT_EQ(done.musicFile, std::string("Data\\") + kTuneFile) << "his tune follows the talk";

  EXPECT_EQ(Normal(journey.At("on the herb").view, kHerbsVariable), 0);
  EXPECT_EQ(Normal(journey.At("the herb is taken").view, kHerbsVariable), 1);

  // Each room as the hero stands in it: the common event that follows him
  // from room to room; the field's signpost picture and the visit its
  // ".common" file counts; the small room's MIDI music and humming
  // background sound; the gallery's clock picture, gone again in the town.
  const struct {
    const char *leg;
    int32_t room;
    std::vector<int32_t> pictures;
  } visits[] = {
      {"the field", kFieldMap, {kFieldSignPicture}},
      {"the town from the field", kTownMap, {}},
      {"the small room", kSmallRoomMap, {}},
      {"the gallery", kGalleryMap, {kClockPicture}},
      {"the town from the gallery", kTownMap, {}},
  };
  for (const auto &v : visits) {
    const GameView &view = journey.At(v.leg).view;
    EXPECT_EQ(Normal(view, kCurrentRoomVariable), v.room) << v.leg;
    EXPECT_EQ(view.pictures, v.pictures) << v.leg;
  }
  EXPECT_EQ(Normal(journey.At("the town from the field").view, kFieldVisitsVariable), 1);
  EXPECT_EQ(journey.At("the field").view.musicFile, std::string("Data\\") + kFieldMusicFile);
  EXPECT_TRUE(journey.At("the field").view.musicPlaying);
  const GameView &room = journey.At("the small room").view;
  EXPECT_NE(room.music, start.music);
  EXPECT_TRUE(room.musicIsMidi);
  EXPECT_NE(room.backgroundSound, start.backgroundSound);
  EXPECT_TRUE(room.backgroundSoundPlaying) << "the hum";

  // Back in the town at the end: no greeting again, the herb still taken,
  // and the fountain has counted all the while.
  const GameView &home = journey.At("the town from the gallery").view;
  EXPECT_FALSE(home.windowOpen);
  EXPECT_EQ(Normal(home, kIntroSeenVariable), 1);
  EXPECT_EQ(Normal(home, kHerbsVariable), 1);
  EXPECT_GT(Normal(home, kFountainVariable), Normal(journey.At("the villager is done").view, kFountainVariable))
      << "it counts while the hero walks the town";
}

INSTANTIATE_TEST_SUITE_P(Variants, DemoTour,
                         ::testing::Values(demo::DemoVariant::kMain, demo::DemoVariant::kSmall,
                                           demo::DemoVariant::kArchive),
                         [](const ::testing::TestParamInfo<demo::DemoVariant> &info) {
                           return std::string(demo::DemoVariantName(info.param));
                         });

// The final state: everything a save holds of the map, the hero and the
// variables, compared whole.
struct FinalState {
  MapScene map;
  Hero hero;
  GameView view;
  static FinalState Now() { return {CurrentMap, PlayerHero, GameView::Now()}; }
};

TEST_P(DemoTour, ARecordedWalkPlayedBackShowsTheSameFramesAndEndsInTheSameState) {
  const std::string folder = WriteVariant(dir, GetParam());
  PlayHarness live(folder);
  live.hashWithoutReplayClock = true;
  DemoJourney journey(live);
  TourOfTheRooms(journey);
  FinalState liveEnd;
  const auto drive = live.onFrame;
  live.onFrame = [&](int64_t frame) {
    drive(frame);
    if (frame == kRecordedFrames - 1) liveEnd = FinalState::Now();
  };
  live.Play(kRecordedFrames);
  ASSERT_EQ(live.frameHashes.size(), static_cast<size_t>(kRecordedFrames));
  ASSERT_EQ(journey.gaveUp, "");
  GameReplay.FlushRun();
  const ReplayLog recorded = GameReplay;

  GameReplay = recorded;
  ReplayPlaying = true;
  PlayHarness replay(folder);
  replay.hashWithoutReplayClock = true;
  FinalState replayEnd;
  replay.onFrame = [&](int64_t frame) {
    if (frame == kRecordedFrames - 1) replayEnd = FinalState::Now();
  };
  replay.Play(kRecordedFrames);
  ASSERT_GE(replay.frameHashes.size(), static_cast<size_t>(kRecordedFrames));
  const std::vector<uint64_t> played(replay.frameHashes.begin(), replay.frameHashes.begin() + kRecordedFrames);
  EXPECT_TRUE(played == live.frameHashes);
  EXPECT_TRUE(replayEnd.map == liveEnd.map);
  EXPECT_TRUE(replayEnd.hero == liveEnd.hero);
  EXPECT_EQ(replayEnd.view, liveEnd.view);
}

// A new start of the program, as a player continues: the town's greeting
// finds the game saved in the crystal's slot and asks first; the decide key on its first
// answer loads it. The game as it stands once the load's cross-fade is over.
GameView LoadedAfterARestart(const std::string &folder) {
  constexpr int64_t kFadeOver = 40;
  PlayHarness second(folder);
  int64_t asked = -1;
  int64_t loaded = -1;
  GameView afterLoad;
  GameView beforeLoad;
  second.onFrame = [&](int64_t frame) {
    if (asked < 0 && SystemStateHub.windowOpen && SystemStateHub.lastMessageText == demo::ContinueQuestion()) {
      asked = frame;
      beforeLoad = GameView::Now();
    }
    if (asked >= 0 && loaded < 0 && Variables.GetVariable(demo::kIntroSeenVariable) == 1) loaded = frame;
    // Decide, let go, decide ... on the question only.
    second.HoldNow(asked >= 0 && loaded < 0 && frame % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{});
    if (loaded >= 0 && frame == loaded + kFadeOver) afterLoad = GameView::Now();
  };
  second.Play(300);
  EXPECT_GE(asked, 0) << "the greeting asks whether to continue";
  EXPECT_GE(loaded, 0) << "and continues";
  EXPECT_TRUE(second.errorScreens.empty()) << second.errorScreens[0][0];
  EXPECT_EQ(beforeLoad.mapId, demo::kTownMap);
  return afterLoad;
}

TEST_F(DemoEndToEnd, ASaveLoadedAfterARestartIsTheGameThatWasSaved) {
  constexpr int32_t kSlot = demo::kCrystalSlot;  // the slot the greeting offers to continue
  // A save enters the game only with a variable database to restore.
  GameFolderContent game = demo::DemoGame();
  if (game.variableDatabase.GetTypeCount() == 0) {
    SetDatabaseType(game.variableDatabase, 0, "記録", {1000}, {"歩数"}, 1);
    WriteGameFolder(dir.Path(), game);
  }
  PlayHarness first(dir.Path());
  DemoJourney journey(first);
  TourOfTheRooms(journey);
  GameView saved;
  bool wrote = false;
  // Saved in the field, half way through the walk.
  journey.onCheckpoint = [&](const Checkpoint &c) {
    if (c.leg != "the field") return;
    wrote = SaveSlots.SaveGame(kSlot, true, kSaveSlotPrefix);
    saved = GameView::Now();
  };
  first.Play(900);
  ASSERT_TRUE(wrote);
  ASSERT_EQ(saved.mapId, demo::kFieldMap);

  GameView afterLoad = LoadedAfterARestart(dir.Path());
  // The window and the message log are the screen's, not the saved game's.
  afterLoad.lastMessage = saved.lastMessage;
  // The field's music, started by its file name, is registered again in the
  // new run's next spare entry: its file and its playing must match.
  EXPECT_GE(afterLoad.music, 0);
  afterLoad.music = saved.music;
  EXPECT_EQ(afterLoad, saved);
}

// The same by the player's own hand: the small room's crystal saves, the
// program starts again and the save is loaded.
TEST_P(DemoTour, WhatTheCrystalSavedComesBackAfterARestart) {
  using namespace demo;
  const std::string folder = WriteVariant(dir, GetParam());
  PlayHarness first(folder);
  DemoJourney journey(first);
  journey.WaitUntil("start", 2)
      .CloseWindows("greeted")
      .Through("the small room", kSmallRoomDoorX, kSmallRoomDoorY, kSmallRoomMap)
      .Talk("the crystal speaks", kCrystalX, kCrystalY + 1, kKeyUp)
      .CloseWindows("saved");
  first.Play(1200);
  ASSERT_EQ(journey.gaveUp, "");
  EXPECT_TRUE(first.errorScreens.empty());
  // The crystal saves and then speaks: the game at its words is the game
  // saved.
  const GameView saved = journey.At("the crystal speaks").view;
  ASSERT_EQ(saved.lastMessage, CrystalMessage());
  ASSERT_EQ(saved.mapId, kSmallRoomMap);
  ASSERT_FALSE(ReadWholeFile(folder + "/Save/SaveData01.sav").empty());

  GameView afterLoad = LoadedAfterARestart(folder);
  afterLoad.windowOpen = saved.windowOpen;
  afterLoad.lastMessage = saved.lastMessage;
  EXPECT_EQ(afterLoad, saved);
}

// The game as the builder ships it, its replay recorded in the variant's own
// settings: the small room's screen plays it to its end, which shows the end
// screen once and goes back to the title.
TEST_P(DemoTour, TheShippedReplayPlaysToItsEndWithOneEndScreen) {
  using namespace demo;
  const std::string folder = dir.Path() + "/" + DemoVariantName(GetParam());
  ASSERT_TRUE(WriteDemoVariant(folder, GetParam()));
  PlayHarness play(folder);
  DemoJourney journey(play);
  int64_t started = -1;
  bool endedOnce = false;
  journey.WaitUntil("start", 2)
      .CloseWindows("greeted")
      .Through("the small room", kSmallRoomDoorX, kSmallRoomDoorY, kSmallRoomMap)
      .WalkTo("below the screen", kReplayScreenX, kReplayScreenY + 1)
      .Leg(
          "the replay plays",
          [](int64_t frameInLeg) {
            return frameInLeg % 4 < 2 ? std::vector<int>{kKeyUp, kKeyEnter} : std::vector<int>{kKeyUp};
          },
          [] { return ReplayPlaying; });
  const auto drive = play.onFrame;
  play.onFrame = [&](int64_t frame) {
    drive(frame);
    if (started < 0 && ReplayPlaying) started = frame;
    if (started >= 0 && !ReplayPlaying && !endedOnce) endedOnce = play.errorScreens.size() == 1;
  };
  play.Play(1500);
  ASSERT_EQ(journey.gaveUp, "");
  EXPECT_GE(started, 0);
  ASSERT_EQ(play.errorScreens.size(), 1u);
  EXPECT_EQ(play.errorScreens[0][0], "リプレイデータが終了しました");
  EXPECT_TRUE(endedOnce);
  EXPECT_FALSE(ReplayPlaying) << "back at the title";
  EXPECT_EQ(play.exit.code, 0);
}

// Saved at the crystal, the shipped replay played to its end: the game that
// starts again after it offers to continue, as a new start does, and the
// first answer puts the hero back below the crystal. The replay itself, made
// without the question, is not asked it.
TEST_F(DemoEndToEnd, AfterTheShippedReplayEndsTheGreetingOffersToContinueTheCrystalsGame) {
  using namespace demo;
  ASSERT_TRUE(MakeShippedReplay(dir.Path()));
  PlayHarness play(dir.Path());
  DemoJourney journey(play);
  bool askedDuringReplay = false;
  bool askedAfter = false;
  journey.WaitUntil("start", 2)
      .CloseWindows("greeted")
      .Through("the small room", kSmallRoomDoorX, kSmallRoomDoorY, kSmallRoomMap)
      .Talk("the crystal speaks", kCrystalX, kCrystalY + 1, kKeyUp)
      .CloseWindows("saved")
      .WalkTo("below the screen", kReplayScreenX, kReplayScreenY + 1)
      .Leg(
          "the replay plays",
          [](int64_t frameInLeg) {
            return frameInLeg % 4 < 2 ? std::vector<int>{kKeyUp, kKeyEnter} : std::vector<int>{kKeyUp};
          },
          [] { return ReplayPlaying; })
      .Leg(
          "the replay ends", [](int64_t) { return std::vector<int>{}; },
          [&] { return !ReplayPlaying && play.errorScreens.size() == 1; })
      .Leg(
          "asked to continue", [](int64_t) { return std::vector<int>{}; },
          [] { return SystemStateHub.windowOpen && SystemStateHub.lastMessageText == ContinueQuestion(); })
      .Leg(
          "continued",
          [](int64_t frameInLeg) { return frameInLeg % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{}; },
          [] {
            return CurrentMap.mapId == kSmallRoomMap && !PlayerHero.IsMoving() && !RootInterpreter.IsRunning() &&
                   !SystemStateHub.windowOpen;
          });
  const auto drive = play.onFrame;
  play.onFrame = [&](int64_t frame) {
    drive(frame);
    const bool asking = SystemStateHub.windowOpen && SystemStateHub.lastMessageText == ContinueQuestion();
    (ReplayPlaying ? askedDuringReplay : askedAfter) |= asking;
  };
  play.Play(2500);
  ASSERT_EQ(journey.gaveUp, "");
  EXPECT_FALSE(askedDuringReplay);
  EXPECT_TRUE(askedAfter);
  ASSERT_EQ(play.errorScreens.size(), 1u);
  EXPECT_EQ(play.errorScreens[0][0], "リプレイデータが終了しました");
  const GameView saved = journey.At("the crystal speaks").view;
  const GameView continued = journey.At("continued").view;
  EXPECT_EQ(continued.mapId, saved.mapId);
  EXPECT_EQ(std::make_pair(continued.heroX, continued.heroY), std::make_pair(saved.heroX, saved.heroY))
      << "below the crystal";
  EXPECT_EQ(continued.heroDirection, saved.heroDirection);
}

// The tour in the archive shows, frame by frame, what it shows from the
// folder the archive was packed from: every room's files read from it.
TEST(DemoArchiveVariant, ShowsTheSameFramesAsTheFolderOverTheTour) {
  TestDirectory dir;
  std::vector<uint64_t> hashes[2];
  const demo::DemoVariant variants[2] = {demo::DemoVariant::kArchive, demo::DemoVariant::kMain};
  for (int i = 0; i < 2; ++i) {
    const std::string folder = WriteVariant(dir, variants[i]);
    StartDemoPlayAlike();
    PlayHarness play(folder);
    DemoJourney journey(play);
    TourOfTheRooms(journey);
    play.Play(kFrames);
    EXPECT_EQ(journey.gaveUp, "") << demo::DemoVariantName(variants[i]);
    hashes[i] = play.frameHashes;
  }
  ReplayPlaying = false;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/archive/Data")) << "everything is read from the archive";
  ASSERT_EQ(hashes[0].size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(hashes[1].size(), static_cast<size_t>(kFrames));
  size_t firstDifference = kFrames;
  for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
    if (hashes[0][i] != hashes[1][i]) {
      firstDifference = i;
      break;
    }
  }
  EXPECT_EQ(firstDifference, static_cast<size_t>(kFrames)) << "the first frame that differs";
}

}  // namespace
