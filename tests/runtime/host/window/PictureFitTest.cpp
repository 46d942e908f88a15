#include <gtest/gtest.h>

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
      {161, 1, 0, 0},         // still the first screen pixel
      {162, 2, 1, 1},         // the next one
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

TEST(HostPictureFit, EveryScreenPixelMapsToAWindowPixelThatMapsBack) {
  const HostPictureFit fits[] = {{0, 0, 1024, 768}, {160, 0, 960, 720}, {0, 200, 800, 600}, {0, 0, 640, 480}};
  for (const HostPictureFit& fit : fits) {
    for (int s = 0; s < 640; ++s) {
      int x = s;
      int y = s * 3 / 4;
      HostFitScreenToWindow(fit, 640, 480, &x, &y);
      ASSERT_GE(x, fit.x);
      ASSERT_GE(y, fit.y);
      HostFitWindowToScreen(fit, 640, 480, &x, &y);
      ASSERT_EQ(x, s) << fit.width << "x" << fit.height;
      ASSERT_EQ(y, s * 3 / 4) << fit.width << "x" << fit.height;
    }
  }
  // The corners land on the picture's corners.
  int x = 0;
  int y = 0;
  HostFitScreenToWindow(HostPictureFit{160, 0, 960, 720}, 640, 480, &x, &y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 0);
}

}  // namespace
