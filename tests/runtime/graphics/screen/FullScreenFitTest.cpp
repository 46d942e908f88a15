// Full screen on a real X server without a window manager (ctest runs each
// case under xvfb-run, with Mesa's software OpenGL): the window is asked to
// cover the 1600 x 1200 desktop, then answered with other sizes, as a
// window manager may; on the software and the 3D path every size shows the
// whole 640 x 480 picture at the largest size that fits, centred, black
// around it, and the mouse maps back to the screen's pixels through it.

#include <string>

#include "tests/runtime/graphics/screen/FullScreenFixture.h"

namespace {

using namespace full_screen;

const WindowCase kWindows[] = {
    {1600, 1200, {0, 0, 1600, 1200}},  // the desktop, as asked for
    {1024, 768, {0, 0, 1024, 768}},    // larger than the screen
    {640, 480, {0, 0, 640, 480}},      // kept at the screen's own size
    {1280, 720, {160, 0, 960, 720}},   // wide: black left and right
    {800, 1000, {0, 200, 800, 600}},   // tall: black above and below
};

class FullScreenFit : public FullScreenFixture {
 protected:
  void ExpectEveryWindowSizeFitted() {
    for (const WindowCase& c : kWindows) {
      if (c.width != kWindows[0].width || c.height != kWindows[0].height) WindowManagerGives(c.width, c.height);
      ExpectTheWholePictureFitted(c);
    }
  }
};

TEST_F(FullScreenFit, TheSoftwarePathShowsTheWholePictureInEveryWindowItGets) {
  StartFullScreen(true);
  ExpectEveryWindowSizeFitted();
}

TEST_F(FullScreenFit, TheSoftwarePathDoesSoThroughSdlsSoftwareRenderer) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  StartFullScreen(true);
  ExpectEveryWindowSizeFitted();
}

TEST_F(FullScreenFit, The3DPathShowsTheWholePictureInEveryWindowItGets) {
  StartFullScreen(false);
  ExpectEveryWindowSizeFitted();
}

TEST_F(FullScreenFit, ASwitchToFullScreenCoversTheDesktopAndTheWindowComesBack) {
  Start(true, 1);
  const Rect windowed = WindowOnDesktop();
  ASSERT_EQ(windowed.width, 640);
  ASSERT_EQ(windowed.height, 480);

  ASSERT_EQ(ChangeWindowMode(0), 0);
  const Rect full = WindowOnDesktop();
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  ExpectTheWholePictureFitted(kWindows[0]);

  ASSERT_EQ(ChangeWindowMode(1), 0);
  const Rect back = WindowOnDesktop();
  EXPECT_EQ(back.x, windowed.x);
  EXPECT_EQ(back.y, windowed.y);
  ExpectTheWholePictureFitted(WindowCase{640, 480, {0, 0, 640, 480}});
}

struct MousePoint {
  int x;  // window pixels; negative counts from the right or bottom edge
  int y;
  int screenX;
  int screenY;
};

TEST_F(FullScreenFit, TheMouseMapsToTheScreensPixelsThroughTheFit) {
  StartFullScreen(true);
  for (const WindowCase& c : kWindows) {
    if (c.width != kWindows[0].width || c.height != kWindows[0].height) WindowManagerGives(c.width, c.height);
    const Rect& p = c.picture;
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    // Each point differs from the one before it: the window system reports
    // no motion to where the pointer is already.
    const MousePoint points[] = {
        {p.x, p.y, 0, 0},                                   // the picture's top-left corner
        {p.x + p.width - 1, p.y + p.height - 1, 639, 479},  // its bottom-right corner
        {p.x + p.width / 2, p.y + p.height / 2, 320, 240},  // its centre
        {c.width - 1, 0, 639, 0},                           // the window's corners, in the border
        {0, c.height - 1, 0, 479},                          // where there is one
    };
    for (const MousePoint& m : points) {
      int x = -1;
      int y = -1;
      MouseAt(m.x, m.y, &x, &y);
      EXPECT_EQ(x, m.screenX) << size << " at " << m.x << "," << m.y;
      EXPECT_EQ(y, m.screenY) << size << " at " << m.x << "," << m.y;
    }
    // Placing the cursor goes the other way: on the picture's last pixel.
    SetMousePosition(639, 479);
    XSync(display_, False);
    int px = -1;
    int py = -1;
    PointerInWindow(&px, &py);
    EXPECT_GE(px, p.x + p.width * 639 / 640) << size;
    EXPECT_LT(px, p.x + p.width) << size;
    EXPECT_GE(py, p.y + p.height * 479 / 480) << size;
    EXPECT_LT(py, p.y + p.height) << size;
  }
}


// The mouse on the pixel it points at: with the pointer at each window pixel
// across the picture (every phase of the scale), the layer's mouse position
// names the column and the row that the window shows there.
class FullScreenMouse : public FullScreenFit {
 protected:
  void ExpectTheMouseNamesWhatTheWindowShows(const WindowCase& c) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(MouseMismatches(c, true), 0) << "columns at " << size;
    EXPECT_EQ(MouseMismatches(c, false), 0) << "rows at " << size;
  }

  void ExpectTheMouseNamesWhatEveryWindowSizeShows() {
    for (const WindowCase& c : kWindows) {
      if (c.width != kWindows[0].width || c.height != kWindows[0].height) WindowManagerGives(c.width, c.height);
      ExpectTheMouseNamesWhatTheWindowShows(c);
    }
  }
};

TEST_F(FullScreenMouse, OnTheSoftwarePathTheMouseNamesThePixelTheWindowShows) {
  StartFullScreen(true);
  ExpectTheMouseNamesWhatEveryWindowSizeShows();
}

TEST_F(FullScreenMouse, OnTheSoftwarePathThroughSdlsSoftwareRendererTheMouseNamesThePixelTheWindowShows) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  StartFullScreen(true);
  ExpectTheMouseNamesWhatEveryWindowSizeShows();
}

TEST_F(FullScreenMouse, OnThe3DPathTheMouseNamesThePixelTheWindowShows) {
  StartFullScreen(false);
  ExpectTheMouseNamesWhatEveryWindowSizeShows();
}

// F4's fit in a window: a scale that is not whole, the picture stretched
// over the window from its top-left corner.
const WindowCase kWindowAtF4sScale = {998, 748, {0, 0, 998, 748}};

TEST_F(FullScreenMouse, InAWindowAtF4sScaleOnTheSoftwarePathTheMouseNamesThePixelTheWindowShows) {
  SetWindowScale(1.56);
  Start(true, 1);
  ExpectTheMouseNamesWhatTheWindowShows(kWindowAtF4sScale);
}

TEST_F(FullScreenMouse, InAWindowAtF4sScaleOnThe3DPathTheMouseNamesThePixelTheWindowShows) {
  SetWindowScale(1.56);
  Start(false, 1);
  ExpectTheMouseNamesWhatTheWindowShows(kWindowAtF4sScale);
}

}  // namespace
