// The front screen kept in a work surface, on a real window with Mesa's
// software OpenGL (ctest runs each case under xvfb-run): what is drawn on
// the front screen reaches the window at the window timer's next tick, and
// at once when the draw target leaves the front screen; without it the
// front screen is the window itself. The clock stands still unless the
// test moves it.

#include "tests/support/FakeClock.h"
#include "tests/runtime/graphics/device3d/Layer3DFixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

class EmulatedFrontScreenTest : public Layer3DFixture {
 protected:
  bool StartsAtOnce() const override { return false; }
  void TearDown() override {
    Layer3DFixture::TearDown();
    UseWorkSurfaceForFrontScreen(0);
  }

  // The layer on the display's surfaces and the 3D path (software mode has
  // no front surface to keep).
  void StartWith(bool emulated) {
    UseWorkSurfaceForFrontScreen(emulated ? 1 : 0);
    // The start waits for the tick to move.
    clock.AdvanceOnEveryTickRead(1000);
    Start();
    clock.AdvanceOnEveryTickRead(0);
    ASSERT_EQ(IsSoftwareScreens(), 0);
    ASSERT_TRUE(HasDevice3D());
  }

  // A black window, the front screen the draw target.
  void ShowBlackThenTargetTheFront() {
    ASSERT_EQ(ShownAfterABlackFrame(0), 0u);
    SetDrawTarget(kFrontScreen);
  }

  // What the window shows where the test draws, once the time has passed
  // and the messages are pumped.
  uint32_t ShownAfter(uint32_t waitMs) {
    clock.AdvanceMs(waitMs);
    PumpMessages();
    return ShownAt(100, 60);
  }

  // The same after the back screen was cleared and shown.
  uint32_t ShownAfterABlackFrame(uint32_t waitMs) {
    SetDrawTarget(kBackScreen);
    ClearDrawTarget();
    FlipScreen();
    return ShownAfter(waitMs);
  }

  static uint32_t ShownAt(int x, int y) {
    const std::vector<uint32_t> shown = X11WindowPixels(640, 480);
    return shown.size() == 640u * 480u ? shown[static_cast<size_t>(y) * 640 + x] : 0xDEADu;
  }

  static void Box(uint32_t colour) {
    DrawRectangle(40, 30, 200, 120, PackColor(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF), 1);
  }

  // A graphic's draw, which the 3D path queues with others.
  static void Picture(uint32_t colour) {
    GraphImage image = {};
    CreateXrgbGraphImage(160, 90, &image);
    FillGraphImage(&image, colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF, 255);
    const int graphic = MakeGraphicFromGraphImage(&image);
    FreeGraphImage(&image);
    DrawGraphicAt(40, 30, graphic, 0);
  }

  FakeClock clock;
};

TEST_F(EmulatedFrontScreenTest, AFrontScreenDrawReachesTheWindowAtTheTimersNextTick) {
  StartWith(true);
  ASSERT_NE(gScreen.frontWork, nullptr);
  EXPECT_EQ(GetFrontSurface(), gScreen.frontWork);
  ShowBlackThenTargetTheFront();

  Box(kRed);
  EXPECT_EQ(ShownAfter(0), 0u) << "the work surface holds it until the timer copies it";
  EXPECT_EQ(ShownAfter(17), kRed);
  // The timer was set again after its copy.
  Picture(kBlue);
  EXPECT_EQ(ShownAfter(17), kBlue);

  // Leaving the front screen copies at once and stops the timer.
  Box(kRed);
  SetDrawTarget(kBackScreen);
  EXPECT_EQ(ShownAt(100, 60), kRed);
  EXPECT_EQ(ShownAfterABlackFrame(100), 0u);
}

TEST_F(EmulatedFrontScreenTest, WithoutTheEmulationTheFrontScreenIsTheWindow) {
  StartWith(false);
  EXPECT_EQ(gScreen.frontWork, nullptr);
  EXPECT_EQ(GetFrontSurface(), gScreen.primary);
  ShowBlackThenTargetTheFront();
  Box(kRed);
  EXPECT_EQ(ShownAfter(0), kRed);
  EXPECT_EQ(ShownAfterABlackFrame(100), 0u);
}

}  // namespace
