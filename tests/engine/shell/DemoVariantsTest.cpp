// The demo game's variants played headless: each starts and walks from the
// start to the field in its own settings and cuts the town's sheets of every
// layout into cells of its tile size, and the archive variant shows the
// frames of the folder it was packed from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/shell/GameScene.h"
#include "engine/presentation/text/TextResources.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoVariants.h"
#include "tools/demo/Town.h"

namespace {

using demo::DemoVariant;

constexpr int64_t kFrames = 700;

// From the start through the town's door to the field.
void ToTheField(DemoJourney &journey) {
  using namespace demo;
  // The legs run in order, and only the one named "the field" is read by Walk's checkpoint handler
  // and by the result copied after play.
  journey.WaitUntil("start", 2).CloseWindows("settled").Through("the field", kFieldDoorX, kFieldDoorY, kFieldMap);
}

// Defaults mark values never filled: if the walk never reaches the field, fieldX and fieldY stay
// -1, so the field-position expectations fail instead of passing by chance.
struct WalkResult {
  std::vector<uint64_t> frameHashes;
  std::string gaveUp;
  int64_t endFrame = -1;
  int32_t tileSize = 0;
  uint8_t eightDirSheet = 0;
  int32_t stepSize = 0;
  int16_t heroExtraImage = -1;
  int32_t fieldX = -1;
  int32_t fieldY = -1;
  size_t icons = 0;
  size_t errorScreens = 0;
  int exitCode = -1;
};

// The checkpoint handler is set before Play, so it is in place before any frame runs; everything
// else is copied from the harness and journey once all kFrames frames are played.
WalkResult Walk(const std::string &folder) {
  StartDemoPlayAlike();
  PlayHarness play(folder);
  DemoJourney journey(play);
  ToTheField(journey);
  WalkResult run;
  // Settings are read at the moment the field checkpoint fires, so they reflect the hero as he
  // arrives there, not at the start.
  journey.onCheckpoint = [&](const Checkpoint &at) {
    if (at.leg != "the field") return;
    run.tileSize = GameInformation.settingBytes[GameInfo::kTileSize];
    run.eightDirSheet = PlayerHero.eightDirSheet;
    run.stepSize = PlayerHero.stepSize;
    run.heroExtraImage = PlayerHero.extraImageLoaded;
    // Only handles above zero count as loaded icons; the archive test compares this count between
    // the packed and the folder walks.
    for (int32_t handle : TextResourcesHub.iconHandles) run.icons += handle > 0 ? 1 : 0;
  };
  play.Play(kFrames);
  // Coordinates are taken only when the last reached checkpoint is the field; an earlier stop
  // leaves them at -1.
  if (!journey.reached.empty() && journey.reached.back().leg == "the field") {
    run.fieldX = journey.reached.back().view.heroX;
    run.fieldY = journey.reached.back().view.heroY;
  }
  run.frameHashes = play.frameHashes;
  run.gaveUp = journey.gaveUp;
  run.endFrame = journey.endFrame;
  run.errorScreens = play.errorScreens.size();
  run.exitCode = play.exit.code;
  return run;
}

// Each variant gets its own subfolder named after it, so the archive test can write the archive
// and main variants side by side in one directory.
std::string WriteVariant(const TestDirectory &dir, DemoVariant variant) {
  const std::string folder = dir.Path() + "/" + demo::DemoVariantName(variant);
  demo::WriteGameInVariant(folder, demo::InVariant(demo::DemoGame(), variant), variant);
  return folder;
}

class DemoVariantsTest : public ::testing::TestWithParam<DemoVariant> {
 protected:
  // ReplayPlaying is global state; clearing it after each test keeps one test's value from
  // reaching the next.
  void TearDown() override { ReplayPlaying = false; }
  TestDirectory dir;
};

TEST_P(DemoVariantsTest, StartsAndWalksToTheFieldInItsSettings) {
  const DemoVariant variant = GetParam();
  const WalkResult run = Walk(WriteVariant(dir, variant));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errorScreens, 0u);
  EXPECT_EQ(run.gaveUp, "");
  EXPECT_GE(run.endFrame, 0);
  EXPECT_EQ(run.fieldX, demo::kFieldEntranceX);
  EXPECT_EQ(run.fieldY, demo::kFieldEntranceY);
  // The small variant expects 16-pixel tiles against 32, an eight-direction sheet, and a step size
  // of 2 against 1.
  const bool small = variant == DemoVariant::kSmall;
  EXPECT_EQ(run.tileSize, small ? 16 : 32);
  EXPECT_EQ(run.eightDirSheet, small ? 1 : 0);
  EXPECT_EQ(run.stepSize, small ? 2 : 1) << "whole steps in the small variant";
  if (small) {
    EXPECT_EQ(run.heroExtraImage, 0) << "the shadow under the hero";
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, DemoVariantsTest,
                         ::testing::Values(DemoVariant::kMain, DemoVariant::kSmall, DemoVariant::kArchive),
                         [](const ::testing::TestParamInfo<DemoVariant> &info) {
                           // Test names come from the variant's name, so each instance reads as
                           // its variant.
                           return std::string(demo::DemoVariantName(info.param));
                         });

// The town's sheets of each layout, cut as the variant's tiles ask: a plain
// sheet, "T", "TX", "$" and a tile of the tile sheet.
TEST_P(DemoVariantsTest, EachOfTheTownsSheetsIsCutIntoCellsOfTheVariantsSize) {
  const DemoVariant variant = GetParam();
  // This test does not go through Walk, so it clears ReplayPlaying itself before playing.
  ReplayPlaying = false;
  PlayHarness play(WriteVariant(dir, variant));
  struct Cell {
    int32_t width = -1, height = -1, columns = -1;  // a tile has no columns of its own
  };
  std::vector<Cell> cells;
  const int32_t people[] = {demo::kVillagerId, demo::kSlimeId, demo::kDogId, demo::kSignId, demo::kJumpStoneId};
  play.onFrame = [&](int64_t frame) {
    if (frame != 3) return;
    const MapDrawing &drawing = RunningGameScene()->mapDrawing;
    for (const int32_t id : people) {
      Cell cell;
      // Events and sprites are paired by index, up to the shorter list; an id that is not found
      // leaves the cell at -1 and fails, and if an id appears twice the last match wins.
      for (size_t i = 0; i < CurrentMap.events.size() && i < drawing.eventSprites.size(); ++i) {
        if (CurrentMap.events[i].id != id) continue;
        const CharacterSprite &sprite = drawing.eventSprites[i];
        cell = {sprite.cellWidth, sprite.cellHeight, sprite.columns};
      }
      cells.push_back(cell);
    }
  };
  play.Play(4);
  EXPECT_TRUE(play.errorScreens.empty());
  // Four directions of three patterns, or eight of five.
  const std::vector<Cell> main = {{32, 48, 3}, {32, 48, 4}, {32, 48, 6}, {32, 40, 1}, {32, 32, -1}};
  // Each small cell is half the main one (32x48 becomes 16x24, 32x40 becomes 16x20), while the
  // column counts differ outright.
  const std::vector<Cell> small = {{16, 24, 10}, {16, 24, 12}, {16, 24, 20}, {16, 20, 1}, {16, 16, -1}};
  ASSERT_EQ(cells.size(), 5u);
  const char *sheets[] = {"plain", "T", "TX", "$", "tile"};
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell &expected = variant == DemoVariant::kSmall ? small[i] : main[i];
    EXPECT_EQ(cells[i].width, expected.width) << sheets[i];
    EXPECT_EQ(cells[i].height, expected.height) << sheets[i];
    // A column count of -1 marks the tile cell, whose columns are not compared.
    if (expected.columns >= 0) {
      EXPECT_EQ(cells[i].columns, expected.columns) << sheets[i];
    }
  }
}

TEST(DemoArchiveVariantTest, ShowsTheSameFramesAsTheFolderOverTheSameWalk) {
  TestDirectory dir;
  const std::string archive = WriteVariant(dir, DemoVariant::kArchive);
  // The packed variant must have only Data.zema and no Data folder beside it.
  EXPECT_FALSE(std::filesystem::exists(archive + "/Data")) << "everything is read from the archive";
  EXPECT_TRUE(std::filesystem::exists(archive + "/Data.zema"));
  const WalkResult packed = Walk(archive);
  // Both walks run one after the other in the same process; Walk resets the play state at its
  // start, so equal hash lists mean the two runs showed identical frames.
  const WalkResult folder = Walk(WriteVariant(dir, DemoVariant::kMain));
  // This is a plain TEST with no TearDown, so the global is cleared here after both walks.
  ReplayPlaying = false;
  EXPECT_EQ(packed.gaveUp, "");
  EXPECT_EQ(packed.icons, folder.icons) << "the icons the list names";
  ASSERT_EQ(packed.frameHashes.size(), folder.frameHashes.size());
  EXPECT_TRUE(packed.frameHashes == folder.frameHashes);
}

}  // namespace
