// Full screen on an X server whose screen is smaller than the 640 x 480
// picture in one direction or both (ctest runs each case on each such
// screen): the window covers the screen and shows the whole picture, as
// large as it fits, centred, black beside it, on both drawing paths; the
// mouse names the pixels the window shows.

#include <string>

#include "tests/runtime/graphics/screen/FullScreenFixture.h"

namespace {

using namespace full_screen;

// Each screen's size, and where the picture must lie on it.
const WindowCase kScreens[] = {
    {500, 400, {0, 12, 500, 375}},   // smaller both ways
    {600, 800, {0, 175, 600, 450}},  // narrower, and taller
    {800, 450, {100, 0, 600, 450}},  // lower, and wider
    {320, 240, {0, 0, 320, 240}},    // a quarter of the picture's area
};

class FullScreenOnASmallScreen : public FullScreenFixture {
 protected:
  void ExpectTheWholePictureAndTheMouseThroughIt() {
    int width = 0;
    int height = 0;
    ScreenSize(&width, &height);
    const WindowCase* screen = nullptr;
    for (const WindowCase& c : kScreens) {
      if (c.width == width && c.height == height) screen = &c;
    }
    ASSERT_NE(screen, nullptr) << "no case for a screen of " << width << "x" << height;
    ExpectTheWholePictureFitted(*screen);
    EXPECT_EQ(MouseMismatches(*screen, true), 0) << "columns";
    EXPECT_EQ(MouseMismatches(*screen, false), 0) << "rows";
  }
};

TEST_F(FullScreenOnASmallScreen, TheSoftwarePathShowsTheWholePictureAndTheMouseNamesItsPixels) {
  StartFullScreen(true);
  ExpectTheWholePictureAndTheMouseThroughIt();
}

TEST_F(FullScreenOnASmallScreen, The3DPathShowsTheWholePictureAndTheMouseNamesItsPixels) {
  StartFullScreen(false);
  ExpectTheWholePictureAndTheMouseThroughIt();
}

}  // namespace
