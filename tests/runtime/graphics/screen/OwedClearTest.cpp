/*
 * Checks that a back-screen clear whose work is left owed ends in the same frame as a clear
 * carried out at once, at 16 and at 32 bits per pixel. SetUp starts the layer at the parameter's
 * depth and makes the pictures and fonts the cases draw. Frame fills the settled back image with
 * non-black bytes, clears, and either settles the image at once or leaves the clear owed, and the
 * case's lambda then draws and returns the screen as bytes. Two more tests check that a flip after
 * a bare clear is black and that a clear leaves the depth image at 0xFFFF.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/graphics/graphic/DrawOperations.h"
#include "runtime/graphics/graphic/DrawTarget.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/Present.h"
#include "tests/runtime/graphics/GraphicsFixture.h"

namespace {

// Every frame runs twice from the same stale back image: once as the layer
// runs it, the clear owed, and once with the clear done at once. Each ends
// by reading the screen the way the case names; the two must agree.
class OwedClearTest : public GraphicsFixture, public ::testing::WithParamInterface<int> {
 protected:
  // The parameter, 16 or 32, is the depth Start is given. The back screen is made the draw target
  // so every case's draws land on it, and magenta is made the transparent colour to match the band
  // that Picture paints into keyed pictures.
  void SetUp() override {
    GraphicsFixture::SetUp();
    Start(GetParam());
    ASSERT_EQ(SetDrawTarget(kBackScreen), 0);
    SetTransparentColor(255, 0, 255);
    sky = Picture(640, 480, 1, false);
    small = Picture(100, 80, 2, false);
    sprite = Picture(40, 30, 3, true);
    capture = CreateBlankGraphic(200, 150, 1);
    // plainFont serves the string case and smoothFont the smooth-glyph case; font creation reports
    // failure as -1, which is why these two are checked with ASSERT_NE rather than ASSERT_GE.
    plainFont = CreateFontToHandle(nullptr, 16, 6, 1, -1, 2, 0, -1, -1);
    smoothFont = CreateFontToHandle(nullptr, 20, 6, 2, -1, 0, 0, -1, -1);
    ASSERT_GE(sky, 0);
    ASSERT_GE(small, 0);
    ASSERT_GE(sprite, 0);
    ASSERT_GE(capture, 0);
    ASSERT_NE(plainFont, -1);
    ASSERT_NE(smoothFont, -1);
  }

  // Pixels that differ everywhere; keyed, a band of the transparent colour.
  static int Picture(int width, int height, int seed, bool keyed) {
    // Returns -1 when the image cannot be made, which SetUp's ASSERT_GE then catches.
    GraphImage image = {};
    if (CreateXrgbGraphImage(width, height, &image) != 0) return -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Keyed pictures get magenta wherever x % 7 is 0, 1 or 2 (columns 0 to 2, 7 to 9 and so
        // on), so a keyed draw leaves stripes of whatever lay under it.
        if (keyed && x % 7 < 3) {
          SetGraphImagePixel(&image, x, y, 255, 0, 255, 255);
        } else {
          // The seed changes the colours, so the three pictures differ from one another; with seed
          // 2 at (10, 4), red is 10*2+40 = 60, green is 4*3+100 = 112 and blue is 10^4 = 14.
          SetGraphImagePixel(&image, x, y, (x * seed + 40) & 0xFF, (y * 3 + seed * 50) & 0xFF, (x ^ y) & 0xFF, 255);
        }
      }
    }
    const int graphic = MakeGraphicFromGraphImage(&image);
    FreeGraphImage(&image);
    return graphic;
  }

  // The last frame left behind: no pixel black.
  static void StaleBack() {
    // Writes straight into the settled image's bytes, stepping rows by the store's pitch, so it
    // works at either depth.
    MemImg& back = SettledBackImage();
    const int bytes = MemImgBytesPerPixel(back.store);
    for (int y = 0; y < back.height; ++y) {
      for (int x = 0; x < back.width; ++x) {
        // The offset runs from 0 at (0, 0) up to 639*5 + 479*11 = 8464 at (639, 479), so
        // neighbouring pixels differ.
        StorePixelBytes(back.pixels + static_cast<size_t>(y) * back.store->pitch + static_cast<size_t>(x) * bytes,
                        bytes, 0x10305070u + static_cast<uint32_t>(x * 5 + y * 11));
      }
    }
  }

  // What the window shows after a flip.
  static std::string Shown() {
    // A failed flip is reported but does not stop the test. An empty string means the host had no
    // shown frame, and the main test rejects that with ASSERT_FALSE(owed.empty()).
    EXPECT_EQ(FlipScreen(), 0);
    HostFrame frame;
    if (!HostShownFrame(&frame)) return "";
    return std::string(reinterpret_cast<const char*>(frame.pixels),
                       static_cast<size_t>(frame.pitch) * static_cast<size_t>(frame.height));
  }

  std::string Captured() const {
    // Grabs the screen's top-left 200x150 into the capture graphic, the same size it was created
    // with.
    EXPECT_EQ(CaptureScreenToGraphic(0, 0, 200, 150, capture), 0);
    Surface2DImage part(GetSurface2D(GetGraphicRecord(capture)->parts[0]));
    const MemImg* image = part.Get();
    std::string bytes;
    // Copies only width times bytes-per-pixel from each row and skips the pitch's tail, so the two
    // runs are compared on pixels alone.
    for (int y = 0; y < image->height; ++y) {
      bytes.append(reinterpret_cast<const char*>(image->pixels) + static_cast<size_t>(y) * image->store->pitch,
                   static_cast<size_t>(image->width) * MemImgBytesPerPixel(image->store));
    }
    return bytes;
  }

  // The sky drawn shifted by (dx, dy) and wrapped, in four pieces, as a
  // panorama is.
  void WrappedSky(int dx, int dy) const {
    // With (123, 77), w = 517 and h = 403. The four pieces copy sources (123..639, 77..479),
    // (0..122, 77..479), (123..639, 0..76) and (0..122, 0..76) to (0, 0), (517, 0), (0, 403) and
    // (517, 403), so together they cover the 640x480 screen exactly once.
    const int w = 640 - dx;
    const int h = 480 - dy;
    DrawGraphicPart(0, 0, dx, dy, w, h, sky, 0, 0);
    DrawGraphicPart(w, 0, 0, dy, dx, h, sky, 0, 0);
    DrawGraphicPart(0, h, dx, 0, w, dy, sky, 0, 0);
    DrawGraphicPart(w, h, 0, 0, dx, dy, sky, 0, 0);
  }

  std::string Frame(const std::function<std::string()>& draw, bool clearAtOnce) {
    // Each run starts from the same stale image, with a full draw region and blend mode 0,
    // whatever the previous case left set. Reading SettledBackImage right after the clear is the
    // 'clear done at once' run.
    StaleBack();
    SetDrawRegion(0, 0, 640, 480);
    SetBlendMode(0, 0);
    ClearDrawTarget();
    if (clearAtOnce) SettledBackImage();
    // Lets the case lambdas know which run they are in, since the panorama case checks the
    // owed-clear state only when the clear is owed.
    owing = !clearAtOnce;
    return draw();
  }

  bool owing = false;

  int sky = -1;
  int small = -1;
  int sprite = -1;
  int capture = -1;
  int plainFont = -1;
  int smoothFont = -1;
};

// Each case runs owed first and then at once, and the two byte strings must be equal. A mismatch
// is reported with the case's name and the loop goes on to the next case.
TEST_P(OwedClearTest, AFrameIsTheSameAsWithTheClearDoneAtOnce) {
  const uint32_t white = PackColor(255, 255, 255);
  const uint32_t blue = PackColor(0, 64, 255);
  struct Case {
    const char* name;
    std::function<std::string()> draw;
  };
  const Case cases[] = {
      {"a wrapped panorama covers the screen", [&] {
         WrappedSky(123, 77);
         // Only in the owed run: the panorama's four copies are each counted as a cover, and the
         // clear is still owed after them.
         if (owing) {
           EXPECT_TRUE(gScreen.owedClear.backOwed) << "the panorama's copies leave the clear owed";
           EXPECT_EQ(gScreen.owedClear.coverCount, 4);
         }
         return Shown();
       }},
      {"part covered, then flipped", [&] {
         DrawGraphicAt(300, 200, small, 0);
         return Shown();
       }},
      {"part covered, then blended", [&] {
         DrawGraphicAt(50, 60, small, 0);
         SetBlendMode(1, 100);
         DrawGraphicAt(120, 110, sprite, 1);
         SetBlendMode(0, 0);
         return Shown();
       }},
      {"part covered, then shapes and a stretched draw", [&] {
         DrawGraphicAt(50, 60, small, 0);
         SetBlendMode(1, 128);
         DrawBoxFilled(90, 100, 260, 220, PackColor(200, 30, 90));
         SetBlendMode(0, 0);
         DrawGraphicStretched(400, 300, 520, 340, sprite, 1);
         return Shown();
       }},
      {"part covered, then captured", [&] {
         DrawGraphicAt(30, 20, small, 0);
         return Captured();
       }},
      {"part covered, then a batch of keyed pieces", [&] {
         DrawGraphicAt(0, 0, small, 0);
         const GraphicAt pieces[] = {{80, 60, sprite}, {300, 10, sprite}, {500, 400, small}};
         EXPECT_EQ(DrawGraphicsAt(pieces, 3, 1), 0);
         return Shown();
       }},
      {"part covered, then a string", [&] {
         DrawGraphicAt(0, 0, small, 0);
         EXPECT_EQ(DrawTextLineWithFont(60, 30, "Ag\x82\xA0", white, plainFont, blue, 0), 0);
         return Shown();
       }},
      {"part covered, then a smooth glyph", [&] {
         DrawGraphicAt(0, 0, small, 0);
         EXPECT_EQ(DrawTextLineWithFont(90, 70, "W", white, smoothFont, blue, 0), 0);
         return Shown();
       }},
      {"more copies than the clear keeps track of", [&] {
         // Twelve strips 30 rows tall start 40 rows apart, leaving 10-row gaps of stale back that
         // the clear must still turn black. Each strip is shifted right by i*7, so strips after
         // the first run past the right edge.
         for (int i = 0; i < 12; ++i) DrawGraphicPart(i * 7, i * 40, 0, i * 40, 640, 30, sky, 0, 0);
         return Shown();
       }},
      {"overlapping copies, some inside others or partly off the screen", [&] {
         DrawGraphicPart(200, 150, 0, 0, 300, 200, sky, 0, 0);
         DrawGraphicAt(250, 200, small, 0);
         DrawGraphicAt(-30, -20, small, 0);
         DrawGraphicAt(40, 30, small, 0);
         DrawGraphicAt(60, 10, small, 0);
         DrawGraphicAt(590, 440, small, 0);
         return Shown();
       }},
      {"a draw region smaller than the screen", [&] {
         // Only the part of the sky inside 100..400 x 50..300 is drawn, so everything outside it
         // must come out black in both runs. The region is reset to the full screen before the
         // flip.
         SetDrawRegion(100, 50, 400, 300);
         DrawGraphicAt(0, 0, sky, 0);
         SetDrawRegion(0, 0, 640, 480);
         return Shown();
       }},
      {"nothing drawn", [&] { return Shown(); }},
  };
  for (const Case& c : cases) {
    const std::string owed = Frame(c.draw, false);
    const std::string atOnce = Frame(c.draw, true);
    ASSERT_FALSE(owed.empty()) << c.name;
    EXPECT_TRUE(owed == atOnce) << c.name;
  }
}

TEST_P(OwedClearTest, AFlipAfterAClearAloneShowsBlack) {
  StaleBack();
  ClearDrawTarget();
  const std::string shown = Shown();
  // 16 bits gives 2 bytes per pixel and 32 bits gives 4; only the low 24 bits of each pixel are
  // checked.
  const int bytes = GetParam() / 8;
  ASSERT_EQ(shown.size(), 640u * 480u * static_cast<size_t>(bytes));
  for (size_t i = 0; i < shown.size(); i += static_cast<size_t>(bytes)) {
    ASSERT_EQ(LoadPixelBytes(reinterpret_cast<const uint8_t*>(shown.data()) + i, bytes) & 0xFFFFFF, 0u) << i;
  }
}

TEST_P(OwedClearTest, TheDepthImageReadsFarAfterAClear) {
  MemImg& depth = SettledDepthImage();
  ASSERT_TRUE(IsMemImgValid(&depth));
  // Fills the depth image with a non-far value first, so the read-back can only pass if the clear
  // really wrote 0xFFFF.
  FillMemImg(&depth, nullptr, 0x1234);
  ClearDrawTarget();
  const MemImg& cleared = SettledDepthImage();
  // Samples every 5th column of every 7th row, reading 2-byte depth values.
  for (int y = 0; y < cleared.height; y += 7) {
    for (int x = 0; x < cleared.width; x += 5) {
      ASSERT_EQ(LoadPixelBytes(cleared.pixels + static_cast<size_t>(y) * cleared.store->pitch + x * 2, 2), 0xFFFFu)
          << x << "," << y;
    }
  }
}

// Every test in the suite runs once at 16 bits and once at 32 bits.
INSTANTIATE_TEST_SUITE_P(Depths, OwedClearTest, ::testing::Values(16, 32));

}  // namespace
