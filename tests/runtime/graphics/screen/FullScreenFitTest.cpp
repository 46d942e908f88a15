// Full screen on a real X server without a window manager (ctest runs each
// case under xvfb-run, with Mesa's software OpenGL): the window is asked to
// cover the 1600 x 1200 desktop, then answered with other sizes, as a
// window manager may; on the software and the 3D path every size shows the
// whole 640 x 480 picture at the largest size that fits, centred, black
// around it, and the mouse maps back to the screen's pixels through it.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/Movan.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/host/window/SdlWindow.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TestDirectory.h"

// Last: the window system's macros clash with the test framework's names.
#include "tests/support/X11WindowPixels.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kWhite = 0xFFFFFF;

struct Rect {
  int x;
  int y;
  int width;
  int height;
};

// The sizes the window gets, and where the picture must lie in each.
struct WindowCase {
  int width;
  int height;
  Rect picture;
};

const WindowCase kWindows[] = {
    {1600, 1200, {0, 0, 1600, 1200}},  // the desktop, as asked for
    {1024, 768, {0, 0, 1024, 768}},    // larger than the screen
    {640, 480, {0, 0, 640, 480}},      // kept at the screen's own size
    {1280, 720, {160, 0, 960, 720}},   // wide: black left and right
    {800, 1000, {0, 200, 800, 600}},   // tall: black above and below
};

void KeepGraphics() {}

class FullScreenFit : public ::testing::Test {
 protected:
  void TearDown() override {
    LayerEnd();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
  }

  void StartFullScreen(bool software) { Start(software, 0); }

  void Start(bool software, int windowMode) {
    SetWindowTitle(("FullScreenFit-" + std::to_string(getpid())).c_str());
    ChangeWindowMode(windowMode);
    SetRunInBackground(1);
    // A focus the window system moves elsewhere keeps the game.
    SetGraphicsRestoreHandler(KeepGraphics);
    ASSERT_EQ(SetScreenMode(640, 480, 32, -1), 0);
    if (software) {
      Enable3DDrawing(0);
      EnableHardwareDrawing(0);
    }
    ASSERT_EQ(LayerInit(), 0);
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    ASSERT_EQ(IsSoftwareScreens(), software ? 1 : 0);
    ASSERT_TRUE(X11WindowOf(&display_, &window_));
  }

  static bool X11WindowOf(Display** display, ::Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!HostSdlWindow() || !SDL_GetWindowWMInfo(HostSdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) {
      return false;
    }
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
  }

  // The window's size as the X server has it.
  void WindowSize(int* width, int* height) const {
    Rect r = WindowOnDesktop();
    *width = r.width;
    *height = r.height;
  }

  // The window's place and size on the desktop, as the X server has them.
  Rect WindowOnDesktop() const {
    XSync(display_, False);
    XWindowAttributes a;
    XGetWindowAttributes(display_, window_, &a);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window_, a.root, 0, 0, &x, &y, &child);
    return Rect{x, y, a.width, a.height};
  }

  // What a window manager does when it answers the full-screen request
  // with its own size. The pointer stays on the window, where the focus of
  // a server without a window manager follows it.
  void WindowManagerGives(int width, int height) {
    XWarpPointer(display_, 0, window_, 0, 0, 0, 0, 1, 1);
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
    for (int i = 0; i < 5; ++i) PumpMessages();
  }

  // Four quadrants and a white centre, so that each corner of the picture
  // and its middle have their own colour.
  static void DrawPicture() {
    SetDrawTarget(kBackScreen);
    ClearDrawTarget();
    DrawRectangle(0, 0, 320, 240, PackColor(255, 0, 0), 1);
    DrawRectangle(320, 0, 640, 240, PackColor(0, 255, 0), 1);
    DrawRectangle(0, 240, 320, 480, PackColor(0, 0, 255), 1);
    DrawRectangle(320, 240, 640, 480, PackColor(255, 255, 0), 1);
    DrawRectangle(300, 220, 340, 260, PackColor(255, 255, 255), 1);
  }

  // Shows the picture twice (the first show may meet a size not yet taken
  // up by the drawing) and reads the window.
  std::vector<uint32_t> Shown(int width, int height) {
    DrawPicture();
    FlipScreen();
    for (int i = 0; i < 5; ++i) PumpMessages();
    DrawPicture();
    FlipScreen();
    return X11WindowPixels(HostSdlWindow(), width, height);
  }

  // The picture's corners and centre in their colours, the border black.
  void ExpectTheWholePictureFitted(const WindowCase& c) {
    int width = 0;
    int height = 0;
    WindowSize(&width, &height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    const std::vector<uint32_t> shown = Shown(c.width, c.height);
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
    const auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * static_cast<size_t>(c.width) + x]; };
    const Rect& p = c.picture;
    const int right = p.x + p.width - 1;
    const int bottom = p.y + p.height - 1;
    const int midX = p.x + p.width / 2;
    const int midY = p.y + p.height / 2;
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(at(p.x, p.y), kRed) << size;
    EXPECT_EQ(at(right, p.y), kGreen) << size;
    EXPECT_EQ(at(p.x, bottom), kBlue) << size;
    EXPECT_EQ(at(right, bottom), kYellow) << size;
    EXPECT_EQ(at(midX, midY), kWhite) << size;
    if (p.x > 0) {
      EXPECT_EQ(at(0, midY), kBlack) << size;
      EXPECT_EQ(at(p.x - 1, midY), kBlack) << size;
      EXPECT_EQ(at(right + 1, midY), kBlack) << size;
      EXPECT_EQ(at(c.width - 1, midY), kBlack) << size;
    }
    if (p.y > 0) {
      EXPECT_EQ(at(midX, 0), kBlack) << size;
      EXPECT_EQ(at(midX, p.y - 1), kBlack) << size;
      EXPECT_EQ(at(midX, bottom + 1), kBlack) << size;
      EXPECT_EQ(at(midX, c.height - 1), kBlack) << size;
    }
  }

  void ExpectEveryWindowSizeFitted() {
    for (const WindowCase& c : kWindows) {
      if (c.width != kWindows[0].width || c.height != kWindows[0].height) WindowManagerGives(c.width, c.height);
      ExpectTheWholePictureFitted(c);
    }
  }

  // The layer's mouse position once the pointer is at a window pixel.
  void MouseAt(int x, int y, int* screenX, int* screenY) {
    XWarpPointer(display_, 0, window_, 0, 0, 0, 0, x, y);
    XSync(display_, False);
    for (int i = 0; i < 3; ++i) PumpMessages();
    GetMousePosition(screenX, screenY);
  }

  // Where the X server has the pointer, in window pixels.
  void PointerInWindow(int* x, int* y) const {
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    unsigned mask = 0;
    XQueryPointer(display_, window_, &root, &child, &rootX, &rootY, x, y, &mask);
  }

  Display* display_ = nullptr;
  ::Window window_ = 0;

 private:
  TestDirectory dir_;
  ScopedCurrentDirectory inDir_{dir_.Path()};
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

}  // namespace
