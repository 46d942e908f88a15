/*
 * Exercises the player hero on a live map. Each test sets shared globals such as Input,
 * CurrentMapSettings, RootRunner and CurrentMap, then advances whole frames with Frame() and
 * checks positions in half tiles, so WarpTo(5, 5) reads back as (10, 10). Key steps feed the
 * hero's step history, and the followers take their moves from that history. Other tests check how
 * the scroll follows the hero on looping and small maps, and how forced and own move routes take
 * over from the keys.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/services/InputState.h"
#include "tests/engine/map/LiveMapFixture.h"
#include "tests/support/CommandListBuilder.h"

namespace {

using Position = std::pair<int32_t, int32_t>;

class HeroTest : public LiveMapTest {
 protected:
  // One step of the hero by the keys: pressed, then walked out (speed 4
  // walks half a tile in 4 frames).
  static void StepByKey(int32_t d) {
    // Releasing the key after the first frame lets the walk end in the other three frames without
    // starting a second step, so each call moves the hero one half tile.
    Input.direction8 = d;
    Frame();
    Input.direction8 = 0;
    Frame(3);
  }
  // preciseX and preciseY already hold the target of a walk under way; quarterX, the walked
  // position, is not compared.
  static Position At(const MapCharacter& c) { return {c.preciseX, c.preciseY}; }
};

TEST_F(HeroTest, FourWayControlMakesNoDiagonalSteps) {
  PlayerHero.WarpTo(5, 5);
  CurrentMapSettings.moveDirections = 4;
  // Under four-way control the diagonal direction8 of 9 is not used; direction4 of 8 moves the
  // hero from (10, 10) up to (10, 9).
  Input.direction8 = 9;
  Input.direction4 = 8;
  Frame();
  EXPECT_EQ(At(PlayerHero), Position(10, 9));
  Frame(3);
  // The keys are still held. Once the walk has ended, eight-way control takes direction8 and moves
  // one right and one up, from (10, 9) to (11, 8).
  CurrentMapSettings.moveDirections = 8;
  Frame();
  EXPECT_EQ(At(PlayerHero), Position(11, 8)) << "eight ways: the diagonal";
}

TEST_F(HeroTest, FollowersStartOnTheHeroAndReplayItsStepsSpacingBehind) {
  // With spacing 2 each follower lags two steps behind the one ahead: the first reaches the hero's
  // first position (11, 10) at the third step, and the second reaches it at the fifth.
  RootRunner.followerSpacing = 2;
  PlayerHero.WarpTo(5, 5);
  PlayerHero.ResetFollowers();
  for (const MapCharacter& f : PlayerHero.followers) EXPECT_EQ(At(f), Position(10, 10));
  const std::vector<int32_t> keys = {6, 6, 2, 2, 6, 6};
  std::vector<Position> hero;
  std::vector<Position> first;
  std::vector<Position> second;
  for (const int32_t d : keys) {
    StepByKey(d);
    hero.push_back(At(PlayerHero));
    first.push_back(At(PlayerHero.followers[0]));
    second.push_back(At(PlayerHero.followers[1]));
  }
  EXPECT_EQ(hero, (std::vector<Position>{{11, 10}, {12, 10}, {12, 11}, {12, 12}, {13, 12}, {14, 12}}));
  // The history holds no steps yet: the first two steps move no follower.
  EXPECT_EQ(first, (std::vector<Position>{{10, 10}, {10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
  EXPECT_EQ(second, (std::vector<Position>{{10, 10}, {10, 10}, {10, 10}, {10, 10}, {11, 10}, {12, 10}}));
  EXPECT_EQ(PlayerHero.stepHistory.size(), Hero::kHistoryLength);
  EXPECT_EQ(PlayerHero.followers[0].quarterX, 64 * 12) << "walked, not jumped";

  // Stopped following: they repeat the latest step together.
  PlayerHero.followersInStep = 1;
  // The hero steps up. Follower 0 goes from (12, 12) to (12, 11), and follower 4, which had never
  // left (10, 10), goes to (10, 9) along with it.
  StepByKey(8);
  EXPECT_EQ(At(PlayerHero.followers[0]), Position(12, 11));
  EXPECT_EQ(At(PlayerHero.followers[4]), Position(10, 9));
}

TEST_F(HeroTest, FollowersPastTheHistoryOrThePartyListStandStill) {
  // A spacing of INT16_MAX lies beyond every recorded step, so three steps move no follower.
  RootRunner.followerSpacing = INT16_MAX;
  RootRunner.followerSetting = 3;
  // Follower 0 takes 7, and follower 1 takes -2, which the byte reads back as 255. Follower 2 is
  // past the list, so it takes followerSetting 3.
  RootRunner.followerValues = {7, -2};
  PlayerHero.WarpTo(5, 5);
  PlayerHero.ResetFollowers();
  for (int i = 0; i < 3; ++i) StepByKey(6);
  for (const MapCharacter& f : PlayerHero.followers) EXPECT_EQ(At(f), Position(10, 10));
  EXPECT_EQ(PlayerHero.followers[0].extraBytes[0], 7);
  EXPECT_EQ(PlayerHero.followers[1].extraBytes[0], 255);
  EXPECT_EQ(PlayerHero.followers[2].extraBytes[0], 3) << "no entry: the hero's extra image";
  EXPECT_EQ(PlayerHero.extraBytes[0], 3);
}

// The map is 25 tiles (50 half tiles) wide, so 120 frames of walking right from x 40 carry the
// hero past the right edge and round to the left, while its screen x stays 320.
TEST_F(HeroTest, TheViewNeverJumpsWhileTheHeroWalksRoundALoopingMap) {
  UseMap(25, 20);
  CurrentMap.loopX = 1;
  PlayerHero.WarpTo(20, 10);
  PlayerHero.ResetFollowers();
  Input.direction8 = 6;
  bool wrapped = false;
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_EQ(PlayerHero.ScreenX(false), 320) << "frame " << i;
    ASSERT_LE(PlayerHero.preciseX, 50);
    wrapped = wrapped || PlayerHero.preciseX < 40;
  }
  EXPECT_TRUE(wrapped);
  // 4 * 25 * 32 = 3200 is the map width in scroll units, 64 per half tile.
  EXPECT_LT(CurrentMap.scrollX, 4 * 25 * 32) << "the scroll came back with the hero";

  // With the view locked only the hero comes round.
  RootRunner.screenLock = 1;
  const int32_t scroll = CurrentMap.scrollX;
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(CurrentMap.scrollX, scroll);
  EXPECT_GE(PlayerHero.preciseX, 0);
  EXPECT_LE(PlayerHero.preciseX, 50);
}

TEST_F(HeroTest, FarOutsideALoopingMapALockedViewBringsTheHeroBackTwoLengthsAtATime) {
  // 2W = 20 half tiles. Locked: (x + 40) mod 20, the remainder keeping the
  // sign; free: into the map, the scroll moving the same whole lengths.
  struct Case {
    int32_t lock;
    int32_t preciseX, wrappedX;
  } cases[] = {{1, -50, -10}, {1, -21, 19}, {1, 45, 5}, {0, -50, 10}, {0, 45, 5}};
  Input = InputState();  // standing: no step before the wrap
  for (const Case& c : cases) {
    UseMap(10, 10);
    CurrentMap.loopX = 1;
    PlayerHero.WarpTo(5, 5);
    RootRunner.screenLock = c.lock;
    const int32_t scroll = CurrentMap.scrollX;
    PlayerHero.preciseX = c.preciseX;
    // quarterX must agree with preciseX; otherwise the hero counts as still walking and is not
    // wrapped.
    PlayerHero.quarterX = c.preciseX * 64;
    Frame();
    EXPECT_EQ(PlayerHero.preciseX, c.wrappedX) << c.lock << " " << c.preciseX;
    EXPECT_EQ(PlayerHero.quarterX, c.wrappedX * 64) << c.lock << " " << c.preciseX;
    // In the free case, -50 becomes 10: the hero moved 60 half tiles, so the scroll moves 60 * 64
    // = 3840 and the hero's screen position stays the same.
    EXPECT_EQ(CurrentMap.scrollX, c.lock ? scroll : scroll + (c.wrappedX - c.preciseX) * 64) << c.preciseX;
  }
}

TEST_F(HeroTest, AMapSmallerThanTheScreenKeepsScrollZero) {
  UseMap(12, 9);
  PlayerHero.WarpTo(11, 8);
  // WarpTo sets the scroll at once. On a 12 x 9 map it is 0 both ways and stays 0 through the
  // steps round the corner.
  EXPECT_EQ(CurrentMap.scrollX, 0);
  EXPECT_EQ(CurrentMap.scrollY, 0);
  for (const int32_t d : {4, 4, 8, 8, 6, 2}) {
    StepByKey(d);
    EXPECT_EQ(CurrentMap.scrollX, 0);
    EXPECT_EQ(CurrentMap.scrollY, 0);
  }
  // On a larger map the hero is centred, held inside the map.
  UseMap(40, 30);
  PlayerHero.WarpTo(20, 28);
  // Tile 20 is quarter x 2560, and the scroll 2560 - 1216 = 1344 puts the hero at screen x (2560 -
  // 1344) / 4 + 16 = 320. At row 28 the y scroll is not centred but held at 3840 - 1920 = 1920,
  // which is the map's height in scroll units less 1920.
  EXPECT_EQ(CurrentMap.scrollX, 4 * 32 * 20 - 38 * 32);
  EXPECT_EQ(CurrentMap.scrollY, 4 * 32 * 30 - 60 * 32);
}

TEST_F(HeroTest, RoutesRunFromTheControlAndHoldThePlayer) {
  PlayerHero.WarpTo(5, 5);
  MoveRoute route;
  route.steps = {MoveRouteStep{3, {}, ""}, MoveRouteStep{3, {}, ""}};
  // ForceMoveRoute starts the first step at once, so y is 9 before any frame.
  PlayerHero.ForceMoveRoute(route);
  EXPECT_EQ(At(PlayerHero), Position(10, 9));
  Input.direction8 = 4;
  Frame(4);
  EXPECT_EQ(At(PlayerHero), Position(10, 8)) << "the route, not the keys";
  Frame(4);
  // The route's last walk has ended and forcedRoute is cleared; only after this do the held keys
  // move the hero.
  EXPECT_EQ(PlayerHero.forcedRoute, 0);
  Frame();
  EXPECT_EQ(At(PlayerHero), Position(9, 8)) << "the keys again";
}

TEST_F(HeroTest, TheHerosOwnRouteWalksWhenIdleAndWaitsForEvents) {
  PlayerHero.WarpTo(5, 5);
  // moveType 1 lets the hero follow its own route, here a single repeating step up.
  PlayerHero.moveType = 1;
  PlayerHero.moveFrequency = 0;  // moves once it has stood a frame
  PlayerHero.route.steps = {MoveRouteStep{3, {}, ""}};
  PlayerHero.route.options[MoveRoute::kRouteOptions] = 1;  // repeat
  PlayerHero.idleFrames = 0;
  // An event runs: the hero's own route waits, unless movement during events
  // is on.
  RootInterpreter.StartOwnEvent(CommandListBuilder().Add({180, 1000}).Build(), -1, -1);
  // The root event keeps running through these frames, so the own route does not move the hero.
  Frame(6);
  EXPECT_EQ(At(PlayerHero), Position(10, 10));
  RootRunner.movementDuringEvents = 1;
  Frame(1);
  EXPECT_EQ(At(PlayerHero), Position(10, 9));
  RootRunner.movementDuringEvents = 0;
  // Ending the root event frees the own route. forcedRoute stays 0 because an own route is not a
  // forced one.
  ResetRootInterpreter();
  Frame(12);
  EXPECT_LT(PlayerHero.preciseY, 9) << "on its own again";
  EXPECT_EQ(PlayerHero.forcedRoute, 0);
}

}  // namespace
