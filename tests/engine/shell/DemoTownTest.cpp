// The demo's town played headless: its greeting runs once, the herb is
// taken once, the jump stone and the ledge, the walls and the counter, the
// pond's moving water, the dog, the slime and the
// fountain, the people's words with their codes and answers, the guard's
// round, and golden frames of three views.

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/pictures/PictureList.h"
#include "engine/services/MessageTextScan.h"
#include "engine/shell/GameScene.h"
#include "engine/shell/Player.h"
#include "engine/shell/VariableDump.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/softrender/MemImg.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/engine/shell/VillagerApproach.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/ChoiceSounds.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoVariants.h"
#include "tools/demo/Readability.h"

namespace {

using namespace demo;

constexpr int kKeyLeftShift = 42;

// The greeting stays up long enough to be read before the town's scenes
// start: every play runs this much longer.
constexpr int64_t kGreetingFrames = 120;

bool IntroDone() { return Variables.GetVariable(kIntroSeenVariable) == 1 && !RootInterpreter.IsRunning(); }

// Takes the hero to the tile of the town (the map is entered anew).
void Place(int32_t x, int32_t y, int32_t map = kTownMap) {
  SystemStateHub.transferMapId = map;
  SystemStateHub.transferX = x;
  SystemStateHub.transferY = y;
  SystemStateHub.mapChangePending = 1;
}

const MapEventState& Event(int32_t id) {
  const MapEventState* event = CurrentMap.FindEvent(id);
  if (event == nullptr) {
    ADD_FAILURE() << "no event " << id;
    std::abort();
  }
  return *event;
}

int32_t TileX(const MapCharacter& c) { return c.preciseX / 2; }
// The row of the character's feet: half a step up into a tile it cannot
// enter keeps them in the row below.
int32_t FootRow(const MapCharacter& c) { return (c.preciseY + 1) / 2; }

// Once the greeting is over, the hero is put on (x, y) and then scene(n)
// runs on the n-th frame after that, holding whatever keys it returns.
class TownScene {
 public:
  TownScene(PlayHarness& play, int32_t x, int32_t y, std::function<std::vector<int>(int64_t)> scene)
      : play_(play) {
    play.onFrame = [this, x, y, scene](int64_t) {
      if (placedAt_ < 0) {
        if (IntroDone()) {
          Place(x, y);
          placedAt_ = play_.framesRun;
        }
        return;
      }
      play_.HoldNow(scene(play_.framesRun - placedAt_));
    };
  }
  bool Started() const { return placedAt_ >= 0; }

 private:
  PlayHarness& play_;
  int64_t placedAt_ = -1;
};

class DemoTownTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteDemoGame(dir.Path()); }
  TestDirectory dir;
};

TEST_F(DemoTownTest, TheGreetingRunsOnceWhenANewGameEntersTheTown) {
  PlayHarness play(dir.Path());
  play.Hold(1, {kKeyRight});  // the hero is held while it runs
  bool shown = false;
  bool sounded = false;
  std::string text;
  int64_t over = -1;
  int32_t heroXWhenOver = -1;
  bool again = false;
  int32_t pageAfterReturn = 0;
  play.onFrame = [&](int64_t frame) {
    if (frame <= 6) sounded = sounded || IsSoundPlaying(GameSounds.HandleOf(SoundManager::kSoundEffect, kDecideSoundEntry)) == 1;
    if (frame == 2) {
      shown = SystemStateHub.windowOpen;
      text = SystemStateHub.lastMessageText;
    }
    if (over < 0 && frame > 2 && IntroDone()) {
      over = frame;
      heroXWhenOver = TileX(PlayerHero);
      play.HoldNow({});
      // Out to the small room and back into the town.
      Place(kSmallRoomEntranceX, kSmallRoomEntranceY, kSmallRoomMap);
    }
    if (over >= 0 && frame == over + 10) Place(kStartX, kStartY);
    if (over >= 0 && frame > over + 12) {
      const bool greeting = SystemStateHub.lastMessageText.find("ようこそ") != std::string::npos;
      again = again || Event(kIntroId).startRequested != 0 || (SystemStateHub.windowOpen && greeting);
      pageAfterReturn = Event(kIntroId).pageIndex;
    }
  };
  play.Play(kGreetingFrames + 300);
  EXPECT_TRUE(play.errorScreens.empty()) << play.errorScreens[0][0];
  EXPECT_EQ(play.messageBoxes.size(), 1u) << "the first start's, and no file the town names is missing";
  EXPECT_TRUE(shown);
  EXPECT_NE(text.find("ようこそ"), std::string::npos);
  ASSERT_GT(over, 2) << "it closes by itself";
  EXPECT_LT(over, kGreetingFrames + 150);
  EXPECT_EQ(heroXWhenOver, kStartX) << "the hero waits for it";
  EXPECT_TRUE(sounded) << "the decide sound";
  EXPECT_FALSE(again) << "not again on coming back";
  EXPECT_EQ(pageAfterReturn, -1);
}

TEST_F(DemoTownTest, TheHerbIsTakenOnceAndErasedForGood) {
  PlayHarness play(dir.Path());
  bool messageShown = false;
  bool glowing = false;
  bool fading = false;
  int32_t herbsAfter = -1;
  bool erasedAfter = false;
  int32_t pageOnReturn = 0;
  std::string graphicOnReturn = "?";
  int32_t herbsAtTheEnd = -1;
  bool windowOnReturn = false;
  int64_t back = -1;
  TownScene scene(play, kHerbX - 2, kHerbY, [&](int64_t n) -> std::vector<int> {
    if (n < 60) {
      if (SystemStateHub.windowOpen && !messageShown) {
        messageShown = true;
        glowing = PlayerHero.effectTimer > 0;
        fading = Event(kHerbId).eraseTotal > 0;
      }
      return messageShown ? (n % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{})
                          : std::vector<int>{kKeyRight};
    }
    if (n == 100 + kReadingPauseFrames) {
      herbsAfter = Variables.GetVariable(kHerbsVariable);
      erasedAfter = Event(kHerbId).erased != 0;
      Place(kFieldEntranceX, kFieldEntranceY, kFieldMap);
    }
    if (n == 110 + kReadingPauseFrames) {
      // A new visit of the town.
      Place(kHerbX - 2, kHerbY);
      back = n;
    }
    if (back >= 0 && n == back + 2) {
      pageOnReturn = Event(kHerbId).pageIndex;
      graphicOnReturn = Event(kHerbId).graphicFile;
    }
    if (back >= 0 && n > back + 2) {
      windowOnReturn = windowOnReturn || SystemStateHub.windowOpen;
      herbsAtTheEnd = Variables.GetVariable(kHerbsVariable);
      return {kKeyRight};  // over the place where it lay
    }
    return {};
  });
  play.Play(kGreetingFrames + kReadingPauseFrames + 400);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_TRUE(scene.Started());
  EXPECT_TRUE(messageShown);
  EXPECT_TRUE(glowing) << "the hero's effect";
  EXPECT_TRUE(fading);
  EXPECT_EQ(herbsAfter, 1);
  EXPECT_TRUE(erasedAfter);
  EXPECT_EQ(pageOnReturn, 1) << "the page of a herb already taken";
  EXPECT_EQ(graphicOnReturn, "");
  EXPECT_FALSE(windowOnReturn);
  EXPECT_EQ(herbsAtTheEnd, 1);
}

TEST_F(DemoTownTest, TheJumpStoneThrowsTheHeroTwoTilesDownOverTheLedge) {
  PlayHarness play(dir.Path());
  bool jumped = false;
  int32_t landedX = -1;
  int32_t landedY = -1;
  TownScene scene(play, kJumpStoneX, kJumpStoneY - 1, [&](int64_t n) -> std::vector<int> {
    jumped = jumped || PlayerHero.IsJumping();
    if (n == 90) {
      landedX = PlayerHero.preciseX;
      landedY = PlayerHero.preciseY;
    }
    const bool onTheStone = HeroStandsOn(kJumpStoneX, kJumpStoneY);
    return jumped || onTheStone ? std::vector<int>{} : std::vector<int>{kKeyDown};
  });
  play.Play(kGreetingFrames + 250);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_TRUE(jumped);
  EXPECT_EQ(landedX, 2 * kJumpStoneX);
  EXPECT_EQ(landedY, 2 * (kJumpStoneY + 2));
}

TEST_F(DemoTownTest, TheLedgeStopsTheHeroGoingDownOffItOrUpOntoIt) {
  const struct {
    const char* what;
    int32_t fromY;
    int key;
    int32_t toY;
  } cases[] = {
      {"onto it from the terrace", kLedgeRow - 1, kKeyDown, kLedgeRow},
      {"down off it", kLedgeRow, kKeyDown, kLedgeRow},
      {"up onto it from below", kLedgeRow + 1, kKeyUp, kLedgeRow + 1},
      {"along it", kLedgeRow, kKeyLeft, kLedgeRow},
  };
  for (const auto& c : cases) {
    PlayHarness play(dir.Path());
    int32_t y = -1;
    TownScene scene(play, kLedgeLeft + 2, c.fromY, [&](int64_t n) -> std::vector<int> {
      if (n == 60) y = FootRow(PlayerHero);
      return n < 40 ? std::vector<int>{c.key} : std::vector<int>{};
    });
    play.Play(kGreetingFrames + 200);
    EXPECT_EQ(y, c.toY) << c.what;
  }
}

TEST_F(DemoTownTest, TheWallsAndTheCounterStopTheHero) {
  const struct {
    const char* what;
    int32_t x, y;
    int key;
  } cases[] = {
      {"the town's north wall", 10, 1, kKeyUp},
      {"the town's west wall", 1, 10, kKeyLeft},
      {"the shop's east wall, from outside", 12, 5, kKeyLeft},
      {"the counter, from the shop's floor", 4, kCounterY + 1, kKeyUp},
      {"the counter, from behind it", 4, kCounterY - 1, kKeyDown},
  };
  for (const auto& c : cases) {
    PlayHarness play(dir.Path());
    int32_t x = -1;
    int32_t y = -1;
    TownScene scene(play, c.x, c.y, [&](int64_t n) -> std::vector<int> {
      if (n == 60) {
        x = TileX(PlayerHero);
        y = FootRow(PlayerHero);
      }
      return n < 40 ? std::vector<int>{c.key} : std::vector<int>{};
    });
    play.Play(kGreetingFrames + 200);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
  }
}

// The pond's water, an autotile of three pictures, moves on to the next
// every twenty frames and comes round again.
TEST_F(DemoTownTest, ThePondsWaterMoves) {
  PlayHarness play(dir.Path());
  std::vector<uint64_t> pond;
  TownScene scene(play, kHerbX - 1, kHerbY, [&](int64_t n) -> std::vector<int> {
    // The hero stands still: on the screen the pond lies at the lower right.
    if (n >= 30 && n <= 90 && n % 20 == 10) {
      const MemImg& back = SettledBackImage();
      const int bytes = MemImgBytesPerPixel(back.store);
      uint64_t hash = 1469598103934665603ull;
      for (int y = 400; y < 470; ++y) {
        const uint8_t* row = back.pixels + static_cast<size_t>(y) * back.store->pitch;
        for (int i = 352 * bytes; i < 600 * bytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
      }
      pond.push_back(hash);
    }
    return {};
  });
  play.Play(kGreetingFrames + 250);
  ASSERT_EQ(pond.size(), 4u);
  EXPECT_NE(pond[0], pond[1]);
  EXPECT_NE(pond[1], pond[2]);
  EXPECT_NE(pond[0], pond[2]);
  EXPECT_EQ(pond[3], pond[0]);
}

TEST_F(DemoTownTest, TheDogRunsTowardTheHeroInsideItsYard) {
  PlayHarness play(dir.Path());
  int32_t before = -1;
  int32_t after = -1;
  bool stayedIn = true;
  const int32_t heroX = kYardLeft + 1;
  const auto distance = [&] {
    const MapEventState& dog = Event(kDogId);
    return std::abs(dog.preciseX - 2 * heroX) + std::abs(dog.preciseY - 2 * kRoadRow);
  };
  TownScene scene(play, heroX, kRoadRow, [&](int64_t n) -> std::vector<int> {
    if (n == 2) before = distance();
    if (n > 2) {
      const MapEventState& dog = Event(kDogId);
      stayedIn = stayedIn && dog.preciseX >= 2 * kYardLeft && dog.preciseX <= 2 * kYardRight &&
                 dog.preciseY >= 2 * kYardTop && dog.preciseY <= 2 * kYardBottom;
    }
    if (n == 400) after = distance();
    return {};
  });
  play.Play(kGreetingFrames + 550);
  ASSERT_GT(before, 0);
  EXPECT_LT(after, before - 4) << "at least two tiles nearer";
  EXPECT_TRUE(stayedIn);
}

// Spoken to across its yard's front, the dog asks for a name; its first
// answer opens a text-entry field, the name typed there (and drawn there
// as it is typed) is the one the dog goes by from then on.
TEST_F(DemoTownTest, TheDogIsNamedInATextEntryFieldAndAnswersByItsName) {
  StartDemoPlayAlike();
  PlayHarness play(dir.Path());
  const std::string name = "ポチ";
  int64_t fieldOpened = -1;
  std::string asked;
  std::string named;
  std::string answered;
  play.onFrame = [&](int64_t frame) {
    if (fieldOpened < 0 && SystemStateHub.textEntryActive) {
      fieldOpened = frame;
      asked = SystemStateHub.lastMessageText;
    }
    if (frame == fieldOpened + 10) play.TypeNow(name);
    if (frame == fieldOpened + 20) play.TypeNow("\r");
    const std::string& shown = SystemStateHub.lastMessageText;
    if (named.empty() && shown.find("になった") != std::string::npos) named = shown;
    if (!named.empty() && shown.find("：") != std::string::npos) answered = shown;
    play.HoldNow(answered.empty() ? DogNamingKeys(frame) : std::vector<int>{});
  };
  play.Play(1500);
  EXPECT_TRUE(play.errorScreens.empty());
  ASSERT_GE(fieldOpened, 0) << "the dog asks, and the first answer opens the field";
  EXPECT_NE(asked.find("名前をつけてあげますか"), std::string::npos);
  EXPECT_EQ(named, "この犬は" + name + "になった！");
  EXPECT_EQ(answered.find(name + "："), 0u) << "the dog goes by its name";
  EXPECT_EQ(Variables.GetStringVariable(kDogNameText), name);
  // The field draws what is typed into it.
  const auto shownAt = [&](int64_t frame) {
    const auto at = std::find(play.hashFrames.begin(), play.hashFrames.end(), frame);
    return at == play.hashFrames.end() ? 0 : play.frameHashes[static_cast<size_t>(at - play.hashFrames.begin())];
  };
  EXPECT_NE(shownAt(fieldOpened + 5), shownAt(fieldOpened + 15));
}

TEST_F(DemoTownTest, TheSlimeWandersAboutItsPen) {
  PlayHarness play(dir.Path());
  std::vector<std::pair<int32_t, int32_t>> places;
  TownScene scene(play, kStartX, kStartY, [&](int64_t n) -> std::vector<int> {
    if (n % 20 == 0) places.emplace_back(Event(kSlimeId).preciseX, Event(kSlimeId).preciseY);
    return {};
  });
  play.Play(kGreetingFrames + 600);
  ASSERT_GT(places.size(), 10u);
  int moves = 0;
  for (size_t i = 1; i < places.size(); ++i) moves += places[i] != places[i - 1];
  EXPECT_GE(moves, 3);
  for (const auto& [x, y] : places) {
    EXPECT_GE(x, 2 * kPenLeft);
    EXPECT_LE(x, 2 * kPenRight);
    // Half a step up against the front keeps its feet in the pen.
    EXPECT_GE((y + 1) / 2, kPenTop);
    EXPECT_LE(y, 2 * kPenBottom);
  }
}

TEST_F(DemoTownTest, TheFountainRunsItsOwnCommandsWhileTheHeroWalks) {
  PlayHarness play(dir.Path());
  int32_t countBefore = -1;
  int32_t countAfter = -1;
  std::vector<int32_t> facings;
  int32_t heroXAfter = -1;
  TownScene scene(play, kFountainX - 6, kRoadRow, [&](int64_t n) -> std::vector<int> {
    if (n == 1) countBefore = Variables.GetVariable(kFountainVariable);
    if (n % 30 == 15) facings.push_back(Event(kFountainId).direction);
    if (n == 181) {
      countAfter = Variables.GetVariable(kFountainVariable);
      heroXAfter = TileX(PlayerHero);
    }
    return n < 60 ? std::vector<int>{kKeyRight} : std::vector<int>{};
  });
  play.Play(kGreetingFrames + 350);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_GE(countAfter - countBefore, 5);
  EXPECT_GT(heroXAfter, kFountainX - 6) << "the hero walked meanwhile";
  ASSERT_GE(facings.size(), 4u);
  EXPECT_NE(facings[0], facings[1]);
  EXPECT_NE(facings[1], facings[2]);
}

// The control codes an expanded message holds.
std::set<int> CodesOf(const std::string& text) {
  std::set<int> codes;
  for (size_t i = 0; i < text.size(); i += MessageUnitLength(text.data() + i, text.size() - i)) {
    if (text[i] == kControlByte && i + 1 < text.size()) codes.insert(static_cast<uint8_t>(text[i + 1]));
  }
  return codes;
}

TEST_F(DemoTownTest, TheShopkeeperSpeaksWithEveryCodeAndAnswersAcrossTheCounter) {
  const struct {
    const char* what;
    std::vector<int> keys;
    int32_t answer;
  } cases[] = {
      {"the first row", {kKeyEnter}, 2},
      {"the second row", {kKeyDown}, 3},
      {"cancel", {kKeyEscape}, 4},
      {"the first extra key", {kKeyLeftShift}, 100},
  };
  // Every code the layout reads: 1 to 25 but 8 and 13, which none writes.
  std::set<int> everyCode;
  for (int code = 1; code <= 25; ++code) {
    if (code != 8 && code != 13) everyCode.insert(code);
  }
  for (const auto& c : cases) {
    PlayHarness play(dir.Path());
    bool spoke = false;
    std::string words;
    int32_t answer = -1;
    int64_t asked = -1;
    TownScene scene(play, kShopkeeperX, kCounterY + 1, [&](int64_t n) -> std::vector<int> {
      if (n < 4) return {kKeyUp};
      const std::vector<int> tapEnter = n % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{};
      if (!spoke) {
        spoke = SystemStateHub.windowOpen;
        words = SystemStateHub.lastMessageText;
        return tapEnter;
      }
      // Enter takes his words past their key wait; once they are all out
      // the choices show, and then the answer's keys.
      if (asked < 0) {
        if (!SystemStateHub.messageShown) return tapEnter;
        asked = n;
      }
      answer = Variables.GetVariable(kShopAnswerVariable);
      const int64_t since = n - asked;
      if (since == 30 || since == 31) return c.keys;
      if (c.keys[0] == kKeyDown && (since == 40 || since == 41)) return {kKeyEnter};
      return {};
    });
    play.Play(kGreetingFrames + 400);
    EXPECT_TRUE(play.errorScreens.empty()) << c.what;
    // Only the first start in the folder shows a box.
    EXPECT_EQ(play.messageBoxes.size(), &c == cases ? 1u : 0u)
        << c.what << ": the icon and the inline picture are there";
    EXPECT_TRUE(spoke) << c.what << ": across the counter";
    EXPECT_EQ(CodesOf(words), everyCode) << c.what;
    EXPECT_GT(asked, 0) << c.what << ": past the key wait";
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST_F(DemoTownTest, TheEldersWordsWithCodesAndReferencesShowWithoutAnError) {
  PlayHarness play(dir.Path());
  // Each page as it opens, and system variable 0 as each opens.
  std::vector<std::string> pages;
  std::vector<int32_t> numberLines;
  bool closed = false;
  TownScene scene(play, kElderX, kElderY - 1, [&](int64_t n) -> std::vector<int> {
    if (n < 3) return {kKeyDown};
    if (closed) return {};
    if (SystemStateHub.windowOpen && (pages.empty() || pages.back() != SystemStateHub.lastMessageText)) {
      pages.push_back(SystemStateHub.lastMessageText);
      numberLines.push_back(Variables.GetVariable(9000000));
    }
    if (pages.empty()) return n % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{};
    closed = !SystemStateHub.windowOpen && !RootInterpreter.IsRunning();
    return n % 8 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{};
  });
  play.Play(kGreetingFrames + 600);
  EXPECT_TRUE(play.errorScreens.empty()) << play.errorScreens[0][0];
  EXPECT_EQ(play.messageBoxes.size(), 1u) << "the icon and the inline picture are there";
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("むかしむかし"), std::string::npos);
  EXPECT_NE(pages[0].find(std::to_string(kStartX) + "番の道"), std::string::npos) << "a cell of the system database";
  EXPECT_TRUE(closed) << "past the key waits";

  // The second page: what each reference gives.
  const std::string& ledger = pages[1];
  const struct {
    const char* what;
    std::string expected;
  } references[] = {
      {"a text cell of the user database", "Ｍｏｖａｎ"},
      {"a number cell of the user database", "の村には" + std::to_string(kVillagePeople) + "人が"},
      {"a cell of the variable database", "話すのは1度目"},
      {"entry 0 of each spare set", "10、20、30、40、50、60、70、80、90俵"},
  };
  for (const auto& r : references) EXPECT_NE(ledger.find(r.expected), std::string::npos) << r.what;
  EXPECT_EQ(ledger.find("Ｍｏｖａｎ"), 3u) << "the leading number line is taken off: the colour's code comes first";
  EXPECT_EQ(numberLines[0], 0);
  EXPECT_EQ(numberLines[1], kElderId) << "the leading line's number";
  EXPECT_EQ(Variables.GetVariable(kElderTalksCell), 1);
}

TEST_F(DemoTownTest, TheGuardWalksHisRoundAndTheTalkWaitsForIt) {
  PlayHarness play(dir.Path());
  int32_t farthest = -1;
  bool waitedWhileWalking = false;
  int64_t spoke = -1;
  int32_t endX = -1;
  int32_t endDirection = 0;
  bool endedAfter = false;
  TownScene scene(play, kGuardX, kGuardY - 1, [&](int64_t n) -> std::vector<int> {
    if (n < 3) return {kKeyDown};
    const MapEventState& guard = Event(kGuardId);
    farthest = std::max(farthest, guard.preciseX);
    if (guard.preciseX != 2 * kGuardX) waitedWhileWalking = waitedWhileWalking || RootInterpreter.IsRunning();
    if (spoke < 0) {
      if (SystemStateHub.windowOpen) spoke = n;
      return n % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{};
    }
    if (n == spoke + kReadingPauseFrames + 150) {
      endX = guard.preciseX;
      endDirection = guard.direction;
      endedAfter = !RootInterpreter.IsRunning();
    }
    return {};
  });
  play.Play(kGreetingFrames + kReadingPauseFrames + 300);
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_GE(spoke, 0);
  EXPECT_EQ(farthest, 2 * (kGuardX + 3)) << "three tiles along his round";
  EXPECT_TRUE(waitedWhileWalking);
  EXPECT_EQ(endX, 2 * kGuardX) << "and back";
  EXPECT_EQ(endDirection, 2);
  EXPECT_TRUE(endedAfter);
}

// Three views of the town, each a while after the hero is put there:
// behind the orchard's crowns with the sky through the broken edge and the
// dog's yard; on the terrace by the herb, the jump stone, the ledge, the
// pond and the fountain; in the tall grass by the slime's pen and the sign.
// A dark band lies behind the text of every message while it is open (the
// message window draws only its text), and goes with it.
TEST_F(DemoTownTest, AMessageHasABandBehindItWhileItIsOpen) {
  PlayHarness play(dir.Path());
  const auto bandShown = [] {
    for (const Picture& picture : GamePictures.pictures) {
      if (picture.number == kMessageBackdropPicture && !picture.erased) return true;
    }
    return false;
  };
  int64_t opened = -1;
  bool bandWhileOpen = true;
  bool bandAfter = true;
  play.onFrame = [&](int64_t frame) {
    if (opened < 0 && SystemStateHub.windowOpen) opened = frame;
    // The common event follows the window within a frame.
    if (opened >= 0 && frame > opened + 1 && SystemStateHub.windowOpen) bandWhileOpen = bandWhileOpen && bandShown();
    if (IntroDone() && frame > opened + 2) bandAfter = bandShown();
  };
  play.Play(kGreetingFrames + 80);
  ASSERT_GE(opened, 0);
  EXPECT_TRUE(bandWhileOpen) << "behind the greeting";
  EXPECT_FALSE(bandAfter) << "gone once it closed";
}

// The back screen's pixel as 0xRRGGBB.
uint32_t BackScreenPixel(int x, int y) {
  const MemImg& back = SettledBackImage();
  const int bytes = MemImgBytesPerPixel(back.store);
  const uint8_t* at = back.pixels + static_cast<size_t>(y) * back.store->pitch + static_cast<size_t>(x) * bytes;
  if (bytes == 4) return static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[1]) << 8 | at[0];
  const uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8;
  return (v >> 11 & 0x1F) * 255 / 31 << 16 | (v >> 5 & 0x3F) * 255 / 63 << 8 | (v & 0x1F) * 255 / 31;
}

// The band's colour over whatever lies beneath it: each channel at least
// the band's share of it, and at most that and all of what is beneath.
bool BandColoured(uint32_t rgb) {
  for (const int shift : {16, 8, 0}) {
    const int band = static_cast<int>(kMessageBandColour >> shift & 0xFF) * kMessageBandOpacity / 255;
    const int channel = static_cast<int>(rgb >> shift & 0xFF);
    if (channel < band - 1 || channel > band + (255 - kMessageBandOpacity) + 1) return false;
  }
  return true;
}

// In every variant the villager's message lies on the band: on the
// software path, the pixels beside its first line (left of it and right of
// its end) and under it (between it and the second line) are the band's
// colour. The small variant shows game pixels at twice the size.
TEST_F(DemoTownTest, TheVillagersMessageIsDrawnOverTheBandInEveryVariant) {
  for (const DemoVariant variant : {DemoVariant::kMain, DemoVariant::kSmall}) {
    SCOPED_TRACE(DemoVariantName(variant));
    const std::string folder = dir.Path() + "/" + DemoVariantName(variant);
    WriteGameInVariant(folder, InVariant(DemoGame(), variant), variant);
    StartDemoPlayAlike();
    PlayHarness play(folder);
    VillagerApproach approach;
    std::vector<std::pair<int, int>> beside, under;
    std::vector<std::string> notBand;
    play.onFrame = [&](int64_t frame) {
      // Its three lines are all shown by then.
      if (!approach.Step(play, frame) || frame != approach.opened + 120) return;
      const TextBlock& text = RunningGameScene()->messageWindow.text;
      ASSERT_GE(text.lineTops.size(), 3u);
      ASSERT_GE(text.linePixelWidths.size(), 1u);
      const int scale = variant == DemoVariant::kSmall ? 2 : 1;
      const int top = text.originY + text.lineTops[0] * scale;
      const int bottom = top + text.lineHeights[0] * scale;
      const int nextTop = text.originY + text.lineTops[1] * scale;
      ASSERT_LT(bottom, nextTop) << "no room between the lines";
      const int middle = (top + bottom) / 2;
      for (int x = text.originX - 4; x < text.originX; ++x) beside.emplace_back(x, middle);
      for (int x = text.originX + text.linePixelWidths[0] + 4; x < 600; x += 3) beside.emplace_back(x, middle);
      for (int x = text.originX; x < text.originX + text.linePixelWidths[0]; x += 3) {
        under.emplace_back(x, (bottom + nextTop) / 2);
      }
      for (const auto& places : {beside, under}) {
        for (const auto& [x, y] : places) {
          if (!BandColoured(BackScreenPixel(x, y))) {
            char at[64];
            std::snprintf(at, sizeof at, "(%d, %d) %06x", x, y, BackScreenPixel(x, y));
            notBand.push_back(at);
          }
        }
      }
    };
    play.Play(600);
    EXPECT_TRUE(play.errorScreens.empty());
    ASSERT_GE(approach.opened, 0) << "he never spoke";
    EXPECT_GT(beside.size(), 100u);
    EXPECT_GT(under.size(), 50u);
    EXPECT_TRUE(notBand.empty()) << notBand.size() << " pixels not the band's, the first " << notBand.front();
  }
}

// Test play's variable dump (F9) lists the demo's variables by name.
TEST_F(DemoTownTest, TheVariableDumpNamesTheDemosVariables) {
  PlayHarness play(dir.Path());
  play.Play(2);
  std::string dump;
  for (const DebugText& line : VariableDumpTexts()) dump += line.text + "\n";
  for (const char* line : {"■V0-21:    0(薬草の数)", "■V0-20:    0(はじまりを見た)", "■V0-53:    0(いまの部屋)"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  }
}

TEST_F(DemoTownTest, TheTownsViewsAreDrawnAsTheirGoldenFrames) {
  const struct {
    const char* name;
    int32_t x, y;
  } views[] = {{"town-orchard", 25, kOrchardCrownRow}, {"town-terrace", kHerbX - 1, kHerbY}, {"town-grass", 13, 22}};
  constexpr int64_t kEach = 40;
  StartDemoPlayAlike();
  PlayHarness play(dir.Path());
  std::vector<std::string> failures;
  int64_t greeted = -1;
  play.onFrame = [&](int64_t frame) {
    if (greeted < 0) {
      if (IntroDone()) greeted = frame;
      return;
    }
    const int64_t n = frame - greeted;
    const size_t view = static_cast<size_t>(n / kEach);
    if (view >= std::size(views)) return;
    if (n % kEach == 1) Place(views[view].x, views[view].y);
    if (n % kEach == kEach - 1) {
      const std::string failure = CheckGoldenFrame(MOVAN_DEMO_GOLDEN_DIR, views[view].name);
      if (!failure.empty()) failures.push_back(failure);
    }
  };
  play.Play(kGreetingFrames + 60 + 3 * kEach + 10);
  EXPECT_TRUE(play.errorScreens.empty());
  for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace
