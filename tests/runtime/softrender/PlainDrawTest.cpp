// The plain draw's edge cases, one or a few pixels at a time.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/platform/system/PlatformState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDraw.h"

namespace {

// Packs three channels with red highest, plus an optional top byte. For example, Rgb(1, 2, 3, 4)
// is 0x04010203.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t top = 0) { return top << 24 | r << 16 | g << 8 | b; }

// Each test starts from a 64x64 region, the copy mode, parameter 0, white brightness and MMX
// marked usable. Images are released in TearDown.
class PlainDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSoftBlendTables();
    // The field order follows the other aggregate use in this file: region, mode, parameter, then
    // a value of -1, two zeros and the brightness.
    gDrawState = DrawState{{0, 0, 64, 64}, BlendCopy, 0, -1, 0, 0, 0xFFFFFF};
    // Some expected results depend on this flag, as SpecialParameterPaths shows by switching it
    // off.
    gPlatform.mmxUsable = 1;
  }
  void TearDown() override {
    gPlatform.mmxUsable = 0;
    for (MemImg* m : {&destination, &source, &graphic}) ReleaseMemImg(m);
  }

  // Creates a 64x64 32-bit destination filled with one value. It also creates a width by height
  // 32-bit source and copies sourcePixels into it row by row at the store's pitch. sourcePixels
  // must hold width*height entries.
  void Make(int width, int height, std::vector<uint32_t> sourcePixels, uint32_t destinationPixel,
            bool alpha = false, uint32_t key = 0) {
    ASSERT_EQ(CreateMemImg(&destination, 64, 64, -1, 0, 1, 0, 0, nullptr), 0);
    FillMemImg(&destination, nullptr, destinationPixel);
    ASSERT_EQ(CreateMemImg(&source, width, height, -1, key, 1, 0, alpha, nullptr), 0);
    for (int i = 0; i < width * height; ++i)
      std::memcpy(source.pixels + (i / width) * source.store->pitch + 4 * (i % width), &sourcePixels[i], 4);
  }
  // Reads the 32-bit destination pixel at (x, y), taking the pitch into account.
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, destination.pixels + y * destination.store->pitch + 4 * x, 4);
    return v;
  }
  // One source pixel drawn over one destination pixel.
  uint32_t DrawOne(uint32_t s, uint32_t d, int mode, int parameter, bool alpha = false, int transparent = 0,
                   uint32_t brightness = 0xFFFFFF, uint32_t key = 0x12345678) {
    for (MemImg* m : {&destination, &source}) ReleaseMemImg(m);
    Make(1, 1, {s}, d, alpha, key);
    gDrawState.blendMode = mode;
    gDrawState.blendParameter = parameter;
    gDrawState.brightness = brightness;
    SoftDrawImage(&destination, &source, 5, 5, transparent, nullptr);
    return At(5, 5);
  }

  MemImg destination{}, source{}, graphic{};
};

// The expected values show three different results for parameters 127, 128 and 129 in mode 1, and
// for adding and subtracting with and without MMX.
TEST_F(PlainDrawTest, SpecialParameterPaths) {
  const uint32_t s = Rgb(5, 5, 5, 9), d = Rgb(7, 7, 7, 3);
  // At 128 the result is the source colour with the top byte cleared. At 127 and 129 the
  // destination's top byte is kept.
  EXPECT_EQ(DrawOne(s, d, 1, 128), Rgb(5, 5, 5, 0));
  EXPECT_EQ(DrawOne(s, d, 1, 127), Rgb(6, 6, 6, 3));
  EXPECT_EQ(DrawOne(s, d, 1, 129), Rgb(5, 5, 5, 3));

  const uint32_t one = Rgb(1, 1, 1, 1), three = Rgb(3, 3, 3, 5);
  // With MMX, modes 2 and 3 at 255 add and subtract every byte, including the top byte. For
  // example, 1 + 5 = 6 and 5 - 1 = 4.
  EXPECT_EQ(DrawOne(one, three, 2, 255), Rgb(4, 4, 4, 6));
  EXPECT_EQ(DrawOne(one, three, 3, 255), Rgb(2, 2, 2, 4));
  EXPECT_EQ(DrawOne(one, three, 2, 254), Rgb(3, 3, 3, 0));
  // The rest of this test runs with MMX off, and the expected values change for the same inputs.
  gPlatform.mmxUsable = 0;
  EXPECT_EQ(DrawOne(one, three, 2, 255), Rgb(2, 2, 4, 0));
  EXPECT_EQ(DrawOne(one, three, 3, 255), Rgb(3, 3, 2, 0));
}

TEST_F(PlainDrawTest, ModesAndParametersThatDrawNothing) {
  const uint32_t s = Rgb(200, 100, 50, 7), d = Rgb(1, 2, 3, 4);
  // These modes are not drawn at all, whatever the parameter.
  for (int mode : {5, 6, 7, 8, 9, 12, -1}) EXPECT_EQ(DrawOne(s, d, mode, 100), d) << mode;
  // Modes 1 to 3 with parameter 0 leave the destination untouched, and so do 10 and 11 below.
  for (int mode : {1, 2, 3}) EXPECT_EQ(DrawOne(s, d, mode, 0), d) << mode;
  for (int mode : {10, 11}) EXPECT_EQ(DrawOne(s, d, mode, 0), d) << mode;
  // Mode 4 with parameter 0 still changes white over white to 254 in each channel.
  EXPECT_EQ(DrawOne(Rgb(255, 255, 255), Rgb(255, 255, 255), 4, 0), Rgb(254, 254, 254));
  // The parameter makes no difference to mode 4 between 0 and 255.
  EXPECT_EQ(DrawOne(s, d, 4, 0), DrawOne(s, d, 4, 255));
  // The inverted source of white under brightness 128 is black.
  EXPECT_EQ(DrawOne(Rgb(255, 255, 255), Rgb(50, 60, 70, 1), 10, 255, false, 0, 0x808080),
            Rgb(50 - 50 * 255 / 256 - 1, 60 - 60 * 255 / 256 - 1, 70 - 70 * 255 / 256 - 1, 1));
}

TEST_F(PlainDrawTest, KeyAndAlphaRules) {
  const uint32_t key = Rgb(254, 0, 254, 0);
  const uint32_t d = Rgb(10, 20, 30, 40);
  // With the flag set, a source pixel equal to the key leaves the destination as it was.
  EXPECT_EQ(DrawOne(key, d, 0, 0, false, 1, 0xFFFFFF, key), d);
  // A pixel that differs from the key only in its top byte is not treated as the key, so it is
  // drawn whole.
  EXPECT_EQ(DrawOne(key | 0x01000000, d, 0, 0, false, 1, 0xFFFFFF, key), key | 0x01000000);

  // Mode 0 with alpha and no flag: copied whole under white brightness,
  // mixed by the alpha (even at 255) otherwise.
  const uint32_t opaque = Rgb(200, 100, 0, 255);
  // Under white brightness the pixel is copied whole, even with alpha 0.
  EXPECT_EQ(DrawOne(Rgb(200, 100, 0, 0), d, 0, 0, true, 0), Rgb(200, 100, 0, 0));
  // Green, for example, gives 20 + (255*80 >> 8) = 20 + 79 = 99. The destination's top byte of 40
  // stays.
  EXPECT_EQ(DrawOne(opaque, d, 0, 0, true, 0, 0xFEFFFF),
            Rgb(10 + (255 * (Product(0xFE, 200) - 10) >> 8), 20 + (255 * 80 >> 8), 30 + ((255 * -30) >> 8), 40));

  // Alpha 0 under the flag: untouched in modes 0 to 3, black in mode 4.
  const uint32_t clear = Rgb(200, 100, 50, 0);
  for (int mode : {0, 1, 2, 3}) EXPECT_EQ(DrawOne(clear, d, mode, 100, true, 1), d) << mode;
  // Mode 4 gives black channels for a clear pixel whether or not the flag is set.
  EXPECT_EQ(DrawOne(clear, d, 4, 100, true, 1), Rgb(0, 0, 0, 40));
  EXPECT_EQ(DrawOne(clear, d, 4, 100, true, 0), Rgb(0, 0, 0, 40));
  for (int mode : {10, 11}) EXPECT_EQ(DrawOne(clear, d, mode, 100, true, 1), d) << mode;
  // An opaque pixel under the flag is copied whole, top byte included.
  EXPECT_EQ(DrawOne(opaque, d, 0, 0, true, 1), opaque);
}

// The table gives graphic value 0 a weight of 0, yet mode 3 at parameter 200 still changes the
// destination. The expected value pins down the exact result: red and green each rise by one, blue
// stays, and the top byte is cleared.
TEST_F(PlainDrawTest, SubtractWithZeroWeightStillSetsLowBits) {
  Make(1, 1, {Rgb(9, 9, 9)}, Rgb(10, 20, 30, 40));
  ASSERT_EQ(CreateMemImg(&graphic, 1, 1, -1, 0, 2, 0, 0, nullptr), 0);
  graphic.pixels[0] = 0;
  BuildBlendGraphicTable(255, 255);  // weight 0 for 0
  gDrawState.blendMode = 3;
  gDrawState.blendParameter = 200;
  SoftDrawImage(&destination, &source, 0, 0, 0, &graphic);
  EXPECT_EQ(At(0, 0), Rgb(11, 21, 30, 0));
}

TEST_F(PlainDrawTest, ClippingAndTheBlendGraphicOffset) {
  Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
  ASSERT_EQ(CreateMemImg(&graphic, 3, 3, -1, 0, 2, 0, 0, nullptr), 0);
  // Only the centre of the 3x3 graphic is 255; every other entry is 0.
  for (int i = 0; i < 9; ++i) graphic.pixels[(i / 3) * graphic.store->pitch + i % 3] = i == 4 ? 255 : 0;
  BuildBlendGraphicTable(128, 255);  // weight = value
  gDrawState.drawRegion = IntRect{0, 0, 64, 64};
  // Crossing the left and top edges: (1, 1) of the source lands on (0, 0),
  // weighted by the blend graphic's own (1, 1).
  SoftDrawImage(&destination, &source, -1, -1, 0, &graphic);
  EXPECT_EQ(At(0, 0), 4u);  // 0 + floor(255 x 5 / 256)
  // Source (2, 1) lands on (1, 0), and its graphic entry is 0, so this pixel stays 0.
  EXPECT_EQ(At(1, 0), 0u);
  EXPECT_EQ(At(2, 0), 0u);

  FillMemImg(&destination, nullptr, 0xAA);
  // A region whose left equals its right (10 and 10) draws nothing. The next draw at x 70 lies
  // fully off the right edge. Every pixel must keep 0xAA.
  gDrawState.drawRegion = IntRect{10, 10, 10, 20};
  SoftDrawImage(&destination, &source, 9, 9, 0, nullptr);
  gDrawState.drawRegion = IntRect{0, 0, 64, 64};
  SoftDrawImage(&destination, &source, 70, 0, 0, nullptr);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(x, y), 0xAAu);
}

// A blend graphic must cover the drawn part of the source, else nothing is drawn.
TEST_F(PlainDrawTest, BlendGraphicsThatDoNotCoverTheDrawnPart) {
  // 200 over 10 at parameter 128 through a graphic of 255 gives 104 in each channel, as both the
  // expected values here and those below take it.
  Make(64, 64, std::vector<uint32_t>(64 * 64, Rgb(200, 200, 200)), Rgb(10, 10, 10));
  BuildBlendGraphicTable(128, 255);
  gDrawState.blendMode = BlendTranslucent;
  gDrawState.blendParameter = 128;
  // The cases cover graphics that are too small, a graphic of the wrong pixel type, and a 2x2
  // graphic that is enough because the region limits the drawn part to 2x2.
  struct Case {
    int width, height, type;
    IntRect region;
    bool draws;
  } cases[] = {{1, 1, 2, {0, 0, 64, 64}, false}, {64, 63, 2, {0, 0, 64, 64}, false},
               {63, 64, 2, {0, 0, 64, 64}, false}, {64, 64, 1, {0, 0, 64, 64}, false},
               {2, 2, 2, {0, 0, 2, 2}, true},     {64, 64, 2, {0, 0, 64, 64}, true}};
  for (const Case& c : cases) {
    FillMemImg(&destination, nullptr, Rgb(10, 10, 10));
    ASSERT_EQ(CreateMemImg(&graphic, c.width, c.height, -1, 0, c.type, 0, 0, nullptr), 0);
    FillMemImg(&graphic, nullptr, 0xFFFFFFFF);
    gDrawState.drawRegion = c.region;
    SoftDrawImage(&destination, &source, 0, 0, 0, &graphic);
    EXPECT_EQ(At(0, 0), c.draws ? Rgb(104, 104, 104) : Rgb(10, 10, 10)) << c.width << "x" << c.height;
    // A corner pixel outside a region that was drawn stays untouched.
    EXPECT_EQ(At(63, 63), c.draws && c.region.right == 64 ? Rgb(104, 104, 104) : Rgb(10, 10, 10));
    ReleaseMemImg(&graphic);
  }
  // The part a crossing source draws is what the graphic must cover.
  ASSERT_EQ(CreateMemImg(&graphic, 64, 64, -1, 0, 2, 0, 0, nullptr), 0);
  FillMemImg(&graphic, nullptr, 0xFF);
  FillMemImg(&destination, nullptr, Rgb(10, 10, 10));
  gDrawState.drawRegion = IntRect{0, 0, 64, 64};
  // At x -1 only 63 columns of the source are drawn, so a 64x64 graphic covers them.
  SoftDrawImage(&destination, &source, -1, 0, 0, &graphic);
  EXPECT_EQ(At(0, 0), Rgb(104, 104, 104));
}

TEST_F(PlainDrawTest, RefusedImages) {
  Make(2, 2, {1, 2, 3, 4}, 0xAA);
  MemImg other{};
  // A 32-bit source is refused by a 16-bit destination, a destination with a palette, a
  // destination with alpha, and one of pixel type 2. The first byte keeps 0xAA in each case.
  for (auto [type, palette, alpha] : {std::tuple{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {2, 0, 0}}) {
    ASSERT_EQ(CreateMemImg(&other, 4, 4, -1, 0, type, palette, alpha, nullptr), 0);
    FillMemImg(&other, nullptr, 0xAA);
    SoftDrawImage(&other, &source, 0, 0, 0, nullptr);
    EXPECT_EQ(other.pixels[0], 0xAA);
    ReleaseMemImg(&other);
  }
  MemImg single{}, singleSource{};
  // Two images of pixel type 2 are refused even when they match each other.
  ASSERT_EQ(CreateMemImg(&single, 4, 4, -1, 0, 2, 0, 0, nullptr), 0);
  ASSERT_EQ(CreateMemImg(&singleSource, 4, 4, -1, 0, 2, 0, 0, nullptr), 0);
  FillMemImg(&single, nullptr, 1);
  FillMemImg(&singleSource, nullptr, 2);
  SoftDrawImage(&single, &singleSource, 0, 0, 0, nullptr);
  EXPECT_EQ(single.pixels[0], 1);
  ReleaseMemImg(&single);
  ReleaseMemImg(&singleSource);
}

// Translucent at 255 is copy, in every combination of modifiers.
TEST_F(PlainDrawTest, TranslucentAt255IsCopy) {
  std::mt19937 rng(3);
  std::vector<uint32_t> pixels(7 * 3);
  // One pixel in three gets an opaque top byte. Pixel 4 is set to the key passed to Make, so the
  // key flag has a pixel to act on.
  for (auto& p : pixels) p = rng() | (rng() % 3 == 0 ? 0xFF000000 : 0);
  pixels[4] = 0x00FE00FE;
  for (int alpha = 0; alpha < 2; ++alpha) {
    for (int withGraphic = 0; withGraphic < 2; ++withGraphic) {
      for (uint32_t brightness : {0xFFFFFFu, 0x80FF40u}) {
        for (int transparent = 0; transparent < 2; ++transparent) {
          uint32_t results[2][64];
          // Mode 0 and mode 1 at 255 are drawn onto fresh images in each of the 16 combinations,
          // and the 21 results must be equal byte for byte.
          for (int mode = 0; mode < 2; ++mode) {
            for (MemImg* m : {&destination, &source, &graphic}) ReleaseMemImg(m);
            Make(7, 3, pixels, 0x11223344, alpha, 0x00FE00FE);
            ASSERT_EQ(CreateMemImg(&graphic, 7, 3, -1, 0, 2, 0, 0, nullptr), 0);
            FillMemImg(&graphic, nullptr, 0x99);
            gDrawState.blendMode = mode;
            gDrawState.blendParameter = 255;
            gDrawState.brightness = brightness;
            SoftDrawImage(&destination, &source, 0, 0, transparent, withGraphic ? &graphic : nullptr);
            for (int i = 0; i < 21; ++i) results[mode][i] = At(i % 7, i / 7);
          }
          EXPECT_EQ(std::memcmp(results[0], results[1], 21 * 4), 0);
        }
      }
    }
  }
}

// The whole-area copy is reported exactly where the draw writes every pixel
// of the area from the source: where it says so, what the area holds
// afterwards does not depend on what the destination held, and nothing
// outside the area changes.
TEST_F(PlainDrawTest, TheWholeAreaCopyIsReportedOnlyWhereNothingOfTheDestinationIsRead) {
  struct Case {
    const char* name;
    int type;  // of both images
    int alpha;
    int palette;
    int transparent;
    uint32_t key;  // 0x0000FEFE appears in the source
    int mode;
    int parameter;
    uint32_t brightness;
    bool blendGraphic;
    IntRect region;
    bool copies;
    IntRect area;
  };
  const IntRect all = {0, 0, 64, 64};
  const Case cases[] = {
      {"plain copy, clipped by the region", 1, 0, 0, 0, 0, 0, 0, 0xFFFFFF, false, {0, 0, 20, 64}, true,
       {10, 5, 20, 13}},
      {"translucent at 255", 1, 0, 0, 0, 0, 1, 255, 0xFFFFFF, false, all, true, {10, 5, 22, 13}},
      {"keyed, a key no pixel of 16 bits can hold", 0, 0, 0, 1, 0x1FEFE, 0, 0, 0xFFFFFF, false, all, true,
       {10, 5, 22, 13}},
      {"32-bit alpha source drawn opaque", 1, 1, 0, 0, 0, 0, 0, 0xFFFFFF, false, all, true, {10, 5, 22, 13}},
      {"16-bit plain copy", 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, false, all, true, {10, 5, 22, 13}},
      {"keyed", 1, 0, 0, 1, 0xFEFE, 0, 0, 0xFFFFFF, false, all, false, {}},
      {"16-bit alpha source", 0, 1, 0, 0, 0, 0, 0, 0xFFFFFF, false, all, false, {}},
      {"translucent", 1, 0, 0, 0, 0, 1, 128, 0xFFFFFF, false, all, false, {}},
      {"dimmed", 1, 0, 0, 0, 0, 0, 0, 0x80FFFF, false, all, false, {}},
      {"through a blend graphic", 1, 0, 0, 0, 0, 0, 0, 0xFFFFFF, true, all, false, {}},
      {"palette source", 1, 0, 1, 0, 0, 0, 0, 0xFFFFFF, false, all, false, {}},
      {"outside the region", 1, 0, 0, 0, 0, 0, 0, 0xFFFFFF, false, {30, 0, 64, 64}, false, {}},
  };
  for (const Case& c : cases) {
    MemImg images[2]{};
    MemImg from{};
    ASSERT_EQ(CreateMemImg(&from, 12, 8, -1, c.key, c.type, c.palette, c.alpha, nullptr), 0);
    for (int y = 0; y < 8; ++y) {
      uint8_t* row = from.pixels + y * from.store->pitch;
      // Every byte of each row, padding included, is 0xFE or 0 by a fixed pattern. This places the
      // 0xFEFE value from the key comment among the source pixels.
      for (int x = 0; x < from.store->pitch; ++x) row[x] = (x * 7 + y * 13) % 3 ? 0xFE : 0;
    }
    ASSERT_EQ(CreateMemImg(&graphic, 12, 8, -1, 0, 2, 0, 0, nullptr), 0);
    FillMemImg(&graphic, nullptr, 0x80);
    gDrawState = DrawState{c.region, c.mode, c.parameter, -1, 0, 0, c.brightness};
    const MemImg* blend = c.blendGraphic ? &graphic : nullptr;
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(CreateMemImg(&images[i], 64, 64, -1, 0, c.type, 0, 0, nullptr), 0);
      // Each byte of one fill differs from the byte in the same place of the other fill. After the
      // draw, a pixel can match across the two images only if the draw wrote it from the source.
      FillMemImg(&images[i], nullptr, i ? 0x5A5A5A5A : 0x01234567);
    }
    IntRect unused{};
    // Drawing a store onto itself is never reported as a whole-area copy.
    EXPECT_FALSE(SoftDrawImageCopiesArea(&from, &from, 1, 1, c.transparent, blend, &unused)) << "one store";
    IntRect area{};
    // Placed at (10, 5), the 12x8 source covers {10, 5, 22, 13}. The first case's region, which
    // ends at 20, clips that to {10, 5, 20, 13}.
    EXPECT_EQ(SoftDrawImageCopiesArea(&images[0], &from, 10, 5, c.transparent, blend, &area), c.copies) << c.name;
    if (c.copies) {
      const IntRect got = area;
      EXPECT_EQ(std::memcmp(&got, &c.area, sizeof got), 0) << c.name;
      for (MemImg& image : images) SoftDrawImage(&image, &from, 10, 5, c.transparent, blend);
      const int bytes = MemImgBytesPerPixel(images[0].store);
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const bool inside = x >= got.left && x < got.right && y >= got.top && y < got.bottom;
          const size_t at = static_cast<size_t>(y) * images[0].store->pitch + static_cast<size_t>(x) * bytes;
          const bool same = std::memcmp(images[0].pixels + at, images[1].pixels + at, bytes) == 0;
          // Pixels inside the area must be equal across the two images, and pixels outside must
          // still differ.
          ASSERT_EQ(same, inside) << c.name << " " << x << "," << y;
        }
      }
    }
    for (MemImg* m : {&images[0], &images[1], &from, &graphic}) ReleaseMemImg(m);
  }
}

}  // namespace
