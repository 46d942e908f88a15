// The demo game's variants played headless: each starts and walks from the
// start to the field in its own settings, and the archive variant shows
// the frames of the folder it was packed from.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/map/Hero.h"
#include "engine/services/EngineRandom.h"
#include "engine/presentation/text/TextResources.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoVariants.h"

namespace {

using demo::DemoVariant;

constexpr int64_t kFrames = 700;

// From the start through the town's door to the field.
void ToTheField(DemoJourney &journey) {
  using namespace demo;
  journey.WaitUntil("start", 2).CloseWindows("settled").Through("the field", kFieldDoorX, kFieldDoorY, kFieldMap);
}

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

WalkResult Walk(const std::string &folder) {
  ReplayPlaying = false;
  ReplayEnded = false;
  // The town's slime and dog step by the game's random sequence: every walk
  // starts it alike, whatever ran before in this process.
  EngineRandom(kRandomSet, 20261211);
  PlayHarness play(folder);
  DemoJourney journey(play);
  ToTheField(journey);
  WalkResult run;
  journey.onCheckpoint = [&](const Checkpoint &at) {
    if (at.leg != "the field") return;
    run.tileSize = GameInformation.settingBytes[GameInfo::kTileSize];
    run.eightDirSheet = PlayerHero.eightDirSheet;
    run.stepSize = PlayerHero.stepSize;
    run.heroExtraImage = PlayerHero.extraImageLoaded;
    for (int32_t handle : TextResourcesHub.iconHandles) run.icons += handle > 0 ? 1 : 0;
  };
  play.Play(kFrames);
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

std::string WriteVariant(const TestDirectory &dir, DemoVariant variant) {
  const std::string folder = dir.Path() + "/" + demo::DemoVariantName(variant);
  demo::WriteGameInVariant(folder, demo::InVariant(demo::DemoGame(), variant), variant);
  return folder;
}

class DemoVariantsTest : public ::testing::TestWithParam<DemoVariant> {
 protected:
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
                           return std::string(demo::DemoVariantName(info.param));
                         });

TEST(DemoArchiveVariantTest, ShowsTheSameFramesAsTheFolderOverTheSameWalk) {
  TestDirectory dir;
  const std::string archive = WriteVariant(dir, DemoVariant::kArchive);
  EXPECT_FALSE(std::filesystem::exists(archive + "/Data")) << "everything is read from the archive";
  EXPECT_TRUE(std::filesystem::exists(archive + "/Data.zema"));
  const WalkResult packed = Walk(archive);
  const WalkResult folder = Walk(WriteVariant(dir, DemoVariant::kMain));
  ReplayPlaying = false;
  EXPECT_EQ(packed.gaveUp, "");
  EXPECT_EQ(packed.icons, folder.icons) << "the icons the list names";
  ASSERT_EQ(packed.frameHashes.size(), folder.frameHashes.size());
  EXPECT_TRUE(packed.frameHashes == folder.frameHashes);
}

}  // namespace
