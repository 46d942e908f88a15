// The demo's looping field played headless: entered from the town, its
// mist, shake, scroll, zoom, signpost, followers, terrain tags and music;
// its common events; a walk over its edge; a recorded walk under the mist
// played back; the way back to the town.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/ReplayLog.h"
#include "engine/events/RootInterpreter.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/map/MapSettings.h"
#include "engine/presentation/pictures/PictureList.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoCommonEvents.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/ImageLayers.h"

namespace {

using namespace demo;

int32_t Variable(int32_t id) { return Variables.GetVariable(id); }

// The demo, started in the town one step from the field's door.
GameFolderContent DemoBesideTheField() {
  GameFolderContent game = DemoGame();
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 0, kTownMap);
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 1, kTownFromFieldX);
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 2, kTownFromFieldY);
  return game;
}

bool FieldSettled() {
  return CurrentMap.mapId == kFieldMap && Variable(kFieldGreetingRequest) == 2 && !RootInterpreter.IsRunning();
}

const Picture* FindPicture(int32_t number) {
  for (const Picture& p : GamePictures.pictures) {
    if (p.number == number && !p.erased) return &p;
  }
  return nullptr;
}

class DemoField : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteGameFolder(dir.Path(), DemoBesideTheField());
    ReplayPlaying = false;
    ReplayEnded = false;
  }
  void TearDown() override { ReplayPlaying = false; }
  TestDirectory dir;
};

TEST_F(DemoField, EnteredFromTheTownItShowsEverythingItHoldsAndLetsItGoOnLeaving) {
  PlayHarness play(dir.Path());
  DemoJourney journey(play);
  const auto none = [](int64_t) { return std::vector<int>{}; };
  journey.WaitUntil("start", 2)
      .Through("the field", kFieldDoorX, kFieldDoorY, kFieldMap)
      .Leg("settled", none, FieldSettled)
      .WalkTo("on the path", kFieldEntranceX, kFieldPathRow)
      .WalkTo("among the flowers", kFlowerBedX + 1, kFlowerBedY + 1)
      .WalkTo("back on the path", kFlowerBedX + 1, kFieldPathRow)
      .WalkTo("west end", 1, kFieldPathRow)
      // Three steps on over the west edge: the shortest way is the wrap.
      .WalkTo("over the edge", kFieldWidth - 3, kFieldPathRow)
      .Through("the town again", kFieldEntranceX, kFieldEntranceY + 1, kTownMap);

  // While the field's entry runs: the largest shake, scroll away from the
  // hero and zoom seen.
  int32_t shake = 0, zoom = 100;
  int64_t scrolledAway = 0;
  // Over the edge: the view's position within one map width and the
  // hero's place on the screen, frame by frame.
  const int64_t period = 4 * int64_t{kFieldWidth} * 32;
  int64_t lastView = -1, lastOnScreen = 0, largestViewStep = 0, largestHeroJump = 0;
  bool sawWestEdge = false, sawEastEdge = false;
  std::vector<int32_t> followerGaps;
  const auto drive = play.onFrame;
  play.onFrame = [&](int64_t frame) {
    drive(frame);
    if (CurrentMap.mapId != kFieldMap) return;
    const bool entering = Variable(kFieldGreetingRequest) != 2;
    if (entering) {
      shake = std::max(shake, std::abs(CurrentMap.shakeOffsetX));
      zoom = std::max(zoom, CurrentMap.zoom.zoom);
      const int64_t centred = int64_t{PlayerHero.preciseX} * 2 * 32 - 38 * 32;
      scrolledAway = std::max(scrolledAway, std::abs(CurrentMap.scrollX - centred));
      return;
    }
    const int32_t tileX = PlayerHero.preciseX / 2;
    if (PlayerHero.preciseY / 2 != kFieldPathRow || journey.reached.empty()) return;
    const std::string& leg = journey.reached.back().leg;
    if (leg == "west end") {
      const int64_t view = ((CurrentMap.scrollX % period) + period) % period;
      const int64_t onScreen = int64_t{PlayerHero.quarterX} - CurrentMap.scrollX;
      if (lastView >= 0) {
        const int64_t step = std::min((view - lastView + period) % period, (lastView - view + period) % period);
        largestViewStep = std::max(largestViewStep, step);
        largestHeroJump = std::max(largestHeroJump, std::abs(onScreen - lastOnScreen));
      }
      lastView = view;
      lastOnScreen = onScreen;
      sawWestEdge |= tileX == 0;
      sawEastEdge |= tileX == kFieldWidth - 1;
    }
  };
  std::vector<std::pair<std::string, int32_t>> tags;
  journey.onCheckpoint = [&](const Checkpoint& c) {
    if (c.leg == "on the path" || c.leg == "among the flowers") tags.emplace_back(c.leg, Variable(kTerrainTagVariable));
    if (c.leg == "west end" && PlayerHero.followers.size() >= 2) {
      // Standing after a walk west along the row: each follower a spacing
      // of steps further back along it.
      followerGaps = {(PlayerHero.followers[0].preciseX - PlayerHero.preciseX) / PlayerHero.stepSize,
                      (PlayerHero.followers[1].preciseX - PlayerHero.preciseX) / PlayerHero.stepSize};
    }
    if (c.leg == "settled") {
      EXPECT_EQ(RootRunner.fog[0], kFieldMistImage);
      EXPECT_TRUE(CurrentMap.loopX && CurrentMap.loopY);
      const Picture* sign = FindPicture(kFieldSignPicture);
      ASSERT_NE(sign, nullptr);
      EXPECT_TRUE(sign->followsMap);
      EXPECT_EQ(Variable(kFieldVisitsVariable), 1) << "the .common file's event ran once";
      EXPECT_EQ(Variable(kCurrentRoomVariable), kFieldMap);
      EXPECT_EQ(RootRunner.followerSpacing, kFollowerSpacing);
      ASSERT_GE(PlayerHero.followers.size(), 2u);
      EXPECT_TRUE(PlayerHero.followers[0].HasGraphic());
      EXPECT_TRUE(PlayerHero.followers[1].HasGraphic());
    }
  };
  play.Play(1500);
  ASSERT_EQ(journey.gaveUp, "");
  EXPECT_TRUE(play.errorScreens.empty()) << play.errorScreens[0][0] << play.errorScreens[0][1];

  const GameView& settled = journey.At("settled").view;
  EXPECT_EQ(settled.musicFile, std::string("Data\\") + kFieldMusicFile) << "by its file name";
  EXPECT_TRUE(settled.musicPlaying);
  EXPECT_GT(shake, 0);
  EXPECT_GE(scrolledAway, 3 * 4 * 32 - 4) << "three tiles east";
  EXPECT_EQ(zoom, 150);

  EXPECT_EQ(tags, (std::vector<std::pair<std::string, int32_t>>{{"on the path", kPathTag},
                                                                 {"among the flowers", kFlowerTag}}));
  EXPECT_EQ(followerGaps, (std::vector<int32_t>{kFollowerSpacing, 2 * kFollowerSpacing})) << "steps behind";

  EXPECT_TRUE(sawWestEdge && sawEastEdge);
  EXPECT_EQ(journey.At("over the edge").view.heroX, kFieldWidth - 3);
  EXPECT_LE(largestViewStep, 4 * 8) << "the view moves a few pixels a frame, never a jump";
  EXPECT_LE(largestHeroJump, 4 * 8);

  // Back in the town: no mist, no signpost, no friends; the common event
  // knows the room.
  EXPECT_EQ(RootRunner.fog[0], -1);
  EXPECT_EQ(FindPicture(kFieldSignPicture), nullptr);
  EXPECT_EQ(Variable(kCurrentRoomVariable), kTownMap);
  for (const MapCharacter& f : PlayerHero.followers) EXPECT_FALSE(f.HasGraphic());
}

// Under the mist set by number, the same walk recorded and played back shows
// the same frames. The recorded run ends with the signpost still shown: the
// run played back after it, in the same process, must not draw the
// signpost's file from graphics the first run's layer took with it.
TEST_F(DemoField, AWalkUnderTheMistPlayedBackShowsTheSameFrames) {
  constexpr int64_t kFrames = 700;
  PlayHarness live(dir.Path());
  live.hashWithoutReplayClock = true;
  DemoJourney journey(live);
  const auto none = [](int64_t) { return std::vector<int>{}; };
  journey.WaitUntil("start", 2)
      .Through("the field", kFieldDoorX, kFieldDoorY, kFieldMap)
      .Leg("settled", none, FieldSettled)
      .WalkTo("west end", 1, kFieldPathRow)
      .WalkTo("over the edge", kFieldWidth - 3, kFieldPathRow);
  live.Play(kFrames);
  ASSERT_EQ(journey.gaveUp, "");
  ASSERT_EQ(live.frameHashes.size(), static_cast<size_t>(kFrames));
  GameReplay.FlushRun();
  const ReplayLog recorded = GameReplay;

  GameReplay = recorded;
  ReplayPlaying = true;
  PlayHarness replay(dir.Path());
  replay.hashWithoutReplayClock = true;
  replay.Play(kFrames);
  ASSERT_GE(replay.frameHashes.size(), static_cast<size_t>(kFrames));
  size_t firstDifference = kFrames;
  for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
    if (replay.frameHashes[i] != live.frameHashes[i]) {
      firstDifference = i;
      break;
    }
  }
  EXPECT_EQ(firstDifference, static_cast<size_t>(kFrames)) << "the first frame that differs";
}

}  // namespace
