// The demo game on the drawing path Game.ini chooses, in a real window on
// an X server with OpenGL (ctest runs this program under xvfb-run with
// Mesa's software rasteriser): 3D unless software mode is asked for, and
// the 3D path shows the town as the software path does.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/map/MapScene.h"
#include "engine/shell/GameIni.h"
#include "runtime/graphics/device3d/Direct3DState.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "tests/engine/shell/DemoJourney.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"

// Last: the window system's macros clash with the test framework's names.
#include "tests/support/X11WindowPixels.h"

namespace {

// Game.ini as a player left it after a clean run, on the drawing path asked
// for.
void WriteSettings(const std::string& folder, int softMode) {
  PlayerSettings settings;
  settings.start = 0;
  settings.softMode = softMode;
  settings.windowMode = 1;
  std::ofstream(folder + "/" + kGameIniName, std::ios::binary) << FormatGameIni(settings);
}

struct PathRun {
  int device3D = -1;  // HasDevice3D while the game runs
  bool frontKept = false;  // the front screen was kept in a work surface
  std::vector<uint32_t> window;
  std::vector<std::array<std::string, 3>> errorScreens;
  std::string gaveUp;
  int32_t mapAtTheEnd = -1;
  std::string log;
};

// Into the field and back, the window read once the hero is home.
PathRun PlayOnPath(const std::string& folder, int softMode, const std::vector<std::string>& options = {}) {
  WriteSettings(folder, softMode);
  std::remove((folder + "/Log.txt").c_str());
  PlayHarness play(folder);
  play.realWindow = true;
  play.options = options;
  play.closeWindowAtEnd = true;
  DemoJourney journey(play);
  journey.Through("the field", demo::kFieldDoorX, demo::kFieldDoorY, demo::kFieldMap)
      .Through("home", demo::kFieldEntranceX, demo::kFieldEntranceY + 1, demo::kTownMap);
  PathRun run;
  const auto drive = play.onFrame;
  play.onFrame = [&](int64_t frame) {
    drive(frame);
    // After the frame before was drawn and shown.
    if (journey.endFrame >= 0 && frame == journey.endFrame + 2) {
      run.device3D = HasDevice3D();
      run.frontKept = gScreen.frontWork != nullptr;
      run.window = X11WindowPixels(640, 480);
      run.mapAtTheEnd = CurrentMap.mapId;
    }
  };
  // In test play: the log tells why a start took the path it took.
  play.Play(900, "Test_Of_Main");
  run.log = ReadWholeFile(folder + "/Log.txt");
  run.errorScreens = play.errorScreens;
  run.gaveUp = journey.gaveUp;
  return run;
}

TEST(XvfbPlay3D, GameIniChoosesTheDrawingPathAndBothShowTheTownAlike) {
  TestDirectory dir;
  demo::WriteDemoGame(dir.Path());
  const PathRun hardware = PlayOnPath(dir.Path(), 0);
  const PathRun software = PlayOnPath(dir.Path(), 1);
  EXPECT_EQ(hardware.device3D, 1) << "3D where OpenGL is there; the log:\n" << hardware.log;
  EXPECT_EQ(software.device3D, 0) << "SoftModeFlag=1 forces software";
  for (const PathRun* run : {static_cast<const PathRun*>(&hardware), &software}) {
    EXPECT_EQ(run->gaveUp, "");
    EXPECT_TRUE(run->errorScreens.empty());
    EXPECT_EQ(run->mapAtTheEnd, demo::kTownMap);
    // Nothing is made again at the end, once the window is gone.
    EXPECT_EQ(run->log.find("の作成に失敗しました"), std::string::npos) << run->log;
  }
  // Each screen's place on a line of its own.
  EXPECT_NE(software.log.find("PrimaryBuffer : SYSTEMMEMORY( MEMIMG ) \r\n"), std::string::npos) << software.log;
  ASSERT_EQ(hardware.window.size(), 640u * 480u);
  ASSERT_EQ(software.window.size(), 640u * 480u);
  // Tiles and characters are point-sampled copies at scale 1, the text's
  // glyphs blends: within 2 per channel everywhere.
  size_t differ = 0;
  size_t beyondTolerance = 0;
  for (size_t i = 0; i < hardware.window.size(); ++i) {
    const uint32_t a = hardware.window[i];
    const uint32_t b = software.window[i];
    if (a == b) continue;
    ++differ;
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) {
        ++beyondTolerance;
        break;
      }
    }
  }
  EXPECT_EQ(beyondTolerance, 0u) << differ << " pixels differ";
}

// movan-player --emulate-front-screen: the start draws on the front screen
// through the work surface, and the game shows the town as it does without.
TEST(XvfbPlay3D, TheFrontScreenKeptInAWorkSurfaceShowsTheTownAsWithout) {
  TestDirectory dir;
  demo::WriteDemoGame(dir.Path());
  const PathRun kept = PlayOnPath(dir.Path(), 0, {"--emulate-front-screen"});
  const PathRun direct = PlayOnPath(dir.Path(), 0);
  EXPECT_TRUE(kept.frontKept);
  EXPECT_FALSE(direct.frontKept);
  for (const PathRun* run : {static_cast<const PathRun*>(&kept), &direct}) {
    EXPECT_EQ(run->device3D, 1);
    EXPECT_EQ(run->gaveUp, "");
    EXPECT_TRUE(run->errorScreens.empty());
    EXPECT_EQ(run->mapAtTheEnd, demo::kTownMap);
  }
  ASSERT_EQ(kept.window.size(), 640u * 480u);
  EXPECT_TRUE(kept.window == direct.window);
}

}  // namespace
