// The demo's people and doors as a player reaches them: everyone who is
// talked to answers from the next tile with the hero facing them (no push
// half a tile into them first), and every door takes the hero through from
// half a tile to either side of it, where its opening still lets him by.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoMaps.h"
#include "tools/demo/Gallery.h"
#include "tools/demo/SmallRoom.h"
#include "tools/demo/Town.h"

namespace {

using namespace demo;

struct Tile {
  int32_t x;
  int32_t y;
};

// Once the greeting has closed, the hero is put on tile `from` of room;
// then the journey's own legs follow.
DemoJourney& PutOn(DemoJourney& journey, int32_t room, Tile from) {
  auto asked = std::make_shared<bool>(false);
  return journey.WaitUntil("start", 2)
      .CloseWindows("greeted")
      .Leg(
          "put there",
          [room, from, asked](int64_t) {
            if (!*asked) {
              SystemStateHub.transferMapId = room;
              SystemStateHub.transferX = from.x;
              SystemStateHub.transferY = from.y;
              SystemStateHub.mapChangePending = 1;
              *asked = true;
            }
            return std::vector<int>{};
          },
          [room, from] { return CurrentMap.mapId == room && HeroStandsOn(from.x, from.y) && !PlayerHero.IsMoving(); });
}

class DemoReach : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDemoGame(dir.Path());
    StartDemoPlayAlike();
  }
  TestDirectory dir;
};

// A minute of play: waiting this long for the slime, which wanders at random,
// to come behind its pen's front is as long as a player waits. The clock is
// the harness's, so the frames do not depend on the machine's load.
constexpr int64_t kSlimeWaitFrames = 3600;
// The hero waits for it above the pen's middle column, away from the corner
// it starts in.
constexpr int32_t kPenMiddle = (kPenLeft + kPenRight) / 2;

TEST_F(DemoReach, EveryoneAnswersFromTheNextTileFacingThem) {
  // The hero walks from `from` onto `stand`, a tile beside the one talked
  // to (or beside the fence a pen's animal is spoken to across), and so
  // faces it; then only the decide key. The dog runs to the yard's front by
  // itself; the slime wanders about its pen, and the hero waits, pressing
  // the decide key, until it comes behind the front below him.
  const struct {
    const char* who;
    int32_t room;
    Tile from, stand;
    int32_t facing;
    int64_t patience = DemoJourney::kLegFrames;
  } cases[] = {
      {"the villager, from below", kTownMap, {kVillagerX, kVillagerY + 2}, {kVillagerX, kVillagerY + 1}, 8},
      {"the elder, from above", kTownMap, {kElderX, kElderY - 2}, {kElderX, kElderY - 1}, 2},
      {"the sign, from its left", kTownMap, {kSignX - 2, kSignY}, {kSignX - 1, kSignY}, 6},
      {"the guard, from his right", kTownMap, {kGuardX + 2, kGuardY}, {kGuardX + 1, kGuardY}, 4},
      {"the shopkeeper, across the counter", kTownMap, {kShopkeeperX, kCounterY + 2}, {kShopkeeperX, kCounterY + 1}, 8},
      {"the crystal, from below", kSmallRoomMap, {kCrystalX, kCrystalY + 2}, {kCrystalX, kCrystalY + 1}, 8},
      {"the guest book, from below", kSmallRoomMap, {kGuestBookX, kGuestBookY + 2}, {kGuestBookX, kGuestBookY + 1}, 8},
      {"the curator, from his left", kGalleryMap, {kGalleryEntranceX - 2, kGalleryEntranceY - 1},
       {kGalleryEntranceX - 1, kGalleryEntranceY - 1}, 6},
      {"the dog, across its yard's front", kTownMap, {kDogX, kRoadRow + 1}, {kDogX, kRoadRow}, 8},
      {"the slime, across its pen's front", kTownMap, {kPenMiddle, kPenTop - 3}, {kPenMiddle, kPenTop - 2}, 2,
       kSlimeWaitFrames},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    StartDemoPlayAlike();  // the animals step alike whichever cases ran before
    PlayHarness play(dir.Path());
    DemoJourney journey(play);
    bool stayed = false;
    int32_t facing = 0;
    PutOn(journey, c.room, c.from)
        .WalkTo("beside", c.stand.x, c.stand.y)
        .Leg(
            "spoken to",
            [](int64_t frameInLeg) { return frameInLeg % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{}; },
            [&, c] {
              stayed = HeroStandsOn(c.stand.x, c.stand.y);
              facing = PlayerHero.direction;
              return SystemStateHub.windowOpen || RootInterpreter.IsRunning();
            },
            c.patience);
    play.Play(300 + c.patience);  // the legs before the last take fewer than 300 frames
    EXPECT_EQ(journey.gaveUp, "");
    EXPECT_TRUE(stayed) << "a whole tile away";
    EXPECT_EQ(facing, c.facing);
    if (c.patience > DemoJourney::kLegFrames && journey.gaveUp.empty()) {
      // How long the wait was, in the test's output and its XML report.
      const int64_t waited = journey.At("spoken to").frame - journey.At("beside").frame;
      RecordProperty("SlimeAnsweredAfterFrames", std::to_string(waited));
      std::printf("%s: answered after %lld frames of waiting\n", c.who, static_cast<long long>(waited));
    }
  }
}

TEST_F(DemoReach, EveryDoorTakesTheHeroThroughFromHalfATileAside) {
  // The hero stands on `from`, steps half a tile aside with `aside`, then
  // walks on with `on` into the door's opening.
  const struct {
    const char* door;
    int32_t room;
    Tile from;
    int aside;
    int on;
    int32_t toRoom;
  } cases[] = {
      {"the small room's, left of it", kTownMap, {kSmallRoomDoorX, kSmallRoomDoorY + 2}, kKeyLeft, kKeyUp, kSmallRoomMap},
      {"the small room's, right of it", kTownMap, {kSmallRoomDoorX, kSmallRoomDoorY + 2}, kKeyRight, kKeyUp,
       kSmallRoomMap},
      {"the gallery's", kTownMap, {kGalleryDoorX, kGalleryDoorY - 2}, kKeyRight, kKeyDown, kGalleryMap},
      {"the field's, above it", kTownMap, {kFieldDoorX - 2, kFieldDoorY}, kKeyUp, kKeyRight, kFieldMap},
      {"back out of the small room", kSmallRoomMap, {kSmallRoomEntranceX, kSmallRoomEntranceY}, kKeyLeft, kKeyDown,
       kTownMap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.door);
    PlayHarness play(dir.Path());
    DemoJourney journey(play);
    PutOn(journey, c.room, c.from)
        .Leg(
            "half a tile aside",
            [&c](int64_t frameInLeg) { return frameInLeg < 1 ? std::vector<int>{c.aside} : std::vector<int>{}; },
            [&c] {
              const bool off = PlayerHero.preciseX != 2 * c.from.x || PlayerHero.preciseY != 2 * c.from.y;
              return off && !PlayerHero.IsMoving();
            })
        .Leg(
            "through", [&c](int64_t) { return std::vector<int>{c.on}; },
            [&c] { return CurrentMap.mapId == c.toRoom && !RootInterpreter.IsRunning(); });
    play.Play(600);
    EXPECT_EQ(journey.gaveUp, "");
  }
}

}  // namespace
