/*
 * Drives map characters through forced and own move routes on a live map and checks where they
 * stand, which way they face and what settings they hold afterwards. Route and Step build the
 * route data. ForceMoveRoute runs instant steps at once within the same call, while Updates
 * advances the map frame by frame for moves and waits. The random-movement tests seed
 * EngineRandom, work out the expected result on a copy of the event, then reseed and run the real
 * call, so both see the same draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/database/Databases.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/services/EngineRandom.h"
#include "engine/sound/SoundHooks.h"
#include "tests/engine/map/LiveMapFixture.h"
#include "tests/support/DatabaseBuilder.h"

namespace {

// Values for the route-options slot: repeat restarts the route at its end, skip passes over a step
// that cannot be made.
constexpr uint8_t kRepeat = 1;
constexpr uint8_t kSkip = 2;

MoveRoute Route(std::vector<MoveRouteStep> steps, uint8_t flags = 0) {
  MoveRoute route;
  route.steps = std::move(steps);
  route.options[MoveRoute::kRouteOptions] = flags;
  return route;
}

MoveRouteStep Step(uint8_t code, std::vector<int32_t> arguments = {}) { return {code, std::move(arguments), ""}; }

class MoveRouteTest : public LiveMapTest {
 protected:
  // An event with a graphic on tile (x, y), moving on nothing of its own.
  static MapEventState& Walker(int32_t id, int32_t x, int32_t y) { return AddPagedEvent(id, x, y, {Page(0)}); }
  // Each call is one map frame, so waits and idle intervals are counted in calls.
  static void Updates(int32_t n) {
    for (int32_t i = 0; i < n; ++i) CurrentMap.Update();
  }
};

TEST_F(MoveRouteTest, ABlockedMoveIsTriedAgainUnlessTheRouteSkipsIt) {
  // Tile value 1 is walled on all edges, and the tile below the walker's tile (3, 3) is set to it.
  SetPlainTileFlags(1, MapScene::kAllEdges);
  SetTile(0, 3, 4, 1);  // the wall below tile (3, 3)
  for (const uint8_t flags : {uint8_t{0}, kSkip}) {
    CurrentMap.events.clear();
    CurrentMap.mapData.events.clear();
    Walker(1, 3, 3).ForceMoveRoute(Route({Step(0), Step(0)}, flags));
    Updates(20);
    const MapEventState& e = Event(1);
    // Tile 3 is precise y 6, so the walker never got past the wall.
    EXPECT_EQ(e.preciseY, 6);
    if (flags == kSkip) {
      EXPECT_EQ(e.forcedRoute, 0) << "ended";
    } else {
      EXPECT_EQ(e.forcedRoute, 1) << "never ends";
      EXPECT_EQ(e.routeIndex, 0);
    }
  }
}

TEST_F(MoveRouteTest, SettingsChangeAtOnceAndAWaitHoldsTheNextStep) {
  MapEventState& e = Walker(1, 5, 5);
  // Settings steps take effect inside ForceMoveRoute, and the wait of 30 frames stops the route
  // before the step up.
  e.ForceMoveRoute(Route({Step(29, {5}), Step(31, {1}), Step(32), Step(34), Step(47, {30}), Step(3)}));
  EXPECT_EQ(e.moveSpeed, 5);
  EXPECT_EQ(e.animSpeed, 1);
  EXPECT_EQ(e.stepAnim, 1);
  EXPECT_EQ(e.walkAnim, 1);
  EXPECT_EQ(e.waitFrames, 30);
  // Tile 5 is precise y 10, so no move has happened yet.
  EXPECT_EQ(e.preciseY, 10) << "the step up waits";
  Updates(30);
  EXPECT_EQ(Event(1).preciseY, 10);
  // The 31st frame is the first after the wait, and the step up brings y from 10 to 9.
  Updates(1);
  EXPECT_EQ(Event(1).preciseY, 9) << "up after 30 frames";
}

TEST_F(MoveRouteTest, ArgumentsAddressTheCharactersOwnVariables) {
  MapEventState& e = Walker(7, 2, 2);
  // 1100000 + n names the running character's own self variable n, stored at 1000000 + 10 * id +
  // n, so for event 7 and slot 5 that is 1000075.
  e.ForceMoveRoute(Route({Step(28, {1100005, 42}), Step(55, {1100005, 1100005}), Step(28, {9190000, 12})}));
  EXPECT_EQ(Variables.GetVariable(1000075), 84) << "self variable 5 of event 7, doubled";
  EXPECT_EQ(Event(7).preciseX, 24) << "its tile x among the map-event slots";
  EXPECT_EQ(CurrentMap.pageRefresh, 1);
  EXPECT_TRUE(errorLines.empty());

  // Common self variables belong to common events: refused, read as 0.
  Event(7).quarterX = 64 * 24;  // standing on its new place
  Event(7).ForceMoveRoute(Route({Step(28, {1100001, 1600003})}));
  // One refused variable gives one error screen of three lines.
  ASSERT_EQ(errorLines.size(), 3u);
  EXPECT_EQ(errorLines[0], "[動作指定]ではコモンセルフ変数を利用できません。");
  EXPECT_EQ(Variables.GetVariable(1000071), 0);
}

TEST_F(MoveRouteTest, InstantCodesChangeWhatTheyNameAndTheRouteGoesOn) {
  // Character graphic 2 of the system database, for code 44.
  SystemDatabase.typeData.resize(9);
  SystemDatabase.typeDefinitions.resize(9);
  SystemDatabase.typeData[8] = MakeTypeData({2000}, 3);
  SystemDatabase.typeDefinitions[8] = MakeDefinition("graphics", {"file"}, {"a", "b", "c"});
  SystemDatabase.SetString(8, 2, 0, "walker.png");
  // Static so that the captureless sound hook can append to it.
  static std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> played;
  played.clear();
  const SoundHooks recorder{[](int32_t kind, int32_t entry, int32_t fade, int32_t position) {
    played.emplace_back(kind, entry, fade, position);
  }};
  SetSoundHooks(&recorder);

  using Field = std::function<int32_t(const MapCharacter&)>;
  struct Case {
    std::vector<MoveRouteStep> steps;
    Field field;
    int32_t expected;
  };
  const Field frequency = [](const MapCharacter& c) { return c.moveFrequency; };
  const Field anim = [](const MapCharacter& c) { return c.animSpeed; };
  const Field stepAnim = [](const MapCharacter& c) { return c.stepAnim; };
  const Field walkAnim = [](const MapCharacter& c) { return c.walkAnim; };
  const Field fixed = [](const MapCharacter& c) { return c.directionFixed; };
  const Field through = [](const MapCharacter& c) { return c.passThrough; };
  const Field above = [](const MapCharacter& c) { return c.alwaysAbove; };
  const Field opacity = [](const MapCharacter& c) { return c.opacity; };
  const Field stepSize = [](const MapCharacter& c) { return c.stepSize; };
  const Field base = [](const MapCharacter& c) { return c.basePattern; };
  const Field graphic = [](const MapCharacter& c) { return c.graphicFile == "walker.png" && c.graphicId == 1 ? 1 : 0; };
  // Off codes follow their on codes: they clear what the first set.
  const std::vector<Case> cases = {
      {{Step(30, {3})}, frequency, 3},
      {{Step(32)}, stepAnim, 1},
      {{Step(32), Step(33)}, stepAnim, 0},
      {{Step(35)}, walkAnim, 0},
      {{Step(35), Step(34)}, walkAnim, 1},
      {{Step(36)}, fixed, 1},
      {{Step(36), Step(37)}, fixed, 0},
      {{Step(38)}, through, 1},
      {{Step(38), Step(39)}, through, 0},
      {{Step(40)}, above, 1},
      {{Step(40), Step(41)}, above, 0},
      {{Step(44, {2})}, graphic, 1},
      {{Step(45, {300})}, opacity, 255},
      {{Step(45, {-5})}, opacity, 0},
      {{Step(45, {1100003})}, opacity, 77},  // its own self variable 3
      {{Step(49)}, stepSize, 2},
      {{Step(49), Step(48)}, stepSize, 1},
      {{Step(50)}, base, 0},
      {{Step(52)}, base, 2},
      {{Step(52), Step(51)}, base, 1},
      // Codes that do nothing still let the route go on in the same call.
      {{Step(42), Step(43), Step(56), Step(255), Step(31, {4})}, anim, 4},
  };
  // Self variable 3 of event 1, which every case's walker reuses because each case rebuilds event
  // 1.
  Variables.SetVariable(1000000 + 10 * 1 + 3, 77);
  // Each case starts from a fresh walker, so earlier cases leave no settings behind.
  for (size_t i = 0; i < cases.size(); ++i) {
    CurrentMap.events.clear();
    CurrentMap.mapData.events.clear();
    MapEventState& e = Walker(1, 5, 5);
    e.ForceMoveRoute(Route(cases[i].steps));
    EXPECT_EQ(cases[i].field(e), cases[i].expected) << "case " << i;
    // Every step in these cases is instant, so the whole route finishes inside ForceMoveRoute.
    EXPECT_EQ(e.forcedRoute, 0) << "case " << i << ": all instant, ended in the same call";
  }
  // None of the cases above reached the sound hook.
  EXPECT_TRUE(played.empty());
  // Self variable 4 of event 2 is still unset here, which gives the entry 0 in the first recorded
  // call; after it is set to 6, the second call records entry 6.
  Walker(2, 8, 8).ForceMoveRoute(Route({Step(46, {1100004})}));
  Variables.SetVariable(1000024, 6);
  Event(2).ForceMoveRoute(Route({Step(46, {1100004})}));
  SetSoundHooks(nullptr);
  EXPECT_EQ(played, (std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>{{2, 0, 1, 0}, {2, 6, 1, 0}}));
}

TEST_F(MoveRouteTest, MoveAndTurnCodesStepAndFaceAsTheyName) {
  // The walker stands on precise (10, 10) facing down; the hero stands on
  // precise (0, 28), below and to the left; event 2 on (20, 10).
  using Position = std::tuple<int32_t, int32_t, int32_t>;  // x, y, direction
  struct Case {
    std::vector<MoveRouteStep> steps;
    Position expected;
  };
  const std::vector<Case> cases = {
      {{Step(0)}, {10, 11, 2}},       {{Step(1)}, {9, 10, 4}},        {{Step(6)}, {9, 9, 7}},
      {{Step(11)}, {10, 10, 8}},      {{Step(12)}, {10, 10, 1}},      {{Step(22)}, {10, 10, 1}},
      {{Step(23)}, {10, 10, 3}},      {{Step(26)}, {10, 10, 1}},      {{Step(27)}, {10, 10, 8}},
      {{Step(18)}, {10, 9, 8}},       {{Step(19)}, {10, 11, 2}},      {{Step(20)}, {10, 9, 2}},
      {{Step(21, {3, 1})}, {13, 11, 6}}, {{Step(53, {2})}, {11, 10, 6}}, {{Step(54, {5, 0})}, {10, 9, 8}},
      {{Step(53, {-1})}, {10, 10, 2}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CurrentMap.events.clear();
    CurrentMap.mapData.events.clear();
    MapEventState& e = Walker(1, 5, 5);
    e.direction = 2;
    // Adding event 2 may make the events vector reallocate, so event 1 is looked up again below
    // instead of using e.
    Walker(2, 10, 5);
    Event(1).ForceMoveRoute(Route(cases[i].steps));
    const MapEventState& w = Event(1);
    EXPECT_EQ(Position(w.preciseX, w.preciseY, w.direction), cases[i].expected) << "case " << i;
  }
}

TEST_F(MoveRouteTest, ARepeatingTurnTurnsOncePerCall) {
  MapEventState& e = Walker(1, 5, 5);
  e.direction = 2;
  // ForceMoveRoute runs the one step at once, turning 2 to 1.
  e.ForceMoveRoute(Route({Step(22)}, kRepeat));  // right 90
  EXPECT_EQ(e.direction, 1) << "eight-direction sheets turn by 45 degrees";
  // This call only wraps the index to the start without running the step.
  e.RunMoveRoute();  // the end of the route: back to the start
  EXPECT_EQ(e.direction, 1);
  // The third call turns again, from 1 to 4.
  e.RunMoveRoute();
  EXPECT_EQ(e.direction, 4);
  EXPECT_EQ(e.forcedRoute, 1) << "a repeating route never ends by itself";
}

TEST_F(MoveRouteTest, AForcedRouteKeepsTheOwnRouteAsideAndASecondReplacesIt) {
  MapEventState& e = Walker(1, 5, 5);
  e.route = Route({Step(8), Step(9), Step(10)});
  e.routeIndex = 2;
  // The wait of 100 frames keeps this forced route running when the second one arrives.
  e.ForceMoveRoute(Route({Step(11), Step(47, {100})}));
  EXPECT_EQ(e.direction, 8);
  // The own route's index 2 is kept aside while the forced route runs.
  EXPECT_EQ(e.savedRouteIndex, 2);
  // A second forced route replaces the first; the own route stays aside.
  e.ForceMoveRoute(Route({Step(9)}));
  // The second forced route replaces the first but leaves the saved own route as it was.
  EXPECT_EQ(e.savedRoute.steps.size(), 3u);
  e.RunMoveRoute();
  // Once the forced route ends, the own route and its index come back and the saved copy is
  // emptied.
  EXPECT_EQ(e.forcedRoute, 0);
  EXPECT_EQ(e.route.steps.size(), 3u);
  EXPECT_EQ(e.routeIndex, 2);
  EXPECT_TRUE(e.savedRoute.steps.empty());

  // Without an own route the same holds: the first forced route is not
  // taken for one.
  e.route = MoveRoute{};
  e.ForceMoveRoute(Route({Step(47, {100}), Step(8)}));
  e.ForceMoveRoute(Route({Step(10)}));
  e.RunMoveRoute();
  EXPECT_EQ(e.forcedRoute, 0);
  EXPECT_TRUE(e.route.steps.empty());
}

TEST_F(MoveRouteTest, LongRoutesKeepTheirPlaceAndANegativeIndexHasEnded) {
  MapEventState& e = Walker(1, 5, 5);
  std::vector<MoveRouteStep> steps(40000, Step(42));
  steps.push_back(Step(0));
  e.ForceMoveRoute(Route(steps));
  // All 40001 steps have been taken, so the index is one past the last of them.
  EXPECT_EQ(e.routeIndex, 40001);
  EXPECT_EQ(e.preciseY, 11) << "all the instant steps, then the move";
  Updates(10);
  EXPECT_EQ(Event(1).forcedRoute, 0);

  MapEventState& other = Walker(2, 8, 8);
  other.route = Route({Step(0)});
  other.routeIndex = -5;
  other.RunMoveRoute();
  // With a negative index nothing runs: tile 8 is still precise y 8 * 2 = 16, and the index stays
  // -5.
  EXPECT_EQ(other.preciseY, 16);
  EXPECT_EQ(other.routeIndex, -5);
}

TEST_F(MoveRouteTest, RandomMovementStepsGoesForwardOrWaitsByTheDraw) {
  // r mod 6: 0-3 a random step, 4 a step forward, 5 another idle interval.
  int32_t seen[3] = {0, 0, 0};
  for (uint32_t seed = 0; seed < 24; ++seed) {
    CurrentMap.events.clear();
    CurrentMap.mapData.events.clear();
    MapEventState& e = Walker(1, 5, 5);
    e.direction = 6;
    e.idleFrames = 100;
    // A copy that gets the move the draw should choose, for comparison with the real call.
    MapEventState expected = e;
    EngineRandom(kRandomSet, seed);
    const uint32_t r = EngineRandom(kRandomStep) % 6;
    if (r < 4) {
      expected.RandomStepWithTouch();
    } else if (r == 4) {
      expected.StepForwardWithTouch();
    } else {
      // A draw of 5 only resets the idle counter from 100 to 0.
      expected.idleFrames = 0;
    }
    ++seen[r < 4 ? 0 : r - 3];
    // Reseeding makes MoveRandomly see the same draw the expected branch was picked by.
    EngineRandom(kRandomSet, seed);
    e.MoveRandomly();
    EXPECT_EQ(e.preciseX, expected.preciseX) << seed;
    EXPECT_EQ(e.preciseY, expected.preciseY) << seed;
    EXPECT_EQ(e.direction, expected.direction) << seed;
    EXPECT_EQ(e.idleFrames, expected.idleFrames) << seed;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(MoveRouteTest, MovingTowardTheHeroIsRandomFromAfar) {
  // Each case: the hero's distance; what the move toward the hero must
  // equal for the same random value.
  struct Case {
    int32_t heroX;
    bool random;
  };
  // The walker stands on precise x 2, so the hero is 25 units away in the first case and 19 in the
  // second.
  for (const Case c : {Case{2 + 25, true}, Case{2 + 19, false}}) {
    for (uint32_t seed = 0; seed < 24; ++seed) {
      CurrentMap.events.clear();
      CurrentMap.mapData.events.clear();
      PlayerHero.PlaceCharacter(0, 0);
      PlayerHero.preciseX = c.heroX;
      PlayerHero.preciseY = 20;
      MapEventState& e = Walker(1, 1, 10);
      MapEventState expected = e;
      EngineRandom(kRandomSet, seed);
      const uint32_t r = EngineRandom(kRandomStep) % 6;
      // Reseeded so the expected move's own draws match those of the real call.
      EngineRandom(kRandomSet, seed);
      if (c.random) {
        expected.RandomStepWithTouch();
      } else {
        // When near, the real call spends one draw on choosing the move, so the expected path
        // spends it too before stepping.
        EngineRandom(kRandomStep);
        r < 4 ? expected.StepTowardHeroWithTouch() : r == 4 ? expected.RandomStepWithTouch() : expected.StepForwardWithTouch();
      }
      EngineRandom(kRandomSet, seed);
      e.MoveTowardHero();
      EXPECT_EQ(e.preciseX, expected.preciseX) << c.heroX << " " << seed;
      EXPECT_EQ(e.preciseY, expected.preciseY) << c.heroX << " " << seed;
    }
  }
}

TEST_F(MoveRouteTest, AnEventsOwnRouteRunsAfterItsIdleInterval) {
  EventPage page = Page(0);
  page.route = Route({Step(3)}, kRepeat);
  page.route.options[MoveRoute::kMovementType] = 1;
  // The route moves the event up, and the repeat flag keeps it going.
  page.route.options[MoveRoute::kMovementFrequency] = 1;  // more than 20 idle frames
  page.route.options[MoveRoute::kMovementSpeed] = 6;
  page.route.options[MoveRoute::kOptionBits] = 2;
  AddPagedEvent(1, 5, 5, {page});
  // After 20 frames the event is still on tile 5, that is precise y 10; the 21st frame moves it up
  // to y 9.
  Updates(20);
  EXPECT_EQ(Event(1).preciseY, 10);
  Updates(1);
  EXPECT_EQ(Event(1).preciseY, 9);
}

}  // namespace
