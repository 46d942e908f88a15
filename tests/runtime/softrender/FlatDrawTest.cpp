// The box fill and the lines: the worked examples of their rules, refusals
// and the mended faults, on both instruction sets.

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/shapes/FlatDraw.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDrawIsa.h"

namespace {

// Packs 8-bit channels as 0xRRGGBB. Rgb16 below packs 5-6-5 fields with red at bit 11 and green at
// bit 5, so Rgb16(31, 63, 31) is 0xFFFF.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }
uint32_t Rgb16(int r, int g, int b) { return static_cast<uint32_t>(r << 11 | g << 5 | b); }

// Runs each test once with SSE2 and once with AVX2. SetUp builds the blend tables, skips AVX2
// where the processor lacks it, and resets the shared draw state to mode 0 with parameter 0.
class FlatDrawTest : public ::testing::TestWithParam<SoftDrawIsa> {
 protected:
  void SetUp() override {
    BuildSoftBlendTables();
    if (GetParam() == SoftDrawIsa::Avx2 && !ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    SetSoftDrawIsa(GetParam());
    State(0, 0);
  }
  void TearDown() override {
    // Puts the instruction-set choice back to automatic so the set chosen here does not carry over
    // to later tests.
    SetSoftDrawIsa(SoftDrawIsa::Automatic);
    ReleaseMemImg(&image_);
  }
  // The draw calls take no mode argument: they read the global gDrawState, so every test sets it
  // through here first. The default 640 by 480 region matches the line tests' image. Region right
  // and bottom edges are exclusive, as BoxCornersInEitherOrderAndClipping shows.
  static void State(int mode, int parameter, uint32_t brightness = 0xFFFFFF, IntRect region = {0, 0, 640, 480}) {
    gDrawState.blendMode = mode;
    gDrawState.blendParameter = parameter;
    gDrawState.brightness = brightness;
    gDrawState.drawRegion = region;
  }
  // Replaces the current image with a new one of the given pixel type: 1 for 32-bit pixels and 0
  // for 16-bit words in these tests. A palette image is left as created and not filled; any other
  // is filled with fill.
  MemImg* Image(int width, int height, int pixelType, uint32_t fill, int palette = 0, int alpha = 0) {
    ReleaseMemImg(&image_);
    EXPECT_EQ(CreateMemImg(&image_, width, height, -1, 0, pixelType, palette, alpha, nullptr), 0);
    if (!palette) FillMemImg(&image_, nullptr, fill);
    return &image_;
  }
  // Copies one pixel's bytes into the low end of a zeroed word. On a little-endian host a 16-bit
  // pixel then compares directly with plain values such as 0x1234.
  uint32_t At(int x, int y) const {
    const int bytes = MemImgBytesPerPixel(image_.store);
    uint32_t v = 0;
    std::memcpy(&v, image_.pixels + y * image_.store->pitch + x * bytes, bytes);
    return v;
  }
  // Lists every pixel whose value differs from background. Tests compare this set with the exact
  // pixels they expect, so a stray write anywhere fails.
  std::set<std::pair<int, int>> Changed(uint32_t background) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image_.height; ++y)
      for (int x = 0; x < image_.width; ++x)
        if (At(x, y) != background) out.insert({x, y});
    return out;
  }
  // Copies whole rows up to the pitch, padding included, so comparisons also catch writes past the
  // image width.
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(image_.store->pixels, image_.store->pixels + image_.store->pitch * image_.height);
  }
  MemImg image_{};
};

TEST_P(FlatDrawTest, BoxCornersInEitherOrderAndClipping) {
  // The region is x 2..29 and y 1..19 with right and bottom exclusive. A null rectangle therefore
  // fills exactly 28 by 19 pixels, and (30, 19) stays 0.
  State(0, 0, 0xFFFFFF, {2, 1, 30, 20});
  Image(40, 30, 1, 0);
  SoftFillRect(&image_, nullptr, 7);
  EXPECT_EQ(Changed(0).size(), 28u * 19u);
  EXPECT_EQ(At(2, 1), 7u);
  EXPECT_EQ(At(29, 19), 7u);
  EXPECT_EQ(At(30, 19), 0u);
  Image(40, 30, 1, 0);
  // Corners given bottom-right first are put in order, covering x 4..9 and y 5..11.
  const IntRect swapped{10, 12, 4, 5};
  SoftFillRect(&image_, &swapped, 9);
  std::set<std::pair<int, int>> want;
  for (int y = 5; y < 12; ++y)
    for (int x = 4; x < 10; ++x) want.insert({x, y});
  EXPECT_EQ(Changed(0), want);
  // One rectangle has zero width, one lies wholly right of the region's edge at 30, and one starts
  // on its bottom edge at 20. Each fills nothing.
  for (const IntRect& nothing : {IntRect{5, 5, 5, 9}, IntRect{31, 0, 39, 9}, IntRect{0, 20, 9, 29}}) {
    Image(40, 30, 1, 0);
    SoftFillRect(&image_, &nothing, 9);
    EXPECT_TRUE(Changed(0).empty());
  }
  Image(40, 30, 1, 0);
  // The region clips this rectangle to x 25..29 and y 15..19, giving 25 pixels.
  const IntRect edge{25, 15, 35, 25};
  SoftFillRect(&image_, &edge, 9);
  EXPECT_EQ(Changed(0).size(), 5u * 5u);
}

struct PixelCase {
  int pixelType, mode, parameter;
  uint32_t brightness, destination, color, want;
};

// Each row fills a 70 by 2 image of destination with color under the given mode, parameter and
// brightness, then expects want at both corners. Modes 5 and 12 leave the destination as it was,
// and mode 4 keeps the destination's alpha byte 0x77. Full brightness keeps a 255 channel at 255,
// while 0xFFFFFE turns white into Rgb(254, 254, 253).
TEST_P(FlatDrawTest, BoxPixelOperations) {
  const PixelCase cases[] = {
      {1, 1, 255, 0xFFFFFF, 0x11223344, 0xAABBCCDD, 0xAABBCCDD},
      {1, 1, 0, 0xFFFFFF, 0x11223344, 0xAABBCCDD, 0x11223344},
      {1, 10, 255, 0xFFFFFF, 0, 0, Rgb(254, 254, 254)},
      {1, 0, 0, 0xFFFFFF, 0, Rgb(255, 255, 255), Rgb(255, 255, 255)},
      {1, 0, 0, 0xFFFFFE, 0, Rgb(255, 255, 255), Rgb(254, 254, 253)},
      {1, 2, 255, 0xFFFFFF, Rgb(1, 1, 1), Rgb(1, 1, 1), Rgb(1, 1, 2)},
      {1, 2, 255, 0xFFFFFF, Rgb(0, 0, 255), Rgb(0, 0, 1), Rgb(0, 1, 255)},
      {1, 2, 255, 0xFFFFFF, Rgb(128, 128, 128), Rgb(128, 128, 128), 0x01FFFFFF},
      {1, 3, 255, 0xFFFFFF, Rgb(1, 1, 1), Rgb(1, 1, 1), Rgb(1, 1, 0)},
      {1, 3, 255, 0xFFFFFF, 0xFF000000, Rgb(1, 1, 1), Rgb(1, 0, 0)},
      {1, 3, 255, 0xFFFFFF, Rgb(3, 3, 3), Rgb(1, 1, 1), Rgb(3, 3, 2)},
      {1, 4, 0, 0xFFFFFF, 0x77000000 | Rgb(255, 200, 1), Rgb(255, 128, 255), 0x77000000 | Rgb(254, 100, 0)},
      {1, 11, 128, 0xFFFFFF, Rgb(200, 200, 200), Rgb(0, 0, 0), Rgb(100, 100, 100)},
      {1, 5, 255, 0xFFFFFF, 1, 2, 1},
      {1, 12, 255, 0xFFFFFF, 1, 2, 1},
      {0, 2, 255, 0xFFFFFF, Rgb16(1, 1, 1), Rgb16(1, 1, 1), Rgb16(1, 1, 2)},
      {0, 2, 255, 0xFFFFFF, Rgb16(16, 32, 16), Rgb16(16, 32, 16), Rgb16(31, 63, 31)},
      {0, 3, 255, 0xFFFFFF, Rgb16(1, 1, 1), Rgb16(1, 1, 1), Rgb16(1, 0, 0)},
      {0, 3, 255, 0xFFFFFF, Rgb16(3, 3, 3), Rgb16(1, 1, 1), Rgb16(3, 2, 2)},
      {0, 4, 0, 0xFFFFFF, Rgb16(31, 63, 31), Rgb16(31, 63, 31), Rgb16(30, 62, 30)},
      {0, 0, 0, 0x808080, 0, Rgb16(31, 63, 31), Rgb16(15, 31, 15)},
      {0, 1, 128, 0xFFFFFF, Rgb16(0, 0, 0), Rgb16(31, 63, 31), Rgb16(15, 31, 15)},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " p " << c.parameter << " type " << c.pixelType);
    State(c.mode, c.parameter, c.brightness);
    Image(70, 2, c.pixelType, c.destination);
    SoftFillRect(&image_, nullptr, c.color);
    EXPECT_EQ(At(0, 0), c.want);
    EXPECT_EQ(At(69, 1), c.want);  // past any vector width
  }
}

TEST_P(FlatDrawTest, PaletteAndAlphaDestinationsAreLeftAlone) {
  // For each mode, two images must keep every byte through a box fill and a line: a palette image,
  // left unfilled, and a 32-bit image with alpha, filled.
  for (int mode : {0, 1, 2, 3, 4, 10, 11}) {
    State(mode, 100);
    for (const bool palette : {true, false}) {
      Image(8, 4, 1, 0x12345678, palette, !palette);
      const std::vector<uint8_t> before = Bytes();
      SoftFillRect(&image_, nullptr, 0xFFFFFFFF);
      SoftDrawLine(&image_, 0, 0, 7, 3, 0xFFFFFFFF);
      EXPECT_EQ(Bytes(), before);
    }
  }
}

// A 16-bit colour with its upper half set paints only its own word.
TEST_P(FlatDrawTest, SixteenBitColourKeepsToItsWord) {
  // The region is columns 0..2 of row 0, so column 3 shows whether a write spilled over.
  State(0, 0, 0xFFFFFF, {0, 0, 3, 1});
  Image(8, 1, 0, 0x1111);
  // Only the low word 0x1234 is written; the upper half 0xABCD does not reach the neighbouring
  // pixel.
  SoftFillRect(&image_, nullptr, 0xABCD1234);
  EXPECT_EQ(At(2, 0), 0x1234u);
  EXPECT_EQ(At(3, 0), 0x1111u);
  // Additive mode with 0xFFFF0001 onto 0 gives 1 at column 0. Column 3 lies outside the region and
  // stays 0.
  State(2, 255, 0xFFFFFF, {0, 0, 3, 1});
  Image(8, 1, 0, 0);
  SoftFillRect(&image_, nullptr, 0xFFFF0001);
  EXPECT_EQ(At(3, 0), 0u);
  EXPECT_EQ(At(0, 0), 1u);
}

// One line's end points and the exact set of pixels it must change.
struct LineCase {
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> pixels;
};

TEST_P(FlatDrawTest, LinePixels) {
  std::vector<std::pair<int, int>> down, across, clipped;
  // The region's bottom edge at 480 clips (5, 470)-(5, 490) to rows 470..479.
  for (int y = 470; y < 480; ++y) down.push_back({5, y});
  for (int x = 0; x < 10; ++x) across.push_back({x, 3});
  // The line (-10, 0)-(10, 20) enters the image at (0, 10) and stops before (10, 20), giving the
  // ten pixels (k, 10 + k).
  for (int k = 0; k < 10; ++k) clipped.push_back({k, 10 + k});
  // The line drawn from row 490 up to 470 ends at 470, so it lacks that row and covers 471..479.
  std::vector<std::pair<int, int>> up(down.begin() + 1, down.end());
  std::vector<std::pair<int, int>> row5, back5;
  for (int x = 0; x < 10; ++x) row5.push_back({x, 5});
  for (int x = 1; x <= 10; ++x) back5.push_back({x, 5});
  // A line sets its first end point and leaves out its second. So (0, 5)-(10, 5) sets x 0..9, the
  // reverse sets x 1..10, and a zero-length line sets nothing. Lines on x = 640 or y = 480 lie on
  // the region's exclusive edges and draw nothing. The last line misses the region beyond its
  // top-left corner yet sets the corner pixel (0, 0).
  const LineCase cases[] = {
      {0, 5, 10, 5, row5},
      {10, 5, 0, 5, back5},
      {3, 3, 3, 3, {}},
      {640, 0, 640, 100, {}},
      {0, 480, 100, 480, {}},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {5, 470, 5, 490, down},
      {5, 490, 5, 470, up},
      {-5, 3, 10, 3, across},
      {-10, 0, 10, 20, clipped},
      {-10, 5, 5, -10, {{0, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    State(0, 0);
    Image(640, 480, 1, 0);
    SoftDrawLine(&image_, c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
    const std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(Changed(0), want);
  }
}

TEST_P(FlatDrawTest, OutlineDrawsEachPixelOnceAndListsRunInOrder) {
  // Additive mode at full strength with blue 1 counts how often each pixel is drawn. The four
  // sides of the 10 by 5 outline leave out their end points, so each of the 26 perimeter pixels is
  // drawn exactly once.
  State(2, 255);
  Image(40, 30, 1, 0);
  const uint32_t one = Rgb(0, 0, 1);
  const LineSegment outline[4] = {
      {10, 10, 19, 10, one, 0}, {19, 10, 19, 14, one, 0}, {19, 14, 10, 14, one, 0}, {10, 14, 10, 10, one, 0}};
  // A count of 0 draws nothing.
  SoftDrawLines(&image_, outline, 0);
  EXPECT_TRUE(Changed(0).empty());
  SoftDrawLines(&image_, outline, 4);
  const auto changed = Changed(0);
  EXPECT_EQ(changed.size(), 26u);
  for (const auto& [x, y] : changed) EXPECT_EQ(At(x, y), one) << x << "," << y;
  // The second segment sets only x 2, which the first also covers, so pixel (2, 0) is added to
  // twice and holds 2.
  const LineSegment twice[2] = {{0, 0, 5, 0, one, 0}, {2, 0, 3, 0, one, 0}};
  SoftDrawLines(&image_, twice, 2);
  EXPECT_EQ(At(2, 0), Rgb(0, 0, 2));
}

// End points far apart: their differences need more than 32 bits.
TEST_P(FlatDrawTest, LinesBetweenExtremeEndPointsStayInTheRegion) {
  // The region is x 4..35 and y 4..25; the expected pixels below are clipped to it.
  State(0, 0, 0xFFFFFF, {4, 4, 36, 26});
  // Through the region: the diagonal, row 10 (the line's 10.99... truncated)
  // and column 20 (its 20.5... truncated). The fourth passes above and left
  // of it: its clipped ends meet at the region's corner, as a line past a
  // corner does (LinePixels).
  std::vector<std::pair<int, int>> diagonal, row, column;
  for (int k = 4; k < 26; ++k) diagonal.push_back({k, k});
  for (int x = 4; x < 36; ++x) row.push_back({x, 10});
  for (int y = 4; y < 26; ++y) column.push_back({20, y});
  const LineCase cases[] = {{INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal},
                            {INT_MAX, 10, INT_MIN, 12, row},
                            {20, INT_MIN, 21, INT_MAX, column},
                            {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {{4, 4}}}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    // Image leaves gDrawState alone, so the region set above holds for every case.
    Image(40, 30, 1, 0);
    SoftDrawLine(&image_, c.x1, c.y1, c.x2, c.y2, 0xFFFFFFFF);
    const std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(Changed(0), want);
  }
}

// The box's row loops against one-pixel lines (the kernel's single-pixel
// form) on random pixels, every mode, parameter and brightness.
TEST_P(FlatDrawTest, BoxRowsEqualThePixelByPixelForm) {
  // The fixed seed means a failing round number reproduces.
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    const int modes[] = {0, 1, 2, 3, 4, 10, 11};
    const int pixelType = static_cast<int>(rng() % 2);
    // Brightness is full in about half the rounds and random in the rest.
    State(modes[rng() % 7], static_cast<int>(rng() % 256), rng() % 2 ? 0xFFFFFF : rng() & 0xFFFFFF);
    const uint32_t colour = static_cast<uint32_t>(rng());
    const int width = 1 + static_cast<int>(rng() % 40);
    Image(width, 2, pixelType, 0);
    // Both rows, padding included, get random bytes so every mode meets varied destinations.
    for (int i = 0; i < image_.store->pitch * 2; ++i) image_.store->pixels[i] = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> before = Bytes();
    SoftFillRect(&image_, nullptr, colour);
    const std::vector<uint8_t> box = Bytes();
    // Restores the same starting bytes, so the line pass sees what the box fill saw.
    std::memcpy(image_.store->pixels, before.data(), before.size());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) SoftDrawLine(&image_, x, y, x + 1, y, colour);
    // ASSERT stops the test at the first round that differs.
    ASSERT_EQ(Bytes(), box) << "round " << round << " mode " << gDrawState.blendMode;
  }
}

// Names the instances Sse2 and Avx2 in the test output.
INSTANTIATE_TEST_SUITE_P(Isa, FlatDrawTest, ::testing::Values(SoftDrawIsa::Sse2, SoftDrawIsa::Avx2),
                         [](const auto& info) { return info.param == SoftDrawIsa::Sse2 ? "Sse2" : "Avx2"; });

}  // namespace
