// The demo's gallery played headless from its entrance: every kind of
// picture on each of the four layers, the screen's tone, flash and
// transition, the map held still, the curator's spoken welcome, the
// message, and the golden frames of the show.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/pictures/PictureList.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/Readability.h"

namespace {

// The demo, started at the gallery's entrance.
GameFolderContent DemoInTheGallery() {
  GameFolderContent game = demo::DemoGame();
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 0, demo::kGalleryMap);
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 1, demo::kGalleryEntranceX);
  game.systemDatabase.SetInt(SystemTypes::kStartPosition, 0, 2, demo::kGalleryEntranceY);
  return game;
}

// The kinds of picture the show puts on every layer, one to a picture as
// the live list tells them: a picture waiting for its delayed show is
// delayed whatever it will show.
enum class Kind { kImage, kSplitStrip, kRotated, kNinePieceWithText, kText, kDelayed, kFollowingTheMap };
using KindOnLayer = std::pair<Kind, int32_t>;

void PrintTo(Kind kind, std::ostream* out) {
  static const char* const kNames[] = {"image", "split strip", "rotated", "nine-piece with text", "text", "delayed",
                                       "following the map"};
  *out << kNames[static_cast<int>(kind)];
}

bool Inside(const Picture& text, const Picture& frame) {
  const int32_t x = text.CurrentX(), y = text.CurrentY();
  return x >= frame.CurrentX() && x < frame.CurrentX() + frame.divX && y >= frame.CurrentY() &&
         y < frame.CurrentY() + frame.divY;
}

Kind KindOf(const Picture& p) {
  if (!p.queue.empty()) return Kind::kDelayed;
  if (p.followsMap) return Kind::kFollowingTheMap;
  if (p.isText) return Kind::kText;
  if (p.isNinePiece) {
    // Its text is a later picture of its layer, standing inside it.
    for (const Picture& q : GamePictures.pictures) {
      if (q.number > p.number && PictureLayer(q.number) == PictureLayer(p.number) && q.isText && Inside(q, p)) {
        return Kind::kNinePieceWithText;
      }
    }
    return Kind::kImage;
  }
  if (p.angle % 3600 != 0) return Kind::kRotated;
  if (p.divX * p.divY > 1) return Kind::kSplitStrip;
  return Kind::kImage;
}

struct Seen {
  std::vector<int32_t> numbers;
  std::set<int32_t> layers;
  std::set<KindOnLayer> kinds;
  int32_t waiting = 0;  // pictures with a delayed operation queued
  bool windowOpen = false;
  int16_t tone[3] = {0, 0, 0};
  int16_t flashCounter = -1;
  bool transitionActive = false;
  uint8_t mapDrawing = 1;
  bool running = false;
};

Seen Look() {
  Seen s;
  for (const Picture& p : GamePictures.pictures) {
    s.numbers.push_back(p.number);
    s.layers.insert(PictureLayer(p.number));
    if (!p.erased) s.kinds.insert({KindOf(p), PictureLayer(p.number)});
    if (!p.queue.empty()) ++s.waiting;
  }
  s.windowOpen = SystemStateHub.windowOpen != 0;
  std::copy_n(RootRunner.currentTone, 3, s.tone);
  s.flashCounter = RootRunner.flashCounter;
  s.transitionActive = SystemStateHub.transitionActive != 0;
  s.mapDrawing = RootRunner.mapDrawing;
  s.running = RootInterpreter.IsRunning();
  return s;
}

// Up to face the curator, who stands in the way; decide starts the show at
// frame kStart.
constexpr int64_t kStart = 6;
void StartTheShow(PlayHarness& play) {
  play.Hold(1, {kKeyUp});
  play.Hold(3, {});
  play.Hold(5, {kKeyEnter});
  play.Hold(7, {});
}

// The table of the show, as it comes up (its delayed pictures waiting):
// each kind of picture on each layer.
TEST(DemoGalleryTest, ItsTableHoldsEveryPictureKindOnEveryLayer) {
  TestDirectory dir;
  WriteGameFolder(dir.Path(), DemoInTheGallery());
  PlayHarness play(dir.Path());
  StartTheShow(play);
  constexpr int64_t kQueued = kStart + 8;
  Seen seen;
  play.onFrame = [&](int64_t frame) {
    if (frame == kQueued) seen = Look();
  };
  play.Play(kQueued + 1);
  std::set<KindOnLayer> everyKindOnEveryLayer;
  for (const Kind kind : {Kind::kImage, Kind::kSplitStrip, Kind::kRotated, Kind::kNinePieceWithText, Kind::kText,
                          Kind::kDelayed, Kind::kFollowingTheMap}) {
    for (const int32_t layer : {-2, -1, 0, 1}) everyKindOnEveryLayer.insert({kind, layer});
  }
  EXPECT_EQ(seen.kinds, everyKindOnEveryLayer);
  EXPECT_EQ(seen.waiting, 4) << "a delayed picture a row";
}

// The player in the folder of movan-player, where the project's speech
// library lies.
struct BesideTheSpeechLibrary {
  BesideTheSpeechLibrary() { SetExecutableFolder(MOVAN_PLAYER_FOLDER); }
  ~BesideTheSpeechLibrary() { SetExecutableFolder(nullptr); }
};

// The spare sound-effect entry that holds a spoken text's sound, or -1.
int32_t SpokenEntry() {
  for (size_t entry = 0; entry < GameSounds.speechMarks.size(); ++entry) {
    const int32_t e = static_cast<int32_t>(entry);
    if (GameSounds.speechMarks[entry] == 1 && GameSounds.HandleOf(2, e) > 0) return e;
  }
  return -1;
}

TEST(DemoGalleryTest, TheShowGoesThroughEveryPictureKindAndScreenEffectAndEnds) {
  TestDirectory dir;
  WriteGameFolder(dir.Path(), DemoInTheGallery());
  const BesideTheSpeechLibrary speech;
  PlayHarness play(dir.Path());
  StartTheShow(play);
  // Frames of the show's parts: all pictures shown (the delayed ones too),
  // turning with their effects, the warm tone, the flash, the transition,
  // the map held still, the message, after the end.
  const int64_t kShown = kStart + 48, kEffects = kStart + 75, kToned = kStart + 148, kFlash = kStart + 182,
                kTransition = kStart + 222, kHeld = kStart + 270, kMessage = kStart + 400, kEnd = kStart + 470 + demo::kReadingPauseFrames;
  std::map<int64_t, Seen> seen;
  std::vector<std::string> goldenFailures;
  int32_t spokenEntry = -1;
  play.onFrame = [&](int64_t frame) {
    if (spokenEntry < 0) spokenEntry = SpokenEntry();
    for (const int64_t at : {kStart - 2, kShown, kEffects, kToned, kFlash, kTransition, kHeld, kMessage, kEnd}) {
      if (frame != at) continue;
      seen[at] = Look();
      if (at < kStart) continue;
      const std::string failure = CheckGoldenFrame(MOVAN_DEMO_GOLDEN_DIR, "gallery-" + std::to_string(at));
      if (!failure.empty()) goldenFailures.push_back(failure);
    }
  };
  play.Play(kEnd + 1);
  EXPECT_EQ(play.exit.code, 0);
  for (const std::string& failure : goldenFailures) ADD_FAILURE() << failure;

  // Every row of the table, the clock and the caption; the delayed
  // pictures have come out.
  std::vector<int32_t> shown;
  for (const int32_t base : demo::kRowBases) {
    for (int32_t k = 1; k <= demo::kRowPictures; ++k) shown.push_back(base + k);
  }
  shown.push_back(demo::kClockPicture);
  shown.push_back(demo::kTopPicture);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(seen[kShown].numbers, shown);
  EXPECT_EQ(seen[kShown].layers, (std::set<int32_t>{-2, -1, 0, 1}));
  EXPECT_EQ(seen[kShown].waiting, 0);
  EXPECT_NE(seen[kToned].tone[0], 0) << "warm";
  EXPECT_LT(seen[kToned].tone[2], 0);
  EXPECT_GT(seen[kFlash].flashCounter, 0);
  EXPECT_TRUE(seen[kTransition].transitionActive);
  EXPECT_EQ(seen[kHeld].mapDrawing, 0);
  // The curator's welcome was spoken, and the show goes on to its end.
  EXPECT_TRUE(play.errorScreens.empty());
  EXPECT_GE(spokenEntry, 0) << "a spoken sound effect";
  EXPECT_TRUE(seen[kMessage].windowOpen);
  EXPECT_EQ(seen[kMessage].numbers, shown) << "the message closes by itself before the pictures fade";
  EXPECT_FALSE(seen[kEnd].windowOpen);
  EXPECT_EQ(seen[kEnd].numbers, std::vector<int32_t>{demo::kClockPicture}) << "the pictures faded; the clock stays";
  EXPECT_EQ(seen[kEnd].mapDrawing, 1);
  EXPECT_FALSE(seen[kEnd].running) << "the hero may walk again";
  EXPECT_FALSE(seen[kStart - 2].running) << "nothing before the curator is spoken to";
}

// The clock in the corner is kept by a common event: its text follows the
// frames; back in the town it is gone.
TEST(DemoGalleryTest, ItsClockPictureChangesWithTheFramesAndStaysInTheGallery) {
  TestDirectory dir;
  WriteGameFolder(dir.Path(), DemoInTheGallery());
  PlayHarness play(dir.Path());
  std::vector<std::string> texts;
  bool clockInTown = true;
  int32_t lastMap = -1;
  play.onFrame = [&](int64_t frame) {
    const Picture* clock = nullptr;
    for (const Picture& p : GamePictures.pictures) {
      if (p.number == demo::kClockPicture && !p.erased) clock = &p;
    }
    // From frame 40, down onto the door back to the town, and no further.
    if (frame >= 40) play.HoldNow(CurrentMap.mapId == demo::kGalleryMap ? std::vector<int>{kKeyDown} : std::vector<int>{});
    if (frame == 10 || frame == 11 || frame == 30) texts.push_back(clock ? clock->text.sourceText : "");
    if (frame == 119) {
      lastMap = CurrentMap.mapId;
      clockInTown = clock != nullptr;
    }
  };
  play.Play(120);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_FALSE(texts[0].empty());
  EXPECT_NE(texts[0], texts[1]);
  EXPECT_NE(texts[1], texts[2]);
  EXPECT_FALSE(clockInTown);
  EXPECT_EQ(lastMap, demo::kTownMap);
}

}  // namespace
