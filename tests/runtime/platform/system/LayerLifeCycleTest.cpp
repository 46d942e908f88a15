/*
 * Drives the layer's start and end through LayerInit and LayerEnd and checks the log lines each
 * step writes, the gPlatform state left behind and the current folder. The fixture adds a fake
 * processor to LayerFixture, so the processor lines of the log come out the same on every machine.
 * Tests cover a repeated start, start folders with odd names, start folders too deep or renamed, a
 * way back to the start folder that fails, refusals for a 24-bit screen, for no display and for a
 * second running copy, fatal exits, and end requests. EXPECT_EXIT runs a block in a child process,
 * and the second-copy test spawns this same binary to run a disabled test as the other copy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/host/files/HeldFolder.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/InstanceLock.h"
#include "runtime/host/window/Window.h"
#include "runtime/platform/system/ApiLock.h"
#include "runtime/platform/files/FileAccessTable.h"
#include "runtime/platform/system/LayerLifeCycle.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/window/MainWindow.h"
#include "runtime/platform/system/PlatformQueries.h"
#include "runtime/platform/system/ProcessorFeatures.h"
#include "runtime/platform/files/StartDirectory.h"
#include "tests/runtime/platform/system/FakeProcessor.h"
#include "tests/runtime/platform/system/LayerFixture.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FolderNamesOfAnyKind.h"
#include "tests/support/ScopedEnvironmentVariable.h"

// Declared so that posix_spawn can hand the child this process's environment, including the two
// variables set just before the spawn.
extern char** environ;

namespace {

using ::testing::ElementsAreArray;
using ::testing::StartsWith;

// Fixture whose fake processor reports the time-stamp, MMX, SSE and SSE2 features and a fixed
// brand string, which reappears in the "ＣＰＵ名" line of the start log.
class LayerLifeCycleTest : public LayerFixture {
 protected:
  static FakeProcessorModel FullProcessor() {
    FakeProcessorModel model;
    model.features = FakeProcessor::kTimeStamp | FakeProcessor::kMmx | FakeProcessor::kSse | FakeProcessor::kSse2;
    model.brand = "Test Processor 3000";
    return model;
  }
  // A member, so the fake is constructed with the fixture, before any test body calls LayerInit.
  FakeProcessor processor{FullProcessor()};
};

TEST_F(LayerLifeCycleTest, InitWritesItsStepsInOrderAndEndLeavesNothingBehind) {
  // A plain table is installed first, so the 0 before and the 1 after show that LayerInit itself
  // installs the standard file table.
  InstallFileAccessTable(&PlainFileTable());
  ASSERT_EQ(IsStandardFileTableInstalled(), 0);
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_EQ(IsStandardFileTableInstalled(), 1);
  const std::vector<std::string> init = LogLines();
  // 61 lines in all. The two whose figures depend on the machine are checked by their start and
  // then removed, leaving 59 lines compared in order.
  ASSERT_EQ(init.size(), 61u);
  // Lines whose figures depend on the machine are compared by their start.
  EXPECT_THAT(init[3], StartsWith("\tＣＰＵ動作速度：大体"));
  EXPECT_THAT(init[10], StartsWith("メモリ総量:"));
  std::vector<std::string> fixed = init;
  // Index 10 is erased before index 3. Erasing 3 first would shift the memory line down to index
  // 9, and the second erase would remove the wrong line.
  fixed.erase(fixed.begin() + 10);
  fixed.erase(fixed.begin() + 3);
  EXPECT_THAT(fixed, ElementsAreArray({
                         "システムの情報を出力します",
                         "\tＭｏｖａｎライブラリ Ver2.25b",
                         "\tＯＳ  WindowsXP ( Build 2600 Service Pack 3 )",
                         "\tＭＭＸ命令を使用します",
                         "\tＳＳＥ命令が使用可能です",
                         "\tＳＳＥ２命令が使用可能です",
                         "\tＣＰＵベンダ：TestVendor12",
                         "\tＣＰＵ名：Test Processor 3000",
                         "ＣＯＭの初期化... 成功しました",
                         "タイマーの精度を検査します",
                         "精度結果 更新回数 マルチメディアタイマー：60  パフォーマンスカウンター：60",
                         " パフォーマンスカウンターを使用します タイマー分解能 : 1000.000000 KHz ",
                         " ソフトの二重起動検査... 二重起動はされていませんでした",
                         "ウインドウクラスを登録します... 登録に成功しました",
                         "ウインドウモード起動用のウインドウを作成します",
                         "ウインドウの作成に成功しました",
                         "ＩＭＥを無効にしました",
                         "ウインドウスタイルをウインドウモード用に変更します... 完了",
                         "DirectInput関係初期化処理",
                         "DirectInput7 の取得中... 成功",
                         "引き続き初期化処理... 初期化成功",
                         "ジョイパッドの初期化... ",
                         "ジョイパッドの初期化は正常に終了しました",
                         "マウスデバイスの初期化... 初期化成功",
                         "キーボードデバイスの初期化... 初期化成功",
                         "DirectInput 関連の初期化は正常に終了しました",
                         "DirectSound の初期化を行います",
                         "DirectSound インターフェースの取得を行います....  成功",
                         "引き続きインターフェースの初期化処理...  成功",
                         "DirectSound デバイスを列挙します",
                         "モジュール名:         manual  ドライバ記述:manual clock 最大サンプリングレート:200.00KHz "
                         "最小サンプリングレート:0.10KHz 総サウンドメモリ領域:0.00KB 空きサウンドメモリ領域:0.00KB ",
                         "利用可能サンプリング精度",
                         " プライマリ １６bit = OK  ８bit = OK  セカンダリ １６bit = OK  ８bit = OK ",
                         "利用可能チャンネル",
                         " プライマリ MONO = OK  STEREO = OK  セカンダリ MONO = OK  STEREO = OK ",
                         "DirectSound の初期化は正常に終了しました",
                         "DirectDraw 関連の初期化を行います",
                         "\tDirectDraw オブジェクトの取得を行います....  成功",
                         "\t引き続き初期化処理... 初期化に成功しました",
                         "\tビデオカードの情報",
                         "\t画面モード変更処理を開始します",
                         "\t\t画面モードの変更処理を開始します 640 x 480  16 bit ",
                         "\t\t\tウインドウモードにします",
                         "\t\t画面モードの変更は正常に終了しました ",
                         "\t\tウインドウスタイルをウインドウモード用に変更します... 完了",
                         "\t\t出力画面用の DirectDrawSurface を作成します",
                         "\t\t\t各スクリーンメモリの配置位置",
                         "\t\t\t\tPrimaryBuffer : SYSTEMMEMORY( MEMIMG ) ",
                         "\t\t\t\tBaskBuffer : SYSTEMMEMORY( MEMIMG ) ",
                         "\t\t出力画面用の DirectDrawSurface の作成は正常に終了しました",
                         "\t\tグラフィック管理系の初期化を行います",
                         "\t\t\t３Ｄグラフィック描画機能は使用しません",
                         "\t\t\tフォントの初期化を行います",
                         "\t\t\tフォントの初期化は正常に終了しました",
                         "\t\tグラフィック管理系の初期化は正常に終了しました",
                         "\t画面モード変更処理は正常に終了しました",
                         "\tオーバーレイサーフェスは使用しません",
                         "DirectDraw 関連の初期化は正常に終了しました",
                         "文字コードバッファの初期化を行います... 完了しました",
                     }));
  EXPECT_EQ(gPlatform.initialised, 1);
  EXPECT_EQ(gPlatform.initialising, 0);
  EXPECT_EQ(gPlatform.osVersionCode, 0x107);
  EXPECT_EQ(gPlatform.directXVersion, 0x00070000);
  EXPECT_EQ(IsMmxUsable(), 1);
  EXPECT_EQ(IsAppActive(), 1);
  EXPECT_NE(GetMainWindow(), 0u);
  // The start directory is the fixture's folder, which is the current folder when LayerInit runs.
  EXPECT_STREQ(gPlatform.startDirectory, dir.Path().c_str());

  // A second start does nothing.
  EXPECT_EQ(LayerInit(), 0);
  // The second LayerInit writes nothing: the whole log still equals the first start's lines.
  EXPECT_EQ(LogLines(), init);

  // Leaving the start folder before LayerEnd is what lets the getcwd check below show that the end
  // goes back to it.
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(LayerEnd(), 0);
  const std::vector<std::string> all = LogLines();
  // The end's lines are the log tail after the start's lines. The cast matches the iterator's
  // signed difference type.
  const std::vector<std::string> end(all.begin() + static_cast<long>(init.size()), all.end());
  EXPECT_THAT(end, ElementsAreArray({
                       "DirectDraw 関連の終了処理をおこないます",
                       "\tフォントの初期化を行います",
                       "\tフォントの初期化は正常に終了しました",
                       "\tグラフィック管理系の終了処理は正常に終了しました",
                       "\tＤｉｒｅｃｔＤｒａｗオブジェクトを解放します",
                       "\tＤｉｒｅｃｔＤｒａｗオブジェクトを解放しました",
                       "\t画面モードを元に戻す処理は正常に終了しました",
                       "DirectDraw 関連の終了処理は正常に終了しました",
                       "DirectInput 関連の終了処理... 完了",
                       "DirectSound の終了処理は正常に終了しました",
                       "ウインドウを閉じようとしています",
                       "ウインドウが破棄されようとしています",
                       "ソフトを終了する準備が整いました",
                       "ＣＯＭを終了... 完了",
                       "",
                       "Alloc memory dump\tTotal size:0(0.000kb)  Alloc num:0",
                       "",
                   }));
  EXPECT_EQ(gPlatform.initialised, 0);
  EXPECT_EQ(GetMainWindow(), 0u);
  EXPECT_FALSE(HostWindowExists());
  // After the end, an end request is recorded.
  EXPECT_EQ(IsEndRequested(), 1);
  // Back in the start directory.
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), dir.Path());
  // A second LayerEnd, with the layer already ended, still returns 0.
  EXPECT_EQ(LayerEnd(), 0);
}

// A game folder whose name a game path may have no way to write: the log is
// written in it, and the layer comes back to it by the folder's own bytes.
class LayerInAFolderOfAnyNameTest : public LayerLifeCycleTest, public ::testing::WithParamInterface<HostFolderName> {};

// Runs once per folder name from HostFolderNamesOfAnyKind. Each game folder is made inside the
// fixture's folder, so exactly one entry should exist there afterwards.
TEST_P(LayerInAFolderOfAnyNameTest, LogsInItAndComesBackToIt) {
  const std::string game = dir.File(GetParam().name);
  std::filesystem::create_directory(game);
  {
    // The game folder is current while LayerInit runs, so it becomes the start folder and the
    // place where Log.txt is written.
    const ScopedCurrentDirectory inside(game);
    ASSERT_EQ(LayerInit(), 0);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(ReturnToStartFolder(), 0);
    EXPECT_EQ(std::filesystem::current_path().string(), game);
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(LayerEnd(), 0);
    // LayerEnd also goes back from "/" into the game folder.
    EXPECT_EQ(std::filesystem::current_path().string(), game);
  }
  const std::vector<std::string> lines = LogLinesOf(game + "/Log.txt");
  ASSERT_FALSE(lines.empty());
  // The last log line is empty, as in the end sequence of the first test.
  EXPECT_EQ(lines.back(), "");
  // Nothing beside the game folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

// Names each instance by its label, so a failure shows which kind of folder name broke.
INSTANTIATE_TEST_SUITE_P(Names, LayerInAFolderOfAnyNameTest, ::testing::ValuesIn(HostFolderNamesOfAnyKind()),
                         [](const ::testing::TestParamInfo<HostFolderName>& info) {
                           return std::string(info.param.label);
                         });

// A game folder deeper than a path may be, or renamed while the game runs:
// the layer holds it, logs in it and comes back to it.
TEST_F(LayerLifeCycleTest, AStartFolderDeeperThanAPathMayBeHoldsTheLogAndIsComeBackTo) {
  // A folder below the fixture's folder, deeper than a path may be per the comment above; here.txt
  // gives a file that can only be read from inside it.
  const DeepFolder deep(dir.Path());
  deep.Write("here.txt", "deep");
  deep.Enter();
  ASSERT_EQ(LayerInit(), 0);
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(ReturnToStartFolder(), 0);
  // Reading by relative name proves that the current folder is the deep one again.
  EXPECT_EQ(ReadWholeFile("here.txt"), "deep");
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(LayerEnd(), 0);
  EXPECT_EQ(ReadWholeFile("here.txt"), "deep");
  const std::string log = deep.Read("Log.txt");
  EXPECT_NE(log.find("ＣＯＭの初期化... 成功しました"), std::string::npos);
  EXPECT_NE(log.find("Alloc memory dump"), std::string::npos);
  // Ends the test back in the fixture's folder rather than inside the deep one.
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
}

// The game folder is current only while LayerInit runs; it is renamed afterwards, while the layer
// is running.
TEST_F(LayerLifeCycleTest, AStartFolderRenamedWhileRunningHoldsTheLogAndIsComeBackTo) {
  const std::string game = dir.File("game");
  std::filesystem::create_directory(game);
  {
    const ScopedCurrentDirectory inside(game);
    ASSERT_EQ(LayerInit(), 0);
  }
  // After the rename, the old path no longer exists. Reaching "moved" shows that the layer returns
  // by the folder it holds, not by the path it started with.
  std::filesystem::rename(game, dir.File("moved"));
  EXPECT_EQ(ReturnToStartFolder(), 0);
  EXPECT_EQ(std::filesystem::current_path().string(), dir.File("moved"));
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(LayerEnd(), 0);
  EXPECT_EQ(std::filesystem::current_path().string(), dir.File("moved"));
  const std::vector<std::string> lines = LogLinesOf(dir.File("moved/Log.txt"));
  ASSERT_GE(lines.size(), 2u);
  // The second-to-last line is the memory dump, since the last line is the empty line that closes
  // the end.
  EXPECT_THAT(lines[lines.size() - 2], StartsWith("Alloc memory dump"));
}

// A way back that fails ends the program as the fatal exit does, with a
// line naming the folder and status 1: never on in another folder.
TEST_F(LayerLifeCycleTest, AReturnToTheStartFolderThatFailsEndsTheLayerInOrderWithStatusOne) {
  ASSERT_EQ(LayerInit(), 0);
  const size_t before = LogLines().size();
  // The exact line expected in the log; the stderr check below matches it after "movan-player: ".
  const std::string line = "cannot go back to the folder '" + dir.Path() +
                           "' (Permission denied); ending, so that no file is read or written in another folder";
  std::string pattern;
  // Escapes regex metacharacters so the folder path matches literally; for example, a '.' in the
  // path becomes "\.".
  for (const char c : line) {
    if (std::strchr("()[]{}.*+?^$|\\", c)) pattern += '\\';
    pattern += c;
  }
  // Two rounds: the failure hits a ReturnToStartFolder call while running, or the way back inside
  // LayerEnd.
  for (const bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "the end's own way back" : "a way back while running");
    // The block runs in a child process. SetHeldFolderEntriesFailing makes entering the held
    // folder fail with "Permission denied". std::exit(0) is reached only if the call returned, and
    // that would fail the code-1 check.
    EXPECT_EXIT(
        {
          SetHeldFolderEntriesFailing(true);
          if (atTheEnd) {
            LayerEnd();
          } else {
            ReturnToStartFolder();
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "^movan-player: " + pattern + "\n$");
    // The child wrote Log.txt before exiting; the parent reads its new lines after "before".
    const std::vector<std::string> all = LogLines();
    const std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
    ASSERT_GE(after.size(), 12u);
    // At the end, the end sequence runs first, with COM shut down at index 13, and the failure
    // line comes last, with no memory dump. While running, the line comes first and every end line
    // shifts by one: the window close is at 11 and COM at 14.
    if (atTheEnd) {
      // The layer has ended up to its way back, where the program ends.
      EXPECT_EQ(after[0], "DirectDraw 関連の終了処理をおこないます");
      EXPECT_EQ(after[13], "ＣＯＭを終了... 完了");
      EXPECT_EQ(after.back(), line);
    } else {
      EXPECT_EQ(after[0], line);
      EXPECT_EQ(after[1], "DirectDraw 関連の終了処理をおこないます");
      EXPECT_EQ(after[11], "ウインドウを閉じようとしています");
      EXPECT_EQ(after[14], "ＣＯＭを終了... 完了");
      EXPECT_THAT(after[after.size() - 2], StartsWith("Alloc memory dump"));
    }
    // In both rounds, the failure line is written exactly once.
    EXPECT_EQ(std::count(after.begin(), after.end(), line), 1);
    // The next case starts from the log as it was.
    std::vector<std::string> kept(all.begin(), all.begin() + static_cast<long>(before));
    // Rewrites Log.txt with only the start's lines, each written as "0:" plus the line plus CR LF,
    // so the next round's indices count from the same place.
    std::string text;
    for (const std::string& l : kept) text += "0:" + l + "\r\n";
    WriteWholeFile(dir.File("Log.txt"), text);
  }
}

// Without a start, LayerEnd returns 0 and no log file is created.
TEST_F(LayerLifeCycleTest, EndBeforeInitDoesNothing) {
  EXPECT_EQ(LayerEnd(), 0);
  EXPECT_FALSE(FileExists(dir.File("Log.txt")));
}

// A 24-bit screen is refused before any window is made. The log holds that single line, and
// initialising stays at 1.
TEST_F(LayerLifeCycleTest, RequestedTwentyFourBitScreenIsRefusedWithoutAWindow) {
  gScreenDevice.depth = 24;
  EXPECT_EQ(LayerInit(), -1);
  EXPECT_THAT(LogLines(), ElementsAreArray({"Ｍｏｖａｎライブラリは２４ビットカラーモードに対応していません"}));
  EXPECT_EQ(GetMainWindow(), 0u);
  EXPECT_FALSE(HostWindowExists());
  EXPECT_EQ(gPlatform.initialised, 0);
  EXPECT_EQ(gPlatform.initialising, 1);
}

// An X display number no server listens at.
std::string DisplayWithoutAServer() {
  int number = 300;
  while (access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0) ++number;
  return ":" + std::to_string(number);
}

// Where no display shows windows, the window step refuses, names the cause
// and leaves the single-instance lock free. Without a driver named, SDL
// would fall back to its offscreen driver and the game would run unseen.
TEST_F(LayerLifeCycleTest, WithoutADisplayThatShowsWindowsTheWindowStepRefusesAndNamesTheCause) {
  const std::string noServer = DisplayWithoutAServer();
  struct Case {
    std::optional<std::string> driver;
    std::optional<std::string> display;
    std::string cause;
  };
  // Four cases: a named driver that does not exist, DISPLAY unset, a display with no server under
  // the default driver, and the same with x11 named. WAYLAND_DISPLAY is unset in every case.
  const Case cases[] = {
      // SDL's own words follow.
      {"no-such-driver", std::nullopt,
       "SDL_VIDEODRIVER=no-such-driver did not start: no-such-driver not available"},
      {std::nullopt, std::nullopt, "DISPLAY is not set"},
      {std::nullopt, noServer, "no X server answers at " + noServer},
      {"x11", noServer, "no X server answers at " + noServer},
  };
  // The lock is enabled so that the lock file can be checked after each refused start.
  HostSetInstanceLockEnabled(true);
  const std::string title = "MovanNoDisplayTest-" + std::to_string(getpid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    // Each case a first start: a failed one leaves what it set up.
    gPlatform = PlatformState();
    gPlatform.windowMode = 1;
    SetWindowTitle(title.c_str());
    {
      // A nullopt value leaves the variable unset for the duration of the LayerInit call.
      const ScopedEnvironmentVariable driver("SDL_VIDEODRIVER", c.driver);
      const ScopedEnvironmentVariable display("DISPLAY", c.display);
      const ScopedEnvironmentVariable wayland("WAYLAND_DISPLAY", std::nullopt);
      EXPECT_EQ(LayerInit(), -1);
    }
    // The refusal is recorded as no display, and the detail text is the case's cause.
    EXPECT_EQ(LayerStartRefusal(), kStartRefusedNoDisplay);
    EXPECT_EQ(std::string(LayerStartRefusalDetail()), c.cause);
    EXPECT_EQ(LogLines().back(), "ウインドウクラスを登録します... ウインドウクラスの登録に失敗しました");
    EXPECT_EQ(IsEndRequested(), 1);
    EXPECT_EQ(GetMainWindow(), 0u);
    EXPECT_FALSE(HostWindowExists());
    EXPECT_EQ(gPlatform.initialised, 0);
    EXPECT_EQ(gPlatform.initialising, 0);
    EXPECT_EQ(LayerEnd(), 0);
    // The lock file opens only because the lock step ran before the window step. The non-blocking
    // flock succeeds only if nothing holds the lock after the refused start and LayerEnd.
    const int lock = open(HostInstanceLockPath(title.c_str()).c_str(), O_RDWR);
    ASSERT_GE(lock, 0) << "the window step comes after the lock is taken";
    EXPECT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0) << "the refused start still holds the lock";
    close(lock);
  }
}

// An empty title gives the class "D123987X" and the window title "Movan"; a non-empty title
// becomes both the class name and the window title.
TEST_F(LayerLifeCycleTest, ClassNameComesFromTheTitle) {
  struct Case {
    const char* title;
    const char* className;
    const char* windowTitle;
  } cases[] = {
      {"", "D123987X", "Movan"},
      {"\x83\x51\x81\x5B\x83\x80", "\x83\x51\x81\x5B\x83\x80", "\x83\x51\x81\x5B\x83\x80"},  // "ゲーム"
  };
  for (const Case& c : cases) {
    SetWindowTitle(c.title);
    ASSERT_EQ(LayerInit(), 0);
    EXPECT_STREQ(gPlatform.window.className, c.className);
    EXPECT_STREQ(gPlatform.windowTitle, c.windowTitle);
    // LayerEnd between cases makes the next LayerInit a real start, since a second start does
    // nothing.
    LayerEnd();
  }
}

// Settings made before LayerInit are kept through window creation. A scale of 2.0 turns the 640 x
// 480 screen into a 1280 x 960 client area.
TEST_F(LayerLifeCycleTest, SettingsGivenBeforeInitSurviveWindowCreation) {
  SetWindowIconResource(101);
  SetRunInBackground(1);
  SetWindowScale(2.0);
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_EQ(gPlatform.iconId, 101);
  EXPECT_EQ(gPlatform.runInBackground, 1);
  EXPECT_EQ(GetWindowScale(), 2.0);
  EXPECT_EQ(gPlatform.windowMode, 1);
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right - client.left, 1280);
  EXPECT_EQ(client.bottom - client.top, 960);
}

TEST_F(LayerLifeCycleTest, FullScreenStartHidesTheCursorAndCoversTheScreen) {
  // A windowMode of 0 gives the full-screen start: the cursor is hidden and the client area covers
  // the 640 x 480 screen.
  gPlatform.windowMode = 0;
  ASSERT_EQ(LayerInit(), 0);
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "フルスクリーンモード用のウインドウを作成します"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "カーソルを不可視にしました"), lines.end());
  EXPECT_EQ(gPlatform.window.cursorShown, 0);
  EXPECT_EQ(HostWindowGetStyle(), HostWindowStyle::FullScreen);
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
}

TEST_F(LayerLifeCycleTest, WithoutACounterTheTimerCheckIsSkipped) {
  // A counter frequency of 0 means there is no counter: no line mentions タイマー, and the counter is
  // not used.
  clock.SetCounterFrequency(0);
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_EQ(gPlatform.usePerformanceCounter, 0);
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("タイマー"), std::string::npos) << line;
}

TEST_F(LayerLifeCycleTest, ACounterSlowerThanTheTickLosesTheTimerCheck) {
  // At 10 Hz the counter lags the tick, so the multimedia timer is chosen, with a 1.00 ms
  // resolution.
  clock.SetCounterFrequency(10);  // moves once per 100 ms; the tick moves at every read
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_EQ(gPlatform.usePerformanceCounter, 0);
  const std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), " マルチメディアタイマーを使用します タイマー分解能 : 1.00 ms "),
            lines.end());
}

// Start-up failures end the process through the fatal exit; its text is the
// last line of the log, and the line on stderr.
TEST_F(LayerLifeCycleTest, FatalExitDuringStartUpEndsWith255AndItsTextLast) {
  // Only the start directory and the log are set up; no LayerInit. The process exits with 255,
  // stderr carries the formatted text, and that text is the log's last line.
  ReadStartDirectory();
  OpenLogFile();
  LogWrite("起動中\n");
  EXPECT_EXIT(FatalErrorExitFormat("失敗 %d", 7), ::testing::ExitedWithCode(255),
              reinterpret_cast<const char*>(u8"^movan-player: 失敗 7\n$"));
  EXPECT_THAT(LogLines(), ElementsAreArray({"起動中", "失敗 7"}));
}

// While running, the fatal text is logged first and then the layer ends in order: DirectDraw,
// DirectInput, DirectSound, the window, and finally the memory dump before the closing empty line.
TEST_F(LayerLifeCycleTest, FatalExitWhileRunningEndsTheLayerInOrder) {
  ASSERT_EQ(LayerInit(), 0);
  const size_t before = LogLines().size();
  EXPECT_EXIT(FatalErrorExit("致命的なエラー"), ::testing::ExitedWithCode(255),
              reinterpret_cast<const char*>(u8"movan-player: 致命的なエラー\n"));
  const std::vector<std::string> all = LogLines();
  const std::vector<std::string> after(all.begin() + static_cast<long>(before), all.end());
  ASSERT_GE(after.size(), 12u);
  EXPECT_EQ(after[0], "致命的なエラー");
  EXPECT_EQ(after[1], "DirectDraw 関連の終了処理をおこないます");
  EXPECT_EQ(after[2], "\tフォントの初期化を行います");
  EXPECT_EQ(after[3], "\tフォントの初期化は正常に終了しました");
  EXPECT_EQ(after[8], "DirectDraw 関連の終了処理は正常に終了しました");
  EXPECT_EQ(after[9], "DirectInput 関連の終了処理... 完了");
  EXPECT_EQ(after[10], "DirectSound の終了処理は正常に終了しました");
  EXPECT_EQ(after[11], "ウインドウを閉じようとしています");
  EXPECT_THAT(after[after.size() - 2], StartsWith("Alloc memory dump"));
}

TEST_F(LayerLifeCycleTest, ARequestToEndClosesTheWindowAtThePumpOnce) {
  ASSERT_EQ(LayerInit(), 0);
  HostNoteEndRequest();
  // With an end request noted, the pump returns -1 and closes the window, which shows up as
  // exactly one close line.
  EXPECT_EQ(PumpMessages(), -1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 1);
  // Clears the noted request before the next test.
  HostForgetEndRequest();
}

// The box answers as its close and the program goes on to the pump, where
// the game ends as its window's close ends it; without a display the box
// (on stderr) is not even shown.
TEST_F(LayerLifeCycleTest, ARequestToEndAtAMessageBoxClosesItAndTheNextPumpClosesTheWindow) {
  ASSERT_EQ(LayerInit(), 0);
  HostNoteEndRequest();
  testing::internal::CaptureStderr();
  // With a request pending, both boxes return without writing to stderr, and the window stays
  // until the next pump.
  ShowMessageBox("本文", "題名", kMessageBoxOkCancel);
  ShowErrorMessageBox("本文", "題名");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(GetMainWindow(), 0u);
  EXPECT_EQ(PumpMessages(), -1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 1);
  HostForgetEndRequest();
}

// A request while the window is being made waits for the layer to run: the
// start keeps its window, and the first pump closes it.
TEST_F(LayerLifeCycleTest, ARequestDuringTheStartWaitsForThePumpOnceTheLayerRuns) {
  // The request is noted before the start, yet LayerInit keeps its window and writes no close
  // line; the first pump closes it.
  HostNoteEndRequest();
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_TRUE(HostWindowExists());
  std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 0);
  EXPECT_EQ(PumpMessages(), -1);
  lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 1);
  HostForgetEndRequest();
}

// The second process: started by the test below, it tries to start the layer
// while the first one runs.
TEST(LayerSecondInstance, DISABLED_ChildStartsTheLayer) {
  // Set by the parent test below. This is a plain TEST without the fixture, so it makes its own
  // clock, advancing 1000 on each tick read, and its own event source.
  const char* where = std::getenv("MOVAN_TEST_CHILD_DIR");
  const char* title = std::getenv("MOVAN_TEST_CHILD_TITLE");
  ASSERT_TRUE(where && title);
  ASSERT_EQ(chdir(where), 0);
  FakeClock clock;
  clock.AdvanceOnEveryTickRead(1000);
  FakeEventSource events;
  gPlatform.windowMode = 1;
  SetWindowTitle(title);
  // LayerInit is refused as another copy, because the parent holds the instance lock for the same
  // title.
  EXPECT_EQ(LayerInit(), -1);
  EXPECT_EQ(LayerStartRefusal(), kStartRefusedAnotherCopy);
  EXPECT_EQ(IsEndRequested(), 1);
  EXPECT_EQ(GetMainWindow(), 0u);
}

// The parent starts the layer with the lock enabled and a title unique to its pid, then runs the
// disabled child test in a new process of this binary.
TEST_F(LayerLifeCycleTest, ASecondProcessWithTheSameClassIsRefused) {
  HostSetInstanceLockEnabled(true);
  const std::string title = "MovanInstanceTest-" + std::to_string(getpid());
  SetWindowTitle(title.c_str());
  ASSERT_EQ(LayerInit(), 0);
  EXPECT_EQ(LayerStartRefusal(), kStartRefusedNone);

  TestDirectory childDir;
  setenv("MOVAN_TEST_CHILD_DIR", childDir.Path().c_str(), 1);
  setenv("MOVAN_TEST_CHILD_TITLE", title.c_str(), 1);
  // /proc/self/exe is this binary. The filter selects only the child test, and the disabled flag
  // makes it run.
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=LayerSecondInstance.DISABLED_ChildStartsTheLayer";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // A zero exit status means all of the child's checks passed.
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process's checks failed";
  const std::vector<std::string> childLog = LogLinesOf(childDir.File("Log.txt"));
  ASSERT_FALSE(childLog.empty());
  // The child's log, in its own folder, ends with the line for a detected second start.
  EXPECT_EQ(childLog.back(), " ソフトの二重起動検査... 二重起動されています、ソフトを終了します");
}

}  // namespace
