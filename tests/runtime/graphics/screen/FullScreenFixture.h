#pragma once
// The layer in full screen (or a window) on a real X server without a window
// manager, for tests that ctest runs under xvfb-run with Mesa's software
// OpenGL: the window as the X server has it, the pictures drawn to tell the
// picture's corners, centre and pixels apart, the window's pixels read back,
// and the pointer moved by the X server.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Movan.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/host/window/SdlWindow.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TestDirectory.h"

// Last: the window system's macros clash with the test framework's names.
#include "tests/support/X11WindowPixels.h"

namespace full_screen {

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

// A size the window gets, and where the picture must lie in it.
struct WindowCase {
  int width;
  int height;
  Rect picture;
};

inline void KeepGraphics() {}

class FullScreenFixture : public ::testing::Test {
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

  // The X server's screen.
  void ScreenSize(int* width, int* height) const {
    *width = DisplayWidth(display_, DefaultScreen(display_));
    *height = DisplayHeight(display_, DefaultScreen(display_));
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

  // One-pixel columns (or rows) in turn green and red, red on the odd ones:
  // a pixel one off shows the other colour.
  static void DrawColumns() {
    SetDrawTarget(kBackScreen);
    DrawRectangle(0, 0, 640, 480, PackColor(0, 255, 0), 1);
    for (int x = 1; x < 640; x += 2) DrawRectangle(x, 0, x + 1, 480, PackColor(255, 0, 0), 1);
  }
  static void DrawRows() {
    SetDrawTarget(kBackScreen);
    DrawRectangle(0, 0, 640, 480, PackColor(0, 255, 0), 1);
    for (int y = 1; y < 480; y += 2) DrawRectangle(0, y, 640, y + 1, PackColor(255, 0, 0), 1);
  }

  // Shows a picture twice (the first show may meet a size not yet taken up
  // by the drawing) and reads the window.
  std::vector<uint32_t> Shown(int width, int height, void (*draw)() = DrawPicture) {
    draw();
    FlipScreen();
    for (int i = 0; i < 5; ++i) PumpMessages();
    draw();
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

  // The layer's mouse position once the pointer is at a window pixel.
  void MouseAt(int x, int y, int* screenX, int* screenY) {
    XWarpPointer(display_, 0, window_, 0, 0, 0, 0, x, y);
    XSync(display_, False);
    for (int i = 0; i < 3; ++i) PumpMessages();
    GetMousePosition(screenX, screenY);
  }

  // With the columns (or rows) shown, the pointer is moved to every window
  // pixel of the picture across its middle row (down its middle column, for
  // rows): the count of pixels where the colour the window shows differs
  // from the colour of the column (row) that the layer's mouse position
  // names. A window pixel whose centre lies exactly on the edge between two
  // screen pixels is left out: there each renderer's own rounding picks the
  // side.
  int MouseMismatches(const WindowCase& c, bool columns) {
    const std::vector<uint32_t> shown = Shown(c.width, c.height, columns ? DrawColumns : DrawRows);
    if (shown.size() != static_cast<size_t>(c.width) * static_cast<size_t>(c.height)) return -1;
    const Rect& p = c.picture;
    const int midX = p.x + p.width / 2;
    const int midY = p.y + p.height / 2;
    int x = 0;
    int y = 0;
    // From elsewhere, so that the first pixel is a move.
    MouseAt(midX + 1, midY + 1, &x, &y);
    int mismatches = 0;
    const int count = columns ? p.width : p.height;
    const int64_t screen = columns ? 640 : 480;
    for (int i = 0; i < count; ++i) {
      if ((2 * i + 1) * screen % (2 * count) == 0) continue;
      const int wx = columns ? p.x + i : midX;
      const int wy = columns ? midY : p.y + i;
      MouseAt(wx, wy, &x, &y);
      const int named = columns ? x : y;
      const uint32_t want = named % 2 == 1 ? kRed : kGreen;
      if (shown[static_cast<size_t>(wy) * static_cast<size_t>(c.width) + wx] != want) ++mismatches;
    }
    return mismatches;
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

}  // namespace full_screen
