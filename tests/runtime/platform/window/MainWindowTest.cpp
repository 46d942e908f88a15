/*
 * Tests the main window layer that sits over the host window. Each fixture test sets a window
 * scale and starts the layer through `LayerInit`, feeds host messages into `events`, and lets
 * `PumpMessages` deliver them. It then checks the shared `gPlatform` state, the mouse readings,
 * the log lines and the test clock. `NewLogLines` drops every line logged before `Start` returns,
 * so each test checks only the lines its own calls wrote. `KeyRingCodes` at the end needs no
 * window: it checks how typed characters and host keys turn into ring codes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/host/system/Clock.h"
#include "runtime/host/window/Cursor.h"
#include "runtime/host/window/Window.h"
#include "runtime/host/window/WindowTimers.h"
#include "runtime/platform/window/MainWindow.h"
#include "runtime/platform/window/MessagePump.h"
#include "runtime/platform/system/PlatformQueries.h"
#include "runtime/platform/window/WindowProcedure.h"
#include "tests/runtime/platform/system/LayerFixture.h"

namespace {

using ::testing::ElementsAreArray;

// A running layer in window mode at the given scale.
class MainWindowTest : public LayerFixture {
 protected:
  // The scale must be set before `LayerInit`, because the window is made at that size: 1.5 gives a
  // 960 by 720 client, as `ScaleSettings` shows. The log mark is taken after init, so the start-up
  // lines are never counted.
  void Start(double scale = 1.0) {
    SetWindowScale(scale);
    ASSERT_EQ(LayerInit(), 0);
    logLinesAtStart_ = LogLines().size();
  }
  // Gives every line after the mark that `Start` took. A test that never called `Start` keeps the
  // mark at 0 and so gets the whole log.
  std::vector<std::string> NewLogLines() const {
    const std::vector<std::string> all = LogLines();
    return std::vector<std::string>(all.begin() + static_cast<long>(logLinesAtStart_), all.end());
  }
  // The client rectangle in screen pixels, kept in `gPlatform`. Tests add offsets to its corner to
  // put the cursor at a known spot over the picture.
  const IntRect& Client() const { return gPlatform.window.clientRect; }

 private:
  size_t logLinesAtStart_ = 0;
};

TEST_F(MainWindowTest, CloseMakesTheNextPumpReportTheEnd) {
  Start();
  // With an empty queue the pump reports 0. After `Close` it reports -1, the window is gone, and
  // every later pump keeps reporting -1.
  EXPECT_EQ(PumpMessages(), 0);
  events.Push(HostMessageId::Close);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(IsEndRequested(), 1);
  EXPECT_FALSE(HostWindowExists());
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(LayerEnd(), 0);
  // The window was gone already: its close lines appear once.
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ソフトを終了する準備が整いました"), 1);
}

TEST_F(MainWindowTest, WheelNotchesCountOnePerMessageBySign) {
  Start();
  struct Case {
    std::vector<int> rotations;
    int notches;
  } cases[] = {
      {{120, 120, 120, -120}, 2},
      {{360}, 1},        // a fast turn in one message counts once
      {{0, -240}, -2},   // no rotation counts as down
      {{}, 0},
  };
  for (const Case& c : cases) {
    for (int r : c.rotations) events.Push(HostMessageId::MouseWheel, r);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(TakeMouseWheel(), c.notches);
    // `TakeMouseWheel` clears the count, so the second read gives 0 and no case carries into the
    // next. For example, 120, 120, 120 and -120 each count one notch by sign, giving 1 + 1 + 1 - 1
    // = 2.
    EXPECT_EQ(TakeMouseWheel(), 0);
  }
}

TEST_F(MainWindowTest, MousePositionIsDividedByTheScaleRoundingDown) {
  Start(2.0);
  struct Case {
    int dx, dy;  // from the client origin, in screen pixels
    int x, y;
  } cases[] = {{101, 51, 50, 25}, {0, 0, 0, 0}, {-3, 1279, -2, 639}, {-2, -1, -1, -1}, {1279, 959, 639, 479}};
  for (const Case& c : cases) {
    HostSetCursorPos(Client().left + c.dx, Client().top + c.dy);
    int x = -99;
    int y = -99;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, c.x) << c.dx;
    EXPECT_EQ(y, c.y) << c.dy;
  }
  // Null outputs are accepted.
  GetMousePosition(nullptr, nullptr);
}

// At the screen's own size every position reads as itself, those just
// outside the picture too: never as a pixel on its edge.
TEST_F(MainWindowTest, AtScaleOneThePositionsAroundThePictureReadAsThemselves) {
  Start(1.0);
  // The offsets -3 to -1 and 640 lie outside the 640 by 480 picture, yet each reads back
  // unchanged.
  for (int offset : {-3, -2, -1, 0, 639, 640}) {
    HostSetCursorPos(Client().left + offset, Client().top + offset);
    int x = -99;
    int y = -99;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, offset);
    EXPECT_EQ(y, offset);
  }
}

// At a scale that is not whole (F4's fit to the screen), the window pixel
// gives the screen pixel the window shows there: the one under its centre.
TEST_F(MainWindowTest, InAWindowOfAnyScaleTheMouseGivesTheScreenPixelUnderItsCentre) {
  Start(1.5);
  struct Case {
    int dx, dy;  // from the client origin, in window pixels
    int x, y;
  } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 1, 1}, {3, 3, 2, 2}, {4, 4, 3, 3}, {959, 719, 639, 479}};
  for (const Case& c : cases) {
    HostSetCursorPos(Client().left + c.dx, Client().top + c.dy);
    int x = -99;
    int y = -99;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, c.x) << c.dx;
    EXPECT_EQ(y, c.y) << c.dy;
  }
}

TEST_F(MainWindowTest, SetMousePositionClampsToTheScreenAndAddsTheClientOrigin) {
  Start(2.0);
  // -5 is clamped to 0 and 10000 to 480. The 480 here and the 640 below show that both ends of
  // 0..640 and 0..480 are allowed.
  SetMousePosition(-5, 10000);
  int x = 0;
  int y = 0;
  HostGetCursorPos(&x, &y);
  EXPECT_EQ(x, Client().left);
  EXPECT_EQ(y, Client().top + 480);  // the scale is not applied
  SetMousePosition(640, 0);
  HostGetCursorPos(&x, &y);
  EXPECT_EQ(x, Client().left + 640);
}

TEST_F(MainWindowTest, MouseMessagesMoveTheCursor) {
  Start();
  // At scale 1 a `MouseMove` to 30, 40 reads back as 30, 40.
  events.Push(HostMessageId::MouseMove, 30, 40);
  EXPECT_EQ(PumpMessages(), 0);
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST_F(MainWindowTest, MovingTheWindowMovesTheClientRectangle) {
  Start();
  const int width = Client().right - Client().left;
  // A `Move` message carries the new client origin. The width stays as it was, and the height
  // stays 480 at scale 1.
  events.Push(HostMessageId::Move, 200, -10);
  EXPECT_EQ(PumpMessages(), 0);
  IntRect r;
  GetClientScreenRect(&r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, -10);
  EXPECT_EQ(r.right, 200 + width);
  EXPECT_EQ(r.bottom, -10 + 480);
}

TEST_F(MainWindowTest, WhileInactiveThePumpWaitsForTheActivation) {
  Start();
  // Deactivation comes first, then paints, then reactivation in the reverse order. The pump has to
  // eat every one of them before it returns.
  events.Push(HostMessageId::Activate, 0);
  events.Push(HostMessageId::ActivateApp, 0);
  // More than one batch: a pump that did not wait would return after five.
  for (int i = 0; i < 6; ++i) events.Push(HostMessageId::Paint);
  events.Push(HostMessageId::ActivateApp, 1);
  events.Push(HostMessageId::Activate, 1);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(events.Pending(), 0);
  EXPECT_EQ(IsAppActive(), 1);
}

TEST_F(MainWindowTest, InTheBackgroundThePumpReturnsWhileInactive) {
  // This must be set before `Start`. With it, the pump returns 0 right after a deactivation
  // instead of waiting for the app to come back.
  SetRunInBackground(1);
  Start();
  events.Push(HostMessageId::ActivateApp, 0);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(IsAppActive(), 0);
}

TEST_F(MainWindowTest, PassesGoOnWhileMessagesKeepComing) {
  Start();
  // Twelve messages are more than two batches of five, so the pump has to keep taking passes until
  // the queue is empty.
  for (int i = 0; i < 12; ++i) events.Push(HostMessageId::Paint);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(events.Pending(), 0);
}

TEST_F(MainWindowTest, ActivationIsIgnoredWhileTheWindowIsMade) {
  // This `Activate 0` is queued before the window exists. `LayerInit` takes it from the queue, and
  // the app still reads as active afterwards.
  events.Push(HostMessageId::Activate, 0);
  Start();
  EXPECT_EQ(events.Pending(), 0);
  EXPECT_EQ(IsAppActive(), 1);
}

TEST_F(MainWindowTest, ChangeWindowModeToTheSameModeOnlyLogs) {
  Start();
  // The fixture already runs in window mode, so asking for window mode again writes only this one
  // line, with its trailing space.
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_THAT(NewLogLines(), ElementsAreArray({"ChangeWindowMode実行 "}));
}

TEST_F(MainWindowTest, ChangeWindowModeSwitchesToFullScreenAndBack) {
  Start(2.0);
  // In full screen the scale reads as 1.0 and the cursor is hidden. The stored 2.0 comes back when
  // window mode returns, together with the cursor and a cleared `modeChanging`.
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_EQ(IsWindowMode(), 0);
  EXPECT_EQ(GetWindowScale(), 1.0);
  EXPECT_EQ(HostWindowGetStyle(), HostWindowStyle::FullScreen);
  EXPECT_EQ(gPlatform.window.cursorShown, 0);
  IntRect r;
  GetClientScreenRect(&r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  // In full screen the cursor position is the screen position.
  HostSetCursorPos(123, 45);
  int x = 0;
  int y = 0;
  GetMousePosition(&x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);

  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_EQ(GetWindowScale(), 2.0);
  EXPECT_EQ(gPlatform.window.cursorShown, 1);
  EXPECT_EQ(gPlatform.window.modeChanging, 0);
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  // 1280 is 640 times the restored scale of 2.
  EXPECT_EQ(client.right - client.left, 1280);
  // The screen is made again for each mode; its own lines are indented.
  std::vector<std::string> outer;
  for (const std::string& line : NewLogLines()) {
    // Lines that begin with a tab come from making the screen again. They are left out, so only
    // the mode change's own steps are compared.
    if (line.empty() || line[0] != '\t') outer.push_back(line);
  }
  EXPECT_THAT(outer, ElementsAreArray({
                         "ChangeWindowMode実行 ",
                         "ウインドウモードフラグが倒されました",
                         "ウインドウスタイルをフルスクリーンモード用に変更します... 完了",
                         "画面モード変更処理を開始します",
                         "画面モード変更処理は正常に終了しました",
                         "ChangeWindowMode実行 ",
                         "ウインドウモードフラグが立てられました",
                         "ウインドウスタイルをウインドウモード用に変更します... 完了",
                         "画面モード変更処理を開始します",
                         "画面モード変更処理は正常に終了しました",
                     }));
}

TEST_F(MainWindowTest, ScaleSettings) {
  // A zero or negative scale falls back to 1.0.
  SetWindowScale(0.0);
  EXPECT_EQ(gPlatform.windowScale, 1.0);
  SetWindowScale(-2.0);
  EXPECT_EQ(gPlatform.windowScale, 1.0);
  SetWindowScale(1.5);
  EXPECT_EQ(GetWindowScale(), 1.5);
  // `GetWindowScale` gives 1.0 whenever `windowMode` is 0, whatever scale is stored.
  gPlatform.windowMode = 0;
  EXPECT_EQ(GetWindowScale(), 1.0);
  gPlatform.windowMode = 1;
  Start(1.5);
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right - client.left, 960);
  EXPECT_EQ(client.bottom - client.top, 720);
  // On a running window, setting the scale resizes the client at once.
  SetWindowScale(1.0);
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right - client.left, 640);
}

TEST_F(MainWindowTest, UnworkableDisplayChangesCloseTheWindowOnce) {
  Start();
  HostMessage change;
  change.id = HostMessageId::DisplayChange;
  // A 24-bit depth, an 8-bit depth and a 320 by 200 size are each refused. Each one logs the same
  // exit line, so it appears 3 times, yet the window closes only once. `MainWindowProc` is called
  // directly, so all three are handled before any pump runs.
  for (const auto& [depth, width, height] : {std::tuple{24, 1920, 1080}, std::tuple{8, 1920, 1080},
                                             std::tuple{32, 320, 200}}) {
    change.p1 = depth;
    change.p2 = width;
    change.p3 = height;
    MainWindowProc(change);
  }
  EXPECT_EQ(gPlatform.window.displayChangeSeen, 0);
  EXPECT_EQ(IsWindowClosing(), 1);
  EXPECT_EQ(PumpMessages(), -1);
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "復元関数が登録されていないためか画面が２４ビットカラーに変更されたため終了します"),
            3);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ウインドウを閉じようとしています"), 1);
}

TEST_F(MainWindowTest, WorkableDisplayChangeIsNoted) {
  Start();
  // A 32-bit display at 1920 by 1080 is accepted: it is only noted and does not close the window.
  events.Push(HostMessageId::DisplayChange, 32, 1920, 1080);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(gPlatform.window.displayChangeSeen, 1);
  EXPECT_EQ(IsWindowClosing(), 0);
}

TEST_F(MainWindowTest, ShowMouseCursorKeepsTheRequestAndShowsOnlyForOne) {
  Start();
  // The requested value is stored as given, but only 1 shows the cursor: 2 leaves it hidden.
  ShowMouseCursor(2);
  EXPECT_EQ(IsMouseCursorShown(), 2);
  EXPECT_EQ(gPlatform.window.cursorShown, 0);
  ShowMouseCursor(1);
  EXPECT_EQ(gPlatform.window.cursorShown, 1);
}

TEST_F(MainWindowTest, WaitMillisecondsPumpsUntilTheTimeHasPassed) {
  Start();
  const uint32_t start = HostTickMs();
  EXPECT_EQ(WaitMilliseconds(30), 0);
  EXPECT_GE(HostTickMs() - start, 30u);
  events.Push(HostMessageId::Close);
  // A `Close` ends the wait early, long before 100000 ms have passed.
  EXPECT_EQ(WaitMilliseconds(100000), 0);  // ends with the window
  EXPECT_EQ(IsEndRequested(), 1);
}

TEST_F(MainWindowTest, AWaitEndsInItsLastMillisecondHoweverLateEachSleepWakes) {
  Start();
  clock.AdvanceOnEveryTickRead(0);
  struct Case {
    uint32_t intoTheMillisecondUs;  // where the wait starts
    uint32_t oversleepUs;           // how late every sleep wakes
  };
  // A sleep of 1 ms at a time ended the 500 / 900 case in millisecond 8.
  for (const Case c : {Case{0, 0}, Case{300, 400}, Case{500, 900}, Case{999, 999}}) {
    // Each wait of 7 ms starts in millisecond 5000 and must end in millisecond 5007, whatever the
    // offsets. For the 500 / 900 case it starts at 5000.5 ms and must end at 5007.9 ms, with one
    // sleep and one pump for each of the 7 milliseconds.
    clock.SetMs(5000);
    clock.AdvanceUs(c.intoTheMillisecondUs);
    clock.OversleepBy(c.oversleepUs);
    int sleeps = 0;
    clock.OnSleep([&](uint32_t) { ++sleeps; });
    EXPECT_EQ(WaitMilliseconds(7), 0);
    EXPECT_EQ(clock.NowUs(), 5007000u + c.oversleepUs) << c.intoTheMillisecondUs << " " << c.oversleepUs;
    // It pumped at every millisecond on the way.
    EXPECT_EQ(sleeps, 7) << c.intoTheMillisecondUs << " " << c.oversleepUs;
  }
  // The sleep hook captures `sleeps`, a variable that no longer exists once the loop is done, so
  // the hook is cleared here along with the oversleep.
  clock.OnSleep({});
  clock.OversleepBy(0);
}

// The timer procedure captures nothing, so it records its calls here. Each test that uses it
// clears it first.
std::vector<int32_t> gTimerCalls;

TEST_F(MainWindowTest, ATimerRunsItsProcedureFromThePumpOncePerPeriodUntilKilled) {
  Start();
  clock.AdvanceOnEveryTickRead(0);
  gTimerCalls.clear();
  // Timer 7 has a 17 ms period. At 15 ms nothing is called, at 17 ms there is one call, and a
  // second pump at the same time adds nothing.
  HostSetTimer(7, 17, [](int32_t id) { gTimerCalls.push_back(id); });
  PumpMessages();
  clock.AdvanceMs(15);
  PumpMessages();
  EXPECT_TRUE(gTimerCalls.empty());
  clock.AdvanceMs(2);
  PumpMessages();
  EXPECT_EQ(gTimerCalls, std::vector<int32_t>{7});
  PumpMessages();
  // Periods missed while nothing pumped give one call.
  clock.AdvanceMs(100);
  PumpMessages();
  EXPECT_EQ(gTimerCalls, (std::vector<int32_t>{7, 7}));
  // A message that waits in the queue when the timer is killed is dropped.
  clock.AdvanceMs(17);
  HostMessage due;
  ASSERT_TRUE(HostPeekMessage(&due));
  EXPECT_EQ(due.id, HostMessageId::Timer);
  HostKillTimer(7);
  clock.AdvanceMs(100);
  PumpMessages();
  EXPECT_EQ(gTimerCalls.size(), 2u);
}

TEST(KeyRingCodes, TypedCharactersAndEditingKeys) {
  struct CharCase {
    // `0x0A` is turned into `0x0D`. The control codes `0x01` and `0x1F` give -1, while 0x20 and
    // everything up to 0xFF pass through unchanged. Host keys outside the listed set give -1.
    int in, out;
  } chars[] = {{0x0A, 0x0D}, {0x0D, 0x0D}, {0x08, 0x08}, {0x09, 0x09}, {0x10, 0x10}, {0x1B, 0x1B},
               {0x01, -1},   {0x1F, -1},   {0x20, 0x20}, {0x82, 0x82}, {0xFF, 0xFF}};
  for (const CharCase& c : chars) EXPECT_EQ(KeyRingCodeOfChar(c.in), c.out) << c.in;
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyDelete), 0x10);
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyLeft), 0x1D);
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyRight), 0x1C);
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyUp), 0x1E);
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyDown), 0x1F);
  EXPECT_EQ(KeyRingCodeOfKey(kHostKeyOther), -1);
}

}  // namespace
