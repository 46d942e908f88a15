// The player from start-up to shutdown, in-process and headless.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/events/SystemState.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/GraphicsRestore.h"
#include "engine/services/StartupSettings.h"
#include "engine/shell/GameScene.h"
#include "engine/shell/GameIni.h"
#include "engine/shell/Player.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "runtime/Movan.h"
#include "runtime/host/files/HeldFolder.h"
#include "runtime/host/window/VideoSubsystem.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/softrender/MemImg.h"
#include "tests/support/GameFolderWriter.h"
#include "tests/support/PixelImage.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"

namespace {

class PlayerTest : public ::testing::Test {
 protected:
  void WriteGame(const GameFolderContent& game) { WriteGameFolder(dir.Path(), game); }
  static GameFolderContent SmallGame() { return StarterGame("試験", PlainMapData(25, 20), 3, 4); }

  TestDirectory dir;
};

TEST_F(PlayerTest, StartUpReachesTheFirstMapFrameAndEndsWhenTheWindowCloses) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  int32_t mapOnFirstFrame = -2;
  play.onFrame = [&](int64_t frame) {
    if (frame == 1) mapOnFirstFrame = CurrentMap.mapId;
  };
  play.Play(5);
  EXPECT_TRUE(play.exit.gameDataRead);
  EXPECT_EQ(play.exit.code, 0);
  EXPECT_EQ(play.exitCode, -1);
  EXPECT_EQ(play.framesRun, 5);
  EXPECT_EQ(mapOnFirstFrame, 0);
  // Every frame draws: no frame is late and the credit is 1.0 a frame.
  EXPECT_EQ(play.frameHashes.size(), 5u);
  EXPECT_TRUE(play.errorScreens.empty());
  ASSERT_EQ(play.messageBoxes.size(), 1u);  // the first-start box: no Game.ini yet
  EXPECT_EQ(play.messageBoxes[0].rfind("『試験』 初回起動メッセージ: ", 0), 0u) << play.messageBoxes[0];
}

TEST_F(PlayerTest, TheHeroStartsOnTheStartPositionAndWalksWithTheKeys) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  play.Hold(2, {kKeyRight});
  play.Hold(10, {});
  int32_t startX = -1;
  int32_t startY = -1;
  bool followersOnTheHero = false;
  play.onFrame = [&](int64_t frame) {
    if (frame != 1) return;
    startX = PlayerHero.preciseX;
    startY = PlayerHero.preciseY;
    followersOnTheHero = PlayerHero.followers[4].preciseX == startX && PlayerHero.followers[4].preciseY == startY;
  };
  play.Play(20);
  EXPECT_EQ(startX, 6);
  EXPECT_EQ(startY, 8);
  EXPECT_TRUE(followersOnTheHero);
  EXPECT_EQ(PlayerHero.preciseX, 8) << "two half-tile steps in eight frames";
  EXPECT_EQ(PlayerHero.preciseY, 8);
  EXPECT_EQ(PlayerHero.direction, 6);
}

TEST_F(PlayerTest, AFirstStartShowsItsBoxAndLeavesGameIniWithTheStartFlagCleared) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  std::string iniOnFirstFrame;
  play.onFrame = [&](int64_t frame) {
    if (frame == 0) iniOnFirstFrame = ReadWholeFile(dir.File("Game.ini"));
  };
  play.Play(2);
  EXPECT_EQ(play.messageBoxes.size(), 1u);
  // Written with the start flag at 1 and then 0 during start-up, and once
  // more at shutdown.
  EXPECT_EQ(ParseGameIni(iniOnFirstFrame), PlayerSettings{});
  EXPECT_EQ(ParseGameIni(ReadWholeFile(dir.File("Game.ini"))), PlayerSettings{});

  play.Play(2);  // a second start finds the file: no box
  EXPECT_TRUE(play.messageBoxes.empty());
}

TEST_F(PlayerTest, AStartFlagLeftAtOneStartsInSoftwareModeAndKeepsIt) {
  WriteGame(SmallGame());
  PlayerSettings left;
  left.start = 1;
  left.frameSkip = 2;
  dir.Write("Game.ini", FormatGameIni(left));
  PlayHarness play(dir.Path());
  std::string iniOnFirstFrame;
  float creditPerFrame = 0;
  play.onFrame = [&](int64_t frame) {
    if (frame != 0) return;
    iniOnFirstFrame = ReadWholeFile(dir.File("Game.ini"));
    creditPerFrame = RootRunner.drawCreditPerFrame;
  };
  play.Play(9);
  EXPECT_TRUE(play.messageBoxes.empty());
  EXPECT_EQ(Settings.softMode, 1);
  const PlayerSettings during = ParseGameIni(iniOnFirstFrame);
  EXPECT_EQ(during.start, 0);
  EXPECT_EQ(during.softMode, 1);
  EXPECT_EQ(during.frameSkip, 0);
  // The frame-skip mode of the file is applied and written back at the end.
  EXPECT_FLOAT_EQ(creditPerFrame, 0.34f);
  EXPECT_EQ(play.frameHashes.size(), 3u);
  const PlayerSettings after = ParseGameIni(ReadWholeFile(dir.File("Game.ini")));
  EXPECT_EQ(after.start, 0);
  EXPECT_EQ(after.softMode, 1);
  EXPECT_EQ(after.frameSkip, 2);
}

// A player who made Game.ini read-only keeps it: neither the start flag nor
// an F5 change is written. (Root writes any file: no write bit for anyone.)
TEST_F(PlayerTest, AReadOnlyGameIniIsLeftAsItWas) {
  WriteGame(SmallGame());
  const std::string ini = dir.Write("Game.ini", FormatGameIni(PlayerSettings()));
  ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
  const std::string before = ReadWholeFile(ini);
  PlayHarness play(dir.Path());
  play.Hold(3, {kKeyF5});  // frame skip x2 for this run
  play.Hold(5, {});
  play.Play(9);
  EXPECT_TRUE(play.messageBoxes.empty()) << "the file was read: no first start";
  EXPECT_EQ(Settings.frameSkip, 1);
  EXPECT_EQ(ReadWholeFile(ini), before);
  EXPECT_EQ(PermissionBits(ini), 0444);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().rfind("Game.ini.", 0), std::string::npos) << entry.path();
  }
}

TEST_F(PlayerTest, OnlyTheExactTestPlayArgumentStartsATestPlay) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  struct Case {
    const char* commandLine;
    int32_t testPlay;
  };
  for (const Case c : {Case{"Test_Of_Main", 1}, Case{"Test_Of_Main ", 0}, Case{"test_of_main", 0}, Case{"", 0}}) {
    std::filesystem::remove(dir.File("Log.txt"));
    int32_t flag = -1;
    play.onFrame = [&](int64_t) { flag = TestPlayFlag; };
    play.Play(1, c.commandLine);
    EXPECT_EQ(flag, c.testPlay) << '"' << c.commandLine << '"';
    EXPECT_EQ(FileExists(dir.File("Log.txt")), c.testPlay == 1) << '"' << c.commandLine << '"';
  }
}

TEST_F(PlayerTest, AFrameRateOutsideOneToSixtyRunsAtStepOne) {
  struct Case {
    uint8_t rate;
    int32_t step;
    int32_t budget;
  };
  for (const Case c : {Case{0, 1, 17}, Case{61, 1, 17}, Case{255, 1, 17}, Case{60, 1, 17}, Case{30, 2, 33}, Case{20, 3, 50}}) {
    GameFolderContent game = SmallGame();
    game.gameDat.settingBytes[GameInfo::kFramesPerSecond] = c.rate;
    WriteGame(game);
    PlayHarness play(dir.Path());
    int32_t budget = 0;
    play.onFrame = [&](int64_t) { budget = RunningGameScene()->pacer.baseBudget; };
    play.Play(3);
    EXPECT_EQ(GameFrameStep, c.step) << int{c.rate};
    EXPECT_EQ(budget, c.budget) << int{c.rate};
    EXPECT_EQ(play.frameHashes.size(), 3u) << int{c.rate};
  }
}

TEST_F(PlayerTest, FramesKeepTheGameRateWhenEverySleepWakesLate) {
  struct Case {
    uint8_t rate;
    uint32_t msForSixtyFrames;  // twenty three-frame budgets
  };
  for (const Case c : {Case{60, 1000}, Case{30, 2000}, Case{20, 2980}}) {
    GameFolderContent game = SmallGame();
    game.gameDat.settingBytes[GameInfo::kFramesPerSecond] = c.rate;
    WriteGame(game);
    PlayHarness play(dir.Path());
    // Each frame's work takes no time on the harness's clock; a sleep that
    // wakes late costs the frame loop nothing as long as it wakes within
    // the millisecond it waited for.
    play.oversleepUs = 900;
    uint32_t tickAtFrame3 = 0;
    uint32_t tickAtFrame63 = 0;
    play.onFrame = [&](int64_t frame) {
      if (frame == 3) tickAtFrame3 = GetTickMs();
      if (frame == 63) tickAtFrame63 = GetTickMs();
    };
    play.Play(64);
    EXPECT_EQ(tickAtFrame63 - tickAtFrame3, c.msForSixtyFrames) << int{c.rate};
  }
}

TEST_F(PlayerTest, AfterALateFrameThePresentsComeBackToTheDisplaysBeat) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  constexpr int64_t kLateFrame = 100;
  // Every frame's work takes 2 ms, one frame's 40 ms more.
  play.onFrame = [&](int64_t frame) { play.AdvanceClockUs(frame == kLateFrame ? 42000 : 2000); };
  play.Play(kLateFrame + 90);
  ASSERT_EQ(play.shownAtNs.size(), play.hashFrames.size());
  size_t late = 0;
  while (late < play.hashFrames.size() && play.hashFrames[late] <= kLateFrame) ++late;
  ASSERT_GE(play.shownAtNs.size(), late + 6 + 61);
  // Within six frames the presents are back on the 60 Hz beat, and stay.
  const size_t back = late + 6;
  for (size_t i = back; i < back + 60; ++i) {
    const uint64_t interval = play.shownAtNs[i + 1] - play.shownAtNs[i];
    EXPECT_GE(interval, 16000000u) << "present " << i - late << " after the late frame";
    EXPECT_LE(interval, 17000000u) << "present " << i - late << " after the late frame";
  }
  // 60 frames on the beat take a second (the fake clock counts microseconds).
  EXPECT_NEAR(static_cast<double>(play.shownAtNs[back + 60] - play.shownAtNs[back]), 1e9, 2000.0);
}

TEST_F(PlayerTest, AStartMapThatCannotBeReadEndsTheGameAtItsFirstFrame) {
  GameFolderContent game = SmallGame();
  game.maps.clear();
  WriteGame(game);
  PlayHarness play(dir.Path());
  play.Play(100);
  EXPECT_EQ(play.framesRun, 1);
  EXPECT_EQ(play.exit.code, 1);
  EXPECT_EQ(play.exit.error, "マップファイル Data\\Map000.mps がありません");
  EXPECT_TRUE(play.frameHashes.empty());
}

TEST_F(PlayerTest, TheFrameDrawsTheMapWhileMapDrawingIsOn) {
  // The same game without and with a tile image: the map's tiles show in
  // the frames, and no longer once map drawing is off.
  std::vector<uint64_t> hashes[2];
  for (int with = 0; with < 2; ++with) {
    GameFolderContent game = SmallGame();
    if (with) {
      game.tileSets[0].imageNames[0] = "MapChip\\Tiles.png";
      game.files.emplace_back("Data/MapChip/Tiles.png", PixelImage(256, 64, 0x40A060).ToBmp());
    }
    WriteGame(game);
    PlayHarness play(dir.Path());
    play.onFrame = [](int64_t frame) {
      if (frame == 3) RootRunner.mapDrawing = 0;
    };
    play.Play(5);
    hashes[with] = play.frameHashes;
  }
  ASSERT_EQ(hashes[0].size(), 5u);
  ASSERT_EQ(hashes[1].size(), 5u);
  EXPECT_NE(hashes[1][0], hashes[0][0]);
  EXPECT_EQ(hashes[1][2], hashes[1][0]);
  EXPECT_EQ(hashes[1][4], hashes[0][4]);
}

TEST_F(PlayerTest, ATransferOnTheLoadedMapMovesTheHeroWithoutReadingTheMapAgain) {
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  std::string nameAfter;
  int32_t heroX = -1, heroY = -1;
  play.onFrame = [&](int64_t frame) {
    if (frame == 3) {
      // A mark on the map as loaded, which a reading of its file would undo.
      CurrentMap.mapData.header.name = "mark";
      SystemStateHub.transferMapId = CurrentMap.mapId;
      SystemStateHub.transferX = 10;
      SystemStateHub.transferY = 5;
      SystemStateHub.mapChangePending = 1;
    } else if (frame == 4) {
      nameAfter = CurrentMap.mapData.header.name;
      heroX = PlayerHero.preciseX;
      heroY = PlayerHero.preciseY;
    }
  };
  play.Play(6);
  EXPECT_EQ(nameAfter, "mark");
  EXPECT_EQ(heroX, 20);
  EXPECT_EQ(heroY, 10);
  EXPECT_TRUE(play.errorScreens.empty());
}

// Pixels of the replay clock's colour in the corner where playback draws
// it, on the back screen as the last drawn frame left it.
int ReplayClockPixels() {
  const MemImg& back = SettledBackImage();
  int n = 0;
  for (int y = 460; y < 480; ++y) {
    for (int x = 530; x < 640; ++x) {
      const uint8_t* at = back.pixels + static_cast<size_t>(y) * back.store->pitch + static_cast<size_t>(x) * 4;
      // Its colour, RGB(235, 235, 255), at any coverage of the glyphs.
      n += at[1] != 0 && at[2] == at[1] && at[0] > at[1];
    }
  }
  return n;
}

TEST_F(PlayerTest, EachDrawnFrameCountsTheDrawingRateAndShowsTheDebugDisplays) {
  WriteGame(SmallGame());
  // The drawing rate (system variable 32) after two seconds, by frame-skip
  // mode.
  for (const auto& [mode, rate] : {std::pair{0, 60}, std::pair{1, 30}}) {
    PlayerSettings ini;
    ini.frameSkip = mode;
    dir.Write("Game.ini", FormatGameIni(ini));
    PlayHarness play(dir.Path());
    int32_t read = -1;
    play.onFrame = [&](int64_t frame) {
      if (frame == 130) read = Variables.GetVariable(9000032);
    };
    play.Play(131);
    EXPECT_NEAR(read, rate, 1) << mode;
  }

  // In test play, F8 held draws the debug overlay over the frame.
  constexpr int kKeyF8 = 0x42;
  dir.Write("Game.ini", FormatGameIni(PlayerSettings()));
  PlayHarness plain(dir.Path());
  plain.Play(30, "Test_Of_Main");
  PlayHarness overlaid(dir.Path());
  overlaid.Hold(20, {kKeyF8});
  overlaid.Play(30, "Test_Of_Main");
  ASSERT_EQ(plain.frameHashes.size(), 30u);
  ASSERT_EQ(overlaid.frameHashes.size(), 30u);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(plain.frameHashes[i] == overlaid.frameHashes[i], i < 20) << i;

  // During playback the replay clock shows in the corner.
  PlayHarness live(dir.Path());
  ReplayPlaying = false;
  int liveClock = -1;
  live.onFrame = [&](int64_t frame) {
    if (frame == 25) liveClock = ReplayClockPixels();
  };
  live.Play(40);
  GameReplay.FlushRun();
  const ReplayLog recorded = GameReplay;
  GameReplay = recorded;
  ReplayPlaying = true;
  ReplayEnded = false;
  PlayHarness replay(dir.Path());
  int replayClock = -1;
  replay.onFrame = [&](int64_t frame) {
    if (frame == 25) replayClock = ReplayClockPixels();
  };
  replay.Play(30);
  ReplayPlaying = false;
  ReplayEnded = false;
  EXPECT_EQ(liveClock, 0);
  EXPECT_GT(replayClock, 0);
}

TEST_F(PlayerTest, APlayerStartedAgainInTheSameProcessMakesNoSpritesOfTheGameBefore) {
  // The demo's people and tiles are files of its own folder: the next game
  // must not look for them in its folder.
  TestDirectory demoDir;
  demo::WriteDemoGame(demoDir.Path());
  PlayHarness demoPlay(demoDir.Path());
  demoPlay.Play(5);
  ASSERT_GT(CurrentMap.events.size(), 0u);
  WriteGame(SmallGame());
  PlayHarness play(dir.Path());
  play.Play(5);
  EXPECT_EQ(play.messageBoxes.size(), 1u) << "the first-start box alone";
  EXPECT_TRUE(play.errorScreens.empty());
}

// A reload of the game's graphics (the display came back) whose way back to
// the game folder fails ends the program as the fatal exit does: the line
// naming the folder, the layer's end in test play's log, status 1, and
// nothing written in the folder that was current instead.
TEST_F(PlayerTest, AGraphicsReloadWhoseWayBackFailsEndsTheProgramInOrderWithStatusOne) {
  WriteGame(SmallGame());
  const TestDirectory elsewhere;
  PlayHarness play(dir.Path());
  play.onFrame = [&](int64_t frame) {
    if (frame != 3) return;
    ASSERT_EQ(chdir(elsewhere.Path().c_str()), 0);
    // As for a user whose search permission on the folder was taken away.
    SetHeldFolderEntriesFailing(true);
    ReloadGameGraphics();
  };
  testing::internal::CaptureStderr();
  play.Play(10, "Test_Of_Main");
  const std::string printed = testing::internal::GetCapturedStderr();
  SetHeldFolderEntriesFailing(false);
  EXPECT_EQ(play.exitCode, 1);
  EXPECT_EQ(play.framesRun, 4);
  const std::string line = "cannot go back to the folder '" + dir.Path() +
                           "' (Permission denied); ending, so that no file is read or written in another folder";
  EXPECT_NE(printed.find("movan-player: " + line + "\n"), std::string::npos) << printed;
  const std::string log = ReadWholeFile(dir.File("Log.txt"));
  const size_t said = log.find(line);
  const size_t screenEnded = log.find("DirectDraw 関連の終了処理は正常に終了しました");
  const size_t ended = log.find("ＣＯＭを終了... 完了");
  ASSERT_NE(said, std::string::npos) << log;
  EXPECT_LT(said, screenEnded);
  EXPECT_LT(screenEnded, ended);
  EXPECT_NE(ended, std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));
}

TEST_F(PlayerTest, AFolderWithoutGameDatEndsAtOnceWithoutWritingAnything) {
  PlayHarness play(dir.Path());
  play.Play(10);
  EXPECT_FALSE(play.exit.gameDataRead);
  EXPECT_EQ(play.framesRun, 0);
  ASSERT_EQ(play.messageBoxes.size(), 1u);
  EXPECT_EQ(play.messageBoxes[0], "読み込みエラー: 基本情報データ Game.dat がありません");
  EXPECT_FALSE(FileExists(dir.File("Game.ini")));
}

// A run opens the window system at its first look at the desktop and keeps
// it open to its end, through the first-start notice and the window: SDL's
// video starts once and quits once, also in a run that ends before the game.
TEST_F(PlayerTest, ARunStartsTheWindowSystemOnceAndQuitsItOnce) {
  for (const bool withGame : {true, false}) {
    SCOPED_TRACE(withGame ? "a first start" : "no Game.dat");
    TestDirectory folder;
    if (withGame) WriteGameFolder(folder.Path(), SmallGame());
    PlayHarness play(folder.Path());
    const HostVideoSubsystemCounts before = HostVideoSubsystemStartsAndQuits();
    play.Play(2);
    const HostVideoSubsystemCounts after = HostVideoSubsystemStartsAndQuits();
    EXPECT_EQ(play.exit.gameDataRead, withGame);
    EXPECT_EQ(play.messageBoxes.size(), 1u);
    EXPECT_EQ(after.starts - before.starts, 1);
    EXPECT_EQ(after.quits - before.quits, 1);
  }
}

}  // namespace
