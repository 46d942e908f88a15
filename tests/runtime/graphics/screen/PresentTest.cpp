#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/graphics/graphic/DrawTarget.h"
#include "runtime/graphics/screen/Present.h"
#include "runtime/host/screen/Display.h"
#include "runtime/host/system/Clock.h"
#include "runtime/platform/window/WindowProcedure.h"
#include "tests/runtime/graphics/GraphicsFixture.h"

namespace {

using PresentTest = GraphicsFixture;

// A back screen with a pattern that shows every pixel's place.
void DrawPattern() {
  SetDrawTarget(kBackScreen);
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(640, 480, &image), 0);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) SetGraphImagePixel(&image, x, y, x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 255);
  }
  const int g = MakeGraphicFromGraphImage(&image);
  FreeGraphImage(&image);
  ASSERT_EQ(DrawGraphicAt(0, 0, g, 0), 0);
  DeleteGraphic(g);
}

uint32_t Pattern(int x, int y) {
  return static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
}

TEST_F(PresentTest, APresentShowsTheBackImage) {
  Start(32);
  DrawPattern();
  const int presents = presenter.presents;
  EXPECT_EQ(FlipScreen(), 0);
  EXPECT_EQ(presenter.presents, presents + 1);
  EXPECT_EQ(presenter.destWidth, 640);
  EXPECT_EQ(presenter.destHeight, 480);
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(presenter.WindowPixel(x, y), Pattern(x, y)) << x << "," << y;
  }
  EXPECT_EQ(gScreen.presented, 1);
}

TEST_F(PresentTest, AtScaleTwoEachPixelBecomesTwoByTwo) {
  SetWindowScale(2.0);
  Start(32);
  DrawPattern();
  EXPECT_EQ(PresentScreen(), 0);
  EXPECT_EQ(presenter.destWidth, 1280);
  EXPECT_EQ(presenter.destHeight, 960);
  for (int y = 0; y < 960; y += 3) {
    for (int x = 0; x < 1280; x += 7) ASSERT_EQ(presenter.WindowPixel(x, y), Pattern(x / 2, y / 2)) << x << "," << y;
  }
}

TEST_F(PresentTest, PresentingTheFrontScreenOnlyWaitsForTheBlank) {
  Start(32);
  SetDrawTarget(kFrontScreen);
  const int presents = presenter.presents;
  const uint32_t before = HostTickMs();
  EXPECT_EQ(FlipScreen(), 0);
  EXPECT_EQ(presenter.presents, presents);
  EXPECT_LE(HostTickMs() - before, 40u);
}

// Where beat n of the 60 Hz display falls on the fake clock (microseconds):
// on whole milliseconds, 16 or 17 apart.
uint64_t BeatUs(uint64_t beat) { return (beat * 1000 + 59) / 60 * 1000; }

TEST_F(PresentTest, PresentsLandOnTheBlankUnlessVsyncIsOff) {
  Start(32);
  SetDrawTarget(kBackScreen);
  clock.AdvanceOnEveryTickRead(0);
  // Each frame's work takes 2 ms: with vsync each present waits for the
  // next beat, without it ten presents take those 20 ms and no more.
  clock.SetMs(3000);
  std::vector<uint64_t> shownAtUs;
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMs(2);
    PresentScreen();
    shownAtUs.push_back(clock.NowUs());
  }
  for (size_t i = 0; i < shownAtUs.size(); ++i) {
    // 3000 ms is beat 180; presents at beats 181 to 190.
    EXPECT_EQ(shownAtUs[i], BeatUs(181 + i)) << i;
  }
  SetWaitVsync(0);
  const uint32_t before = HostTickMs();
  for (int i = 0; i < 10; ++i) {
    clock.AdvanceMs(2);
    PresentScreen();
  }
  EXPECT_EQ(HostTickMs() - before, 20u);
}

TEST_F(PresentTest, SixtyWaitsForTheBlankTakeOneSecondHoweverLateSleepsWake) {
  Start(32);
  SetDrawTarget(kBackScreen);
  clock.AdvanceOnEveryTickRead(0);
  for (const uint32_t lateUs : {0u, 300u, 900u}) {
    clock.OversleepBy(lateUs);
    // From a beat (2000 ms is beat 120) to the end of the 60th wait: the
    // display's own wait, then presents of frames whose work takes 2 ms or
    // nothing.
    clock.SetMs(2000);
    for (int i = 0; i < 60; ++i) HostWaitForVerticalBlankBegin();
    EXPECT_GE(clock.NowUs(), 3000000u) << lateUs;
    EXPECT_LE(clock.NowUs(), 3001000u) << lateUs;
    // Presents from the middle of a frame, so that the first waits too.
    for (const uint32_t workUs : {2000u, 0u}) {
      clock.SetMs(2005);
      for (int i = 0; i < 60; ++i) {
        clock.AdvanceUs(workUs);
        PresentScreen();
      }
      // Frames of no work at all still go out one a blank.
      EXPECT_GE(clock.NowUs(), 3000000u) << lateUs << " " << workUs;
      EXPECT_LE(clock.NowUs(), 3001000u) << lateUs << " " << workUs;
    }
  }
}

// Waiting for a blank to be in progress pumps the messages, also when one
// is in progress already (0.1 ms into beat 180) and the wait has nothing to
// wait for.
TEST_F(PresentTest, WaitingForABlankInProgressPumpsTheMessagesOnce) {
  Start(32);
  clock.AdvanceOnEveryTickRead(0);
  for (const uint32_t intoFrameUs : {100u, 8000u}) {
    SCOPED_TRACE(intoFrameUs);
    TakeMouseWheel();
    clock.SetMs(3000);
    clock.AdvanceUs(intoFrameUs);
    ASSERT_EQ(HostReadVerticalBlank().inProgress, intoFrameUs == 100u);
    events.Push(HostMessageId::MouseWheel, 120);
    EXPECT_EQ(WaitVerticalBlank(0), 0);
    EXPECT_EQ(events.Pending(), 0);
    EXPECT_EQ(TakeMouseWheel(), 1);
  }
}

TEST_F(PresentTest, WaitingForTheBlankEndsWhenTheWindowIsGone) {
  Start(32);
  clock.AdvanceOnEveryTickRead(0);
  events.Push(HostMessageId::Close);
  EXPECT_EQ(WaitVerticalBlank(100), -1);
  // It stopped at the first pump that saw the end, long before 100 frames.
  EXPECT_EQ(IsEndRequested(), 1);
}

TEST_F(PresentTest, APaintPresentsTheBackScreenWithoutWaiting) {
  Start(32);
  SetDrawTarget(kBackScreen);
  DrawPattern();
  clock.AdvanceOnEveryTickRead(0);
  const uint32_t before = HostTickMs();
  const int presents = presenter.presents;
  HostMessage paint;
  paint.id = HostMessageId::Paint;
  MainWindowProc(paint);
  EXPECT_EQ(presenter.presents, presents + 1);
  EXPECT_EQ(HostTickMs(), before);
  EXPECT_EQ(GetWaitVsync(), 1);
}

int gRestores = 0;
void CountRestore() { ++gRestores; }

TEST_F(PresentTest, FullScreenDeactivationAndReactivationRunTheRestoreOnce) {
  gPlatform.windowMode = 0;
  Start(32);
  SetGraphicsRestoreHandler(CountRestore);
  gRestores = 0;
  const int g = CreateBlankGraphic(8, 8, 1);
  ASSERT_EQ(IsFullScreenModeSet(), 1);
  HostMessage activate;
  activate.id = HostMessageId::Activate;
  activate.p1 = 0;
  MainWindowProc(activate);
  EXPECT_EQ(IsAppActive(), 0);
  EXPECT_EQ(gScreen.displayObject, 0);
  EXPECT_EQ(gRestores, 0);
  activate.p1 = 1;
  MainWindowProc(activate);
  EXPECT_EQ(gRestores, 1);
  EXPECT_EQ(gScreen.displayObject, 1);
  EXPECT_EQ(IsFullScreenModeSet(), 1);
  // Graphics and screens stay usable.
  EXPECT_GE(GetGraphicRecord(g) ? 1 : 0, 1);
  SetDrawTarget(kBackScreen);
  EXPECT_EQ(DrawGraphicAt(0, 0, g, 0), 0);
  EXPECT_EQ(FlipScreen(), 0);
}

// Some window managers take the focus and give it back at once as they make
// the window full screen: a loss the window has already got over when its
// messages are handled leaves the display and the activation as they are.
// Without the focus it is a real switch away: the display is released (and
// the window minimised), until the activation restores it.
TEST_F(PresentTest, AFullScreenFocusLossAlreadyUndoneReleasesNothing) {
  gPlatform.windowMode = 0;
  Start(32);
  SetGraphicsRestoreHandler(CountRestore);
  gRestores = 0;
  ASSERT_EQ(IsFullScreenModeSet(), 1);
  ASSERT_EQ(IsDirectDrawOn(), 0);
  SetRunInBackground(0);
  for (const bool focusBack : {true, false}) {
    SCOPED_TRACE(focusBack ? "focus back" : "focus elsewhere");
    events.SetInputFocus(focusBack);
    events.Push(HostMessageId::Activate, 0);
    events.Push(HostMessageId::ActivateApp, 0);
    // One by one: a pump would wait for the activation.
    HostMessage message;
    while (HostPeekMessage(&message)) {
      HostRemoveMessage();
      MainWindowProc(message);
    }
    EXPECT_EQ(gScreen.displayObject, focusBack ? 1 : 0);
    EXPECT_EQ(IsAppActive(), focusBack ? 1 : 0);
    const int restores = gRestores;
    events.SetInputFocus(true);
    events.Push(HostMessageId::ActivateApp, 1);
    events.Push(HostMessageId::Activate, 1);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(gScreen.displayObject, 1);
    EXPECT_EQ(IsAppActive(), 1);
    EXPECT_EQ(gRestores, restores + 1);
  }
}

TEST_F(PresentTest, AWorkableDisplayChangeRestores) {
  Start(32);
  SetGraphicsRestoreHandler(CountRestore);
  gRestores = 0;
  events.Push(HostMessageId::DisplayChange, 32, 1920, 1080);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(gRestores, 1);
  EXPECT_EQ(IsWindowClosing(), 0);
  // The same mode again changes nothing.
  int w = 0;
  int h = 0;
  int d = 0;
  GetScreenMetrics(&w, &h, &d);
  events.Push(HostMessageId::DisplayChange, d, w, h);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(gRestores, 1);
}

}  // namespace
