#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/host/window/PictureFit.h"

namespace {

struct FitCase {
  int windowWidth;
  int windowHeight;
  HostPictureFit want;
};

// A 640 x 480 screen in windows of several sizes.
const FitCase kFits[] = {
    {640, 480, {0, 0, 640, 480}},      // the screen's own size
    {1024, 768, {0, 0, 1024, 768}},    // larger, the same proportions
    {1280, 720, {160, 0, 960, 720}},   // wider: black on the left and right
    {800, 1000, {0, 200, 800, 600}},   // taller: black above and below
    {1366, 768, {171, 0, 1024, 768}},  // an odd border: the extra pixel goes right
    {320, 240, {0, 0, 320, 240}},      // smaller than the screen
    {500, 400, {0, 12, 500, 375}},     // smaller, and taller
    {600, 800, {0, 175, 600, 450}},    // narrower, taller than the screen
    {800, 450, {100, 0, 600, 450}},    // lower, wider than the screen
    {1, 1, {0, 0, 1, 1}},              // never below a pixel
};

TEST(HostPictureFit, TheLargestRectangleOfTheScreensProportionsCentred) {
  for (const FitCase& c : kFits) {
    const HostPictureFit fit = HostFitPicture(c.windowWidth, c.windowHeight, 640, 480);
    EXPECT_EQ(fit.x, c.want.x) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(fit.y, c.want.y) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(fit.width, c.want.width) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(fit.height, c.want.height) << c.windowWidth << "x" << c.windowHeight;
  }
  // Without a size to fit to, the whole window.
  const HostPictureFit none = HostFitPicture(800, 600, 0, 480);
  EXPECT_EQ(none.width, 800);
  EXPECT_EQ(none.height, 600);
}

struct PointCase {
  int windowX;
  int windowY;
  int screenX;
  int screenY;
};

TEST(HostPictureFit, WindowPixelsMapToTheScreenAtTheCornersTheCentreAndTheBorder) {
  // 1280 x 720: the picture at (160, 0), 960 x 720, 1.5 window pixels a
  // screen pixel.
  const HostPictureFit fit = {160, 0, 960, 720};
  const PointCase points[] = {
      {160, 0, 0, 0},         // the picture's top-left corner
      {1119, 719, 639, 479},  // its bottom-right corner
      {1119, 0, 639, 0},      // top-right
      {160, 719, 0, 479},     // bottom-left
      {640, 360, 320, 240},   // the centre
      {161, 1, 1, 1},         // its centre lies in the next screen pixel
      {162, 2, 1, 1},         // and this one's too
      {163, 3, 2, 2},         // the third
      {0, 360, 0, 240},       // the border on the left: the nearest edge
      {159, 360, 0, 240},     // its last pixel
      {1120, 360, 639, 240},  // the border on the right
      {1279, 719, 639, 479},  // the window's corner
      {-5, -5, 0, 0},         // outside the window (a held button)
  };
  for (const PointCase& p : points) {
    int x = p.windowX;
    int y = p.windowY;
    HostFitWindowToScreen(fit, 640, 480, &x, &y);
    EXPECT_EQ(x, p.screenX) << p.windowX << "," << p.windowY;
    EXPECT_EQ(y, p.screenY) << p.windowX << "," << p.windowY;
  }
}

// The window sizes of the mapping's tables: larger at the screen's
// proportions, wider, taller, wider with an odd border, the screen's own
// size and smaller.
const int kMappedWindows[][2] = {{1024, 768}, {1280, 720}, {800, 1000}, {1366, 768}, {640, 480}, {500, 400}};

// Where each window pixel of the fitted picture lands, on one axis: the
// screen pixel under the window pixel's centre, as the renderers sample.
int ScreenPixelUnderCentre(int offset, int fitted, int screen) {
  return static_cast<int>(std::floor((offset + 0.5) * screen / fitted));
}

TEST(HostPictureFit, EveryWindowPixelOfThePictureMapsToTheScreenPixelUnderItsCentre) {
  for (const auto& window : kMappedWindows) {
    const HostPictureFit fit = HostFitPicture(window[0], window[1], 640, 480);
    const std::string size = std::to_string(window[0]) + "x" + std::to_string(window[1]);
    for (int o = 0; o < fit.width; ++o) {
      int x = fit.x + o;
      int y = fit.y;
      HostFitWindowToScreen(fit, 640, 480, &x, &y);
      ASSERT_EQ(x, ScreenPixelUnderCentre(o, fit.width, 640)) << size << " column " << o;
    }
    for (int o = 0; o < fit.height; ++o) {
      int x = fit.x;
      int y = fit.y + o;
      HostFitWindowToScreen(fit, 640, 480, &x, &y);
      ASSERT_EQ(y, ScreenPixelUnderCentre(o, fit.height, 480)) << size << " row " << o;
    }
  }
}

TEST(HostPictureFit, EveryScreenPixelMapsToAWindowPixelThatMapsBack) {
  for (const auto& window : kMappedWindows) {
    const HostPictureFit fit = HostFitPicture(window[0], window[1], 640, 480);
    // Which screen pixels the window shows: all of them unless the picture
    // is smaller than the screen.
    std::vector<bool> shownX(640, false);
    std::vector<bool> shownY(480, false);
    for (int o = 0; o < fit.width; ++o) shownX[ScreenPixelUnderCentre(o, fit.width, 640)] = true;
    for (int o = 0; o < fit.height; ++o) shownY[ScreenPixelUnderCentre(o, fit.height, 480)] = true;
    for (int s = 0; s < 640; ++s) {
      const int sy = s * 3 / 4;
      int x = s;
      int y = sy;
      HostFitScreenToWindow(fit, 640, 480, &x, &y);
      ASSERT_GE(x, fit.x);
      ASSERT_LT(x, fit.x + fit.width);
      ASSERT_GE(y, fit.y);
      ASSERT_LT(y, fit.y + fit.height);
      HostFitWindowToScreen(fit, 640, 480, &x, &y);
      // A pixel the window leaves out gives a neighbour that it shows.
      if (shownX[s]) {
        ASSERT_EQ(x, s) << fit.width << "x" << fit.height;
      } else {
        ASSERT_EQ(std::abs(x - s), 1) << fit.width << "x" << fit.height << " at " << s;
      }
      if (shownY[sy]) {
        ASSERT_EQ(y, sy) << fit.width << "x" << fit.height;
      } else {
        ASSERT_EQ(std::abs(y - sy), 1) << fit.width << "x" << fit.height << " at " << sy;
      }
    }
  }
  // The corners land on the picture's corners.
  int x = 0;
  int y = 0;
  HostFitScreenToWindow(HostPictureFit{160, 0, 960, 720}, 640, 480, &x, &y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 0);
  x = 639;
  y = 479;
  HostFitScreenToWindow(HostPictureFit{160, 0, 960, 720}, 640, 480, &x, &y);
  EXPECT_EQ(x, 1119);
  EXPECT_EQ(y, 719);
}

}  // namespace
