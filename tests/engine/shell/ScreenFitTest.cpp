// F4's fit on a table of screens. The sizes are work areas' client sizes
// under a window manager whose frame is 20 pixels of title bar and 1 of
// border (2 wide, 21 high), or none.

#include "engine/shell/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenFitTest, TheWindowIsTheRulesSizeWhereThatFitsAndTheLargestThatFitsWhereNot) {
  struct Case {
    const char* screen;
    int width, height;
    double scale;
  } cases[] = {
      // Wide screens take the height's scale less the margin.
      {"1920x1080 (16:9)", 1918, 1059, 1059 / 480.0 - 0.04},
      {"1280x800 (16:10)", 1278, 779, 779 / 480.0 - 0.04},
      // About as wide as the picture: the width's scale less the margin.
      {"1280x1024 (5:4)", 1278, 1003, 1278 / 640.0 - 0.04},
      {"1024x768 (4:3)", 1022, 747, 1022 / 640.0 - 0.04},
      {"800x600 (4:3), no window manager", 800, 600, 800 / 640.0 - 0.04},
      // There the width's scale would make the window taller than the area.
      {"1024x768 (4:3), 24-pixel panel", 1022, 723, 723 / 480.0},
      {"1024x744, no panel", 1022, 723, 723 / 480.0},
      {"800x600 (4:3), 28-pixel panel", 798, 551, 551 / 480.0},
      {"1024x760 (4:3 less 8)", 1022, 739, 739 / 480.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const double scale = ScreenFitScale(c.width, c.height);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    // The window, truncated as its size is, lies inside the area.
    EXPECT_LE(static_cast<int>(640 * scale), c.width);
    EXPECT_LE(static_cast<int>(480 * scale), c.height);
    // and is as large as the rule's margin (0.04 of the picture) lets it be.
    EXPECT_TRUE(static_cast<int>(640 * scale) >= c.width - 26 || static_cast<int>(480 * scale) >= c.height - 20);
  }
}

}  // namespace
