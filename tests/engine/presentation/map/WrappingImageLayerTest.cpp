/*
 * Tests Panorama and Fog, two layers that draw one image across the screen from offsets kept in
 * eighths of a pixel, wrapping at 8 * 640 across and 8 * 480 down. Each test sets the panorama or
 * fog fields of RootRunner and the flags of SystemStateHub, then calls Scroll or Draw on the
 * fixture members. It then checks the offsets, the fields that were written back and pixels of the
 * back screen. The cases cover scroll speed, the parallax divisor, settings read from lines after
 * a file name, sub-pixel offsets under zoom, missing images, fog blending, and a by-name fog
 * restored from a save.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/database/Databases.h"
#include "engine/data/file/SaveBuffer.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/GraphicCache.h"
#include "engine/presentation/map/WrappingImageLayer.h"
#include "tests/engine/presentation/map/MapDrawFixture.h"
#include "tests/engine/presentation/map/MapTestImages.h"
#include "tests/support/GoldenFrame.h"

namespace {

class WrappingImageLayerTest : public MapDrawTest {
 protected:
  void SetUp() override {
    MapDrawTest::SetUp();
    UseTileMap(40, 30);
    UseImageList(0, 0);
  }
  // The panorama drawn alone on a cleared screen.
  void DrawPanorama() {
    ClearDrawTarget();
    panorama_.Draw();
  }

  // A fresh Panorama and Fog for each test; the fixture has no other layer state of its own.
  Panorama panorama_;
  Fog fog_;
};

TEST_F(WrappingImageLayerTest, SpeedEightMovesAPixelAFrameAndComesRoundAfterTheWidth) {
  // Number 0 picks the first image of the list, and the first draw loads it, as the imageIndex
  // check confirms.
  RootRunner.panorama[0] = 0;
  DrawPanorama();
  ASSERT_GE(panorama_.imageIndex, 0);
  RootRunner.panorama[1] = 8;
  const int32_t start = panorama_.offsetX;
  // At speed 8 each frame adds 8 eighths. After 640 frames that is 5120, one whole width, and the
  // modulus brings the offset back to start.
  for (int32_t frame = 1; frame <= 640; ++frame) {
    panorama_.Scroll();
    ASSERT_EQ(panorama_.offsetX, (start + 8 * frame) % (8 * 640)) << frame;
  }
  EXPECT_EQ(panorama_.offsetX, start);
  DrawPanorama();
  EXPECT_EQ(BackPixel(start / 8 + 1, 1), 0xFF2020u) << "the image's corner where the offset puts it";
}

TEST_F(WrappingImageLayerTest, TheParallaxDivisorTiesTheImageToTheMapOrToTheScreen) {
  RootRunner.panorama[0] = 0;
  DrawPanorama();
  struct Case {
    int32_t divisor;
    int32_t expectedPixelsLeft;  // for the map scrolled 100 pixels right
  };
  // Divisor 1 moves the image the full 100 pixels with the map, 0 holds it to the screen, -1 moves
  // it the other way and 2 moves it half as far.
  const Case cases[] = {{1, 100}, {0, 0}, {-1, -100}, {2, 50}};
  for (const Case& c : cases) {
    RootRunner.panoramaValue = c.divisor;
    CurrentMap.scrollX = 0;
    panorama_.Scroll();
    const int32_t before = panorama_.offsetX;
    // 400 scroll units are the 100 pixels named in the cases.
    CurrentMap.scrollX = 4 * 100;
    panorama_.Scroll();
    // Both sides are reduced modulo 5120 because offsets wrap. For divisor -1, 8 * -100 = -800
    // becomes 4320.
    const int32_t moved = ((before - panorama_.offsetX) % 5120 + 5120) % 5120;
    EXPECT_EQ(moved, (8 * c.expectedPixelsLeft % 5120 + 5120) % 5120) << "divisor " << c.divisor;
  }
}

TEST_F(WrappingImageLayerTest, ANameWithLinesSetsSpeedsAndDivisor) {
  struct Case {
    std::string text;
    int32_t divisorBefore;
    int32_t speedX, speedY, divisor;
  };
  // Lines after the name give speed x, speed y and the divisor, in that order. A bad line reads as
  // 0, "12abc" reads as 12, and a third line of 5 leaves divisor 1 while -4 or -9 leaves -1.
  // Values not given keep what was there, for example speed y 30.
  const Case cases[] = {
      {std::string(kSkyImage) + "\n4\n-2\n5", -1, 4, -2, 1},
      {std::string(kSkyImage) + "\n-7", -1, -7, 30, -1},
      {std::string(kSkyImage) + "\nx\n12abc\n-9", -1, 0, 12, -1},
      {kSkyImage, -1, 11, 30, -1},
      // A divisor the text does not give is kept as it was, half speed too.
      {kSkyImage, 2, 11, 30, 2},
      {std::string(kSkyImage) + "\n1\n2", 2, 1, 2, 2},
      {std::string(kSkyImage) + "\n1\n2\n-4", 2, 1, 2, -1},
  };
  for (const Case& c : cases) {
    // Each case starts from a new Panorama, so an earlier case's number cannot suppress the
    // by-name load.
    panorama_ = Panorama();
    RootRunner.panorama[0] = -1;
    RootRunner.panorama[1] = 11;
    RootRunner.panorama[2] = 30;
    RootRunner.panoramaValue = c.divisorBefore;
    RootRunner.panoramaFileName = c.text;
    // The changed flag together with panorama[0] = -1 asks for a load by name. The draw then sets
    // the number to -2, keeps only the first line of the name and clears the flag.
    SystemStateHub.panoramaChanged = 1;
    DrawPanorama();
    EXPECT_EQ(RootRunner.panoramaFileName, kSkyImage);
    EXPECT_EQ(RootRunner.panorama[1], c.speedX) << c.text;
    EXPECT_EQ(RootRunner.panorama[2], c.speedY) << c.text;
    EXPECT_EQ(RootRunner.panoramaValue, c.divisor) << c.text;
    EXPECT_EQ(RootRunner.panorama[0], -2);
    EXPECT_EQ(panorama_.number, -2);
    EXPECT_EQ(SystemStateHub.panoramaChanged, 0);
    EXPECT_GE(panorama_.imageIndex, 0);
  }
}

TEST_F(WrappingImageLayerTest, HalfAPixelIsAWholeOneOnlyWhenScaled) {
  RootRunner.panorama[0] = 0;
  DrawPanorama();
  // At zoom 100 the 5/8 fraction is neither rounded nor drawn, so the corner stays at pixel 0.
  panorama_.offsetX = 5;  // 5/8 of a pixel
  panorama_.offsetY = 0;
  DrawPanorama();
  EXPECT_EQ(BackPixel(0, 1), 0xFF2020u);
  EXPECT_EQ(panorama_.offsetX, 5);

  CurrentMap.zoom.zoom = 200;  // centre (0, 0): the image doubles from the corner
  DrawPanorama();
  // Under zoom 200 the 5 eighths are raised to 8, one whole pixel, which doubles to the corner at
  // x 2.
  EXPECT_EQ(panorama_.offsetX, 8);
  EXPECT_EQ(BackPixel(2, 1), 0xFF2020u);
  EXPECT_NE(BackPixel(1, 1), 0xFF2020u);

  // Only an offset below one pixel is raised; a fraction beyond whole pixels
  // is left, and the corner lies where the whole pixels put it.
  const int32_t offsets[][2] = {{4, 8}, {7, 8}, {3, 3}, {8, 8}, {45, 45}, {1399, 1399}, {3836, 3836}};
  // From these cases: 4 and 7 are raised to 8, 3 stays 3, and offsets of a pixel or more keep
  // their fraction.
  for (const auto& o : offsets) {
    panorama_.offsetX = o[0];
    panorama_.offsetY = o[0];
    DrawPanorama();
    EXPECT_EQ(panorama_.offsetX, o[1]) << o[0];
    EXPECT_EQ(panorama_.offsetY, o[1]) << o[0];
  }
  panorama_.offsetX = 45;
  panorama_.offsetY = 0;
  DrawPanorama();
  // 45 eighths are 5 whole pixels; at zoom 200 the corner lands on x 10, not 9.
  EXPECT_EQ(BackPixel(10, 1), 0xFF2020u);
  EXPECT_NE(BackPixel(9, 1), 0xFF2020u);
}

TEST_F(WrappingImageLayerTest, OffsetsNeverGoBelowZero) {
  RootRunner.panorama[0] = 0;
  DrawPanorama();
  // Extreme speeds, divisors, shakes and scrolls are combined. Each Scroll must still leave both
  // offsets inside [0, 5120) and [0, 3840).
  const int32_t speeds[] = {-8, -5000, 7, INT32_MIN, INT32_MAX};
  const int32_t divisors[] = {0, 1, -1, 3};
  const int32_t shakes[] = {0, -9999, 13};
  const int32_t scrolls[] = {0, -12345, INT32_MAX};
  for (const int32_t speed : speeds) {
    for (const int32_t divisor : divisors) {
      for (const int32_t shake : shakes) {
        for (const int32_t scroll : scrolls) {
          RootRunner.panorama[1] = speed;
          // The bitwise complement gives speed y a different value from speed x. For example 7
          // becomes -8 and INT32_MIN becomes INT32_MAX.
          RootRunner.panorama[2] = ~speed;
          RootRunner.panoramaValue = divisor;
          CurrentMap.shakeOffsetX = shake;
          CurrentMap.shakeOffsetY = -shake;
          CurrentMap.scrollX = scroll;
          CurrentMap.scrollY = scroll;
          panorama_.Scroll();
          ASSERT_GE(panorama_.offsetX, 0);
          ASSERT_LT(panorama_.offsetX, 8 * 640);
          ASSERT_GE(panorama_.offsetY, 0);
          ASSERT_LT(panorama_.offsetY, 8 * 480);
        }
      }
    }
  }
}

TEST_F(WrappingImageLayerTest, AMissingImageIsReportedOnceAndShowsNothing) {
  // Fog image 1 is named, but the file is never written.
  SystemDatabase.SetString(13, 1, 0, "Picture\\Nowhere.png");
  RootRunner.fog[0] = 1;
  ClearDrawTarget();
  // Two draws yield one report of three lines: the message, the name and an empty line.
  fog_.Draw();
  fog_.Draw();
  EXPECT_EQ(errorLines, (std::vector<std::string>{"フォグ画像1番に変更されましたが、画像がありません！",
                                                  "Picture\\Nowhere.png", ""}));
  // The number is kept although no image loaded, so the next draw does not report again.
  EXPECT_EQ(fog_.number, 1);
  EXPECT_EQ(fog_.imageIndex, -1);

  errorLines.clear();
  RootRunner.panoramaFileName = "Picture\\Gone.png";
  SystemStateHub.panoramaChanged = 1;
  DrawPanorama();
  EXPECT_EQ(errorLines, (std::vector<std::string>{"遠景画像が変更されましたが、以下の画像はありません！",
                                                  "Picture\\Gone.png", ""}));
  // A by-name panorama whose file is missing reports the same way and keeps no image.
  EXPECT_EQ(panorama_.imageIndex, -1);

  // An empty name asks for no image.
  RootRunner.panoramaFileName = "";
  SystemStateHub.panoramaChanged = 1;
  DrawPanorama();
  // An empty name sets the number to -1.
  EXPECT_EQ(RootRunner.panorama[0], -1);
}

TEST_F(WrappingImageLayerTest, ANumberPastTheImageListShowsNothing) {
  RootRunner.fog[0] = 7;  // the list holds two images
  ClearDrawTarget();
  const uint64_t clear = HashBackScreen();
  fog_.Draw();
  EXPECT_EQ(fog_.number, 7);
  EXPECT_EQ(fog_.imageIndex, -1);
  EXPECT_EQ(HashBackScreen(), clear);
  // The report is taken as the last three lines.
  ASSERT_GE(errorLines.size(), 3u);
  EXPECT_EQ(errorLines[errorLines.size() - 3], "フォグ画像7番に変更されましたが、画像がありません！");
}

TEST_F(WrappingImageLayerTest, AnImageSmallerThanTheScreenCoversOnlyItsOwnSizeFromTheCorner) {
  WriteImage("Picture\\Small.png", PixelImage(64, 48, 0x336699));
  SystemDatabase.SetString(13, 0, 0, "Picture\\Small.png");
  RootRunner.panorama[0] = 0;
  DrawPanorama();
  struct Case {
    int32_t zoom;  // centre (0, 0)
    int32_t offsetX;
    int32_t width, height;  // what the image covers
  };
  // At zoom 200 the 64 x 48 image covers 128 x 96, and the offset does not move it off the corner.
  const Case cases[] = {{100, 0, 64, 48}, {100, 8 * 10 + 3, 64, 48}, {200, 8 * 10 + 5, 128, 96}};
  for (const Case& c : cases) {
    CurrentMap.zoom.zoom = c.zoom;
    panorama_.offsetX = c.offsetX;
    SetBlendMode(0, 255);
    // The screen is filled with 0x402010 first, so uncovered pixels can be told apart from the
    // image.
    DrawRectangle(0, 0, 640, 480, PackColor(0x40, 0x20, 0x10), 1);
    panorama_.Draw();
    EXPECT_EQ(BackPixel(0, 0), 0x336699u) << "zoom " << c.zoom;
    EXPECT_EQ(BackPixel(c.width - 1, c.height - 1), 0x336699u) << "zoom " << c.zoom;
    EXPECT_EQ(BackPixel(c.width, 0), 0x402010u) << "zoom " << c.zoom;
    EXPECT_EQ(BackPixel(0, c.height), 0x402010u) << "zoom " << c.zoom;
    EXPECT_EQ(BackPixel(639, 479), 0x402010u) << "zoom " << c.zoom;
  }
}

TEST_F(WrappingImageLayerTest, TheFogBlendsByItsKindAndOpacity) {
  WriteImage("Picture\\Grey.png", PixelImage(640, 480, 0x808080));
  SystemDatabase.SetString(13, 1, 0, "Picture\\Grey.png");
  RootRunner.fog[0] = 1;
  struct Case {
    int32_t kind;
    int32_t opacity;
    uint32_t expected;  // over a screen of 0x402010
  };
  // From the cases: 0 covers fully, and -3 at opacity 128 gives the midpoint, for example (0x80 +
  // 0x40) / 2 = 0x60. Kind 1 adds (0x80 + 0x40 = 0xC0), kind 2 gives black, and kind 3 multiplies
  // (0x40 * 0x80 / 0x100 = 0x20), with opacity 300 acting as full strength.
  const Case cases[] = {
      {0, 255, 0x808080}, {-3, 128, 0x605048}, {1, 255, 0xC0A090}, {2, 255, 0x000000}, {3, 300, 0x201008},
  };
  for (const Case& c : cases) {
    RootRunner.fog[3] = c.kind;
    RootRunner.fog[4] = c.opacity;
    SetBlendMode(0, 255);
    DrawRectangle(0, 0, 640, 480, PackColor(0x40, 0x20, 0x10), 1);
    fog_.Draw();
    EXPECT_EQ(BackPixel(100, 100), c.expected) << "kind " << c.kind;
  }
}

// A game saved after a fog was asked for by name but before it was drawn
// keeps the whole name text; loaded in a new run, a fresh fog takes it by
// number (-2) and must read the settings after the name as the by-name
// change does.
TEST_F(WrappingImageLayerTest, AByNameFogSavedBeforeItsFirstDrawLoadsWithItsSettings) {
  // Number -2 marks a fog that was taken by name. The speeds are zeroed so the restored values can
  // only come from the name text.
  RootRunner.fog[0] = -2;  // an earlier by-name fog
  RootRunner.fog[1] = RootRunner.fog[2] = 0;
  RootRunner.fogFileName = std::string(kSkyImage) + "\n4\n-2\n5";
  SystemStateHub.fogChanged = 1;
  SaveBuffer out;
  ASSERT_TRUE(RootRunner.WriteState(out));

  // The new run: the flag is not part of the save.
  SystemStateHub.fogChanged = 0;
  SaveBuffer in(std::vector<uint8_t>(out.Data(), out.Data() + out.Size()));
  RootEventRunner loaded;
  ASSERT_TRUE(loaded.ReadState(in, 111));
  // The loaded state replaces the live one, as a new run would have it.
  RootRunner = loaded;
  fog_ = Fog();
  ClearDrawTarget();
  // The fresh Fog reads the lines after the name: speeds 4 and -2, and a third line of 5 yields
  // divisor 1.
  fog_.Draw();
  EXPECT_TRUE(errorLines.empty()) << errorLines[0];
  EXPECT_GE(fog_.imageIndex, 0);
  EXPECT_EQ(fog_.number, -2);
  EXPECT_EQ(RootRunner.fogFileName, kSkyImage);
  EXPECT_EQ(RootRunner.fog[1], 4);
  EXPECT_EQ(RootRunner.fog[2], -2);
  EXPECT_EQ(RootRunner.fogValue, 1);
}

}  // namespace
