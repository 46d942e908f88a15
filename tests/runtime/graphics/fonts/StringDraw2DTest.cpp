// Strings drawn in a running layer (software mode, fake glyphs): straight
// onto the draw image or through the font's text image, the draw state kept,
// the line operations' checks, and the fonts' life with the graphics.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/graphics/fonts/DefaultFont.h"
#include "runtime/graphics/fonts/FontEntry.h"
#include "runtime/graphics/fonts/FontHandles.h"
#include "runtime/graphics/fonts/RenderString.h"
#include "runtime/graphics/fonts/StringDraw2D.h"
#include "runtime/graphics/graphic/GraphicsLifeCycle.h"
#include "runtime/graphics/graphic/SoftDrawFamilies.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/platform/base/ScreenLog.h"
#include "runtime/graphics/state/ClipRect.h"
#include "runtime/softrender/SoftDraw.h"
#include "tests/runtime/graphics/GraphicsFixture.h"

namespace {

class StringDraw2DTest : public GraphicsFixture {
 protected:
  // Starts the layer at the given depth, makes the back screen the draw target and clears it, so
  // every test that uses this begins from a black back screen; the ASSERT stops the test if the
  // target cannot be set.
  void StartOnBack(int depth = 32) {
    Start(depth);
    ASSERT_EQ(SetDrawTarget(kBackScreen), 0);
    ClearDrawTarget();
  }
  // Puts the draw families back before the fixture ends the layer, so a test that swaps one of
  // them, such as the scaled draw, does not reach later tests.
  void TearDown() override {
    gSoftDrawFamilies = savedFamilies_;
    GraphicsFixture::TearDown();
  }

  // Copied when the test object is built, before SetUp runs, so it holds the families as they were
  // before any test changed them.
  const SoftDrawFamilies savedFamilies_ = gSoftDrawFamilies;

  // The settled back image as raw bytes, pitch times height, padding included, so whole screens
  // can be compared with one equality.
  static std::string BackBytes() {
    const MemImg& back = SettledBackImage();
    return std::string(reinterpret_cast<const char*>(back.store->pixels),
                       static_cast<size_t>(back.store->pitch) * back.height);
  }

  // The back screen as RenderString alone leaves it: a copy of the screen
  // with the string rendered into it, clipped to the region.
  static std::string RenderedOnBack(int x, int y, const char* text, uint32_t colour, uint32_t edge, int font,
                                    const IntRect& region) {
    // Copying the settled back screen first means RenderString works on the same pixels the real
    // draw will meet, while the screen itself stays untouched for that draw.
    MemImg copy{};
    const MemImg& back = SettledBackImage();
    const MemImgStore& s = *back.store;
    EXPECT_EQ(CreateMemImg(&copy, back.width, back.height, s.pitch, 0, s.pixelType, 0, 0, nullptr), 0);
    std::memcpy(copy.store->pixels, s.pixels, static_cast<size_t>(s.pitch) * back.height);
    // Mode 1 renders into the copy, clipped to the given region, with the same colour, edge and
    // font the test then passes to the draw.
    RenderString(1, x, y, 0, 1.0, 1.0, text, colour, edge, &copy, &region, 1, font, -1, 0, nullptr);
    std::string bytes(reinterpret_cast<const char*>(copy.store->pixels),
                      static_cast<size_t>(s.pitch) * back.height);
    ReleaseMemImg(&copy);
    return bytes;
  }

  // A 32-bit back screen of many colours for glyphs to be mixed with.
  static void FillBackWithManyColours() {
    MemImg& back = SettledBackImage();
    for (int y = 0; y < 480; ++y) {
      // Rows are reached through the store's pitch, not 640 times 4, because a row may be longer
      // than its pixels.
      auto* row = reinterpret_cast<uint32_t*>(back.pixels + static_cast<size_t>(y) * back.store->pitch);
      // Each pixel gets its own colour: at x=1, y=0 the sum 7 times 0x010305 is 0x071523, and the
      // OR sets the top byte to 0xFF.
      for (int x = 0; x < 640; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 3) * 0x010305u;
    }
  }

  static int LiveFonts() {
    int n = 0;
    // Counts the non-null slots of the font table, so tests can check that fonts are neither
    // leaked nor lost.
    for (const FontEntry* e : gFontTable.slots) n += e ? 1 : 0;
    return n;
  }
};

// Used as the region for cases that clip nothing.
constexpr IntRect kWholeScreen = {0, 0, 640, 480};

class PlainStringTest : public StringDraw2DTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlainStringTest, PlainTextIsRenderedStraightOntoTheDrawImage) {
  {
    const int depth = GetParam();
    StartOnBack(depth);
    // The test then holds one font created with these arguments; -1 means creation failed.
    const int font = CreateFontToHandle(nullptr, 16, 6, 1, -1, 2, 0, -1, -1);
    ASSERT_NE(font, -1);
    const uint32_t colour = PackColor(250, 120, 30);
    const uint32_t edge = PackColor(10, 60, 200);
    SetDrawRegion(0, 0, 100, 300);
    const IntRect region = {0, 0, 100, 300};
    // The draw at x=90 runs past the region's right edge at 100, so the expected bytes show the
    // string cut where RenderString cuts it.
    const std::string want = RenderedOnBack(90, 20, "Ag\x82\xA0", colour, edge, font, region);
    EXPECT_EQ(DrawTextLineWithFont(90, 20, "Ag\x82\xA0", colour, font, edge, 0), 0);
    // The depth is streamed so a failure names which of the two instantiations broke.
    EXPECT_EQ(BackBytes(), want) << depth;
  }
}

// Runs the straight draw on both a 16-bit and a 32-bit back screen.
INSTANTIATE_TEST_SUITE_P(Depths, PlainStringTest, ::testing::Values(16, 32));

TEST_F(StringDraw2DTest, AntialiasedTextGoesThroughTheTextImageEvenInACopy) {
  StartOnBack();
  const int font = CreateFontToHandle(nullptr, 20, 6, 3, -1, 1, 0, -1, -1);
  ASSERT_NE(font, -1);
  const FontEntry& e = *GetFontEntry(font);
  // The font's text image is a surface as large as the screen, 640 by 480, and for this font it
  // carries an alpha flag.
  const Surface2D* image = GetSurface2D(e.textImage);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 640);
  EXPECT_EQ(image->height, 480);
  Surface2DImage textImage(image);
  ASSERT_NE(textImage.Get(), nullptr);
  EXPECT_EQ(textImage.Get()->store->alphaFlag, 1);

  const uint32_t white = PackColor(255, 255, 255);
  const uint32_t black = PackColor(0, 0, 0);
  // Stale pixels in the text image, as a used store holds them.
  std::memset(textImage.Get()->pixels, 0xBE, static_cast<size_t>(textImage.Get()->store->pitch) * 480);
  SetBlendMode(0, 0);
  ASSERT_EQ(DrawTextLineWithFont(30, 40, "\x93\xFA\x96\x7B", white, font, black, 0), 0);
  int size[2] = {0, 0};
  IntRect ink = {};
  // With mode 0 and no destination, RenderString only measures: size gets the advance box, and ink
  // gets the box the glyphs actually cover, which must be non-empty and no wider than the advance.
  RenderString(0, 0, 0, 0, 1.0, 1.0, "\x93\xFA\x96\x7B", 0, 0, nullptr, nullptr, 1, font, -1, 0, size, &ink);
  ASSERT_LT(ink.left, ink.right);
  ASSERT_LE(ink.right - ink.left, size[0]);
  // What the text image holds, drawn with its alpha over black. Under a plain
  // copy only the glyphs' boxes are filled and drawn: the rest of the text
  // image holds whatever it held before and the screen there stays black.
  int inked = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The ink box is relative to the string origin, so it is shifted by the draw position 30,40
      // before the test.
      const bool inside = x >= 30 + ink.left && x < 30 + ink.right && y >= 40 + ink.top && y < 40 + ink.bottom;
      const uint32_t pixel = BackPixel(x, y);
      if (!inside) {
        // Outside the ink box the screen must stay black, however stale the text image is there.
        ASSERT_EQ(pixel, 0u) << x << "," << y;
        continue;
      }
      const uint8_t* t = textImage.Get()->pixels + static_cast<size_t>(y - 40) * textImage.Get()->store->pitch +
                         static_cast<size_t>(x - 30) * 4;
      const uint32_t alpha = t[3];
      // Expected grey is the text image's first channel scaled by its alpha: channel 200 with
      // alpha 128 gives 25600/255, or 100.
      const uint32_t grey = (t[0] * alpha) / 255;
      // Each channel of the screen is the text image's channel times its
      // alpha, within the renderer's rounding.
      EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(grey), 2) << x << "," << y;
      inked += pixel != 0;
    }
  }
  // Guards against a pass where nothing was drawn at all.
  EXPECT_GT(inked, 20);
}

TEST_F(StringDraw2DTest, OneGreyGlyphUnderACopyShowsNoneOfTheTextImagesOldPixels) {
  StartOnBack();
  SetBlendMode(0, 0);
  const uint32_t colour = PackColor(250, 120, 30);
  const uint32_t edge = PackColor(10, 60, 200);
  // Fonts of types 2 and 3 are the ones this test treats as grey.
  for (int type : {2, 3}) {
    const int font = CreateFontToHandle(nullptr, 20, 6, type, -1, 1, 0, -1, -1);
    ASSERT_NE(font, -1);
    Surface2DImage textImage(GetSurface2D(GetFontEntry(font)->textImage));
    ASSERT_NE(textImage.Get(), nullptr);
    const size_t bytes = static_cast<size_t>(textImage.Get()->store->pitch) * 480;
    // One glyph with ink each, one cut by the screen's left edge.
    const struct {
      int x;
      const char* text;
    } cases[] = {{30, "A"}, {30, " \x93\xFA"}, {-4, "g "}};
    for (const auto& c : cases) {
      // Over a text image of clear pixels, filling the glyph's box first
      // changes nothing: the draw as it must be.
      ClearDrawTarget();
      // The reference draw runs over a cleared text image; the second draw, over 0xBE, must give
      // the same bytes.
      std::memset(textImage.Get()->pixels, 0, bytes);
      ASSERT_EQ(DrawTextLineWithFont(c.x, 40, c.text, colour, font, edge, 0), 0);
      const std::string want = BackBytes();
      ClearDrawTarget();
      std::memset(textImage.Get()->pixels, 0xBE, bytes);
      ASSERT_EQ(DrawTextLineWithFont(c.x, 40, c.text, colour, font, edge, 0), 0);
      EXPECT_EQ(BackBytes(), want) << "type " << type << " " << c.text;
      // Makes sure the reference draw put something on the screen, so equal bytes are not just two
      // blank screens.
      EXPECT_NE(want, std::string(want.size(), '\0'));
    }
    DeleteFontHandle(font);
  }
}

// A grey glyph drawn alone goes from the cache onto the screen; it must give
// what the text image gives: the string rendered into a clear image with
// alpha, which is then drawn over the screen inside the region.
TEST_F(StringDraw2DTest, OneGreyGlyphGivesWhatTheTextImageGives) {
  StartOnBack();
  const uint32_t colour = PackColor(250, 120, 30);
  const uint32_t edge = PackColor(10, 60, 200);
  const struct {
    int x, y;
    const char* text;
    IntRect region;
    int red, green, blue;  // brightness
    int mode, parameter;
  } cases[] = {
      {30, 40, "A", kWholeScreen, 255, 255, 255, 0, 0},
      {-4, 40, "g ", kWholeScreen, 255, 255, 255, 1, 255},
      {630, 470, "\x93\xFA", kWholeScreen, 255, 255, 255, 0, 0},
      {30, 40, " \x93\xFA", {41, 45, 47, 52}, 128, 200, 255, 0, 0},
  };
  for (int type : {2, 3}) {
    const int font = CreateFontToHandle(nullptr, 20, 6, type, -1, 1, 0, -1, -1);
    ASSERT_NE(font, -1);
    for (const auto& c : cases) {
      // Each case starts from the many-coloured screen, so blending shows in every channel.
      FillBackWithManyColours();
      SetDrawRegion(c.region.left, c.region.top, c.region.right, c.region.bottom);
      SetDrawBrightness(c.red, c.green, c.blue);
      SetBlendMode(c.mode, c.parameter);
      MemImg want{};
      const MemImgStore& s = *SettledBackImage().store;
      ASSERT_EQ(CreateMemImg(&want, 640, 480, s.pitch, 0, s.pixelType, 0, 0, nullptr), 0);
      // The expected screen starts as a copy of the back screen before the real draw touches it.
      std::memcpy(want.pixels, s.pixels, static_cast<size_t>(s.pitch) * 480);
      MemImg text{};
      // A clear 640 by 480 image with alpha, into which the string alone is rendered at 0,0.
      ASSERT_EQ(CreateMemImg(&text, 640, 480, -1, 0, MemImgXrgb8888, 0, 1, nullptr), 0);
      FillMemImg(&text, nullptr, 0);
      int size[2] = {0, 0};
      // The first call only measures the string; the second renders it into the clear image.
      RenderString(0, 0, 0, 0, 1.0, 1.0, c.text, colour, edge, nullptr, nullptr, 1, font, -1, 0, size);
      RenderString(1, 0, 0, 0, 1.0, 1.0, c.text, colour, edge, &text, nullptr, 1, font, -1, 0, nullptr);
      const IntRect kept = gDrawState.drawRegion;
      const uint32_t brightness = gDrawState.brightness;
      // The string's box on screen, clipped to the current region: a case at 630,470 that is 40 by
      // 20 spans 630 to 670, and the region cuts it to 630 to 640 and 470 to 480.
      IntRect shown = {c.x, c.y, c.x + size[0], c.y + size[1]};
      ClipRect(&shown, kept);
      gDrawState.drawRegion = shown;
      // The expected image is drawn at full brightness inside that box, then region and brightness
      // are put back so the real draw sees the state the case set.
      gDrawState.brightness = 0xFFFFFF;
      SoftDrawImage(&want, &text, c.x, c.y, 1, nullptr);
      gDrawState.drawRegion = kept;
      gDrawState.brightness = brightness;
      ASSERT_EQ(DrawTextLineWithFont(c.x, c.y, c.text, colour, font, edge, 0), 0);
      EXPECT_EQ(BackBytes(), std::string(reinterpret_cast<const char*>(want.pixels), static_cast<size_t>(s.pitch) * 480))
          << "type " << type << " at " << c.x << "," << c.y;
      ReleaseMemImg(&text);
      ReleaseMemImg(&want);
    }
    DeleteFontHandle(font);
  }
  // Puts brightness and blend back to their neutral values for later tests.
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(0, 0);
}

// A draw that gives the width must leave what a draw leaves and give what a
// measure gives, also where the draw itself measures nothing.
TEST_F(StringDraw2DTest, ADrawThatMeasuresLeavesWhatADrawLeavesAndGivesTheMeasuredWidth) {
  StartOnBack();
  const uint32_t colour = PackColor(250, 120, 30);
  const struct {
    const char* text;
    IntRect region;
    bool resetting;
  } cases[] = {
      {"A", kWholeScreen, false},
      {"g \x93\xFA", kWholeScreen, false},
      {"", kWholeScreen, false},
      {"A", {10, 10, 10, 50}, false},
      {"A", kWholeScreen, true},
  };
  for (int type : {0, 1, 2, 3}) {
    const int font = CreateFontToHandle(nullptr, 20, 6, type, -1, 1, 0, -1, -1);
    ASSERT_NE(font, -1);
    for (const auto& c : cases) {
      FillBackWithManyColours();
      const std::string before = BackBytes();
      SetDrawRegion(c.region.left, c.region.top, c.region.right, c.region.bottom);
      // Set before the plain draw and the width query, and cleared only after the measured draw,
      // so all three calls see the same state.
      gScreen.resetting = c.resetting;
      const int drawn = DrawTextLineWithFont(12, 30, c.text, colour, font, 0, 0);
      const std::string want = BackBytes();
      const int wantWidth = GetTextWidthWithFont(c.text, -1, font, 0);
      // Restores the screen from before the first draw, so the measured draw starts from the same
      // pixels.
      std::memcpy(SettledBackImage().store->pixels, before.data(), before.size());
      // -7 is a value no real width takes, so a width that is never written shows up.
      int width = -7;
      EXPECT_EQ(DrawTextLineMeasured(12, 30, c.text, colour, font, 0, 0, &width), drawn);
      gScreen.resetting = 0;
      EXPECT_EQ(width, wantWidth) << "type " << type << " text " << c.text;
      EXPECT_EQ(BackBytes(), want) << "type " << type << " text " << c.text;
    }
    DeleteFontHandle(font);
    int width = 0;
    // After its font is deleted, the measured draw returns -1 and also writes -1 as the width.
    EXPECT_EQ(DrawTextLineMeasured(0, 0, "a", colour, font, 0, 0, &width), -1);
    EXPECT_EQ(width, -1);
  }
  SetDrawRegion(0, 0, 640, 480);
}

TEST_F(StringDraw2DTest, ATextColourEqualToTheKeyMovesTheKeySoTheTextStaysVisible) {
  // 16 bits: the key is red itself, the text red.
  StartOnBack(16);
  SetTransparentColor(255, 0, 0);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  const uint32_t red = PackColor(255, 0, 0);
  // In 16 bits, red packs to 0xF800, which is exactly the transparent key set above.
  ASSERT_EQ(red, 0xF800u);
  SetBlendMode(2, 255);  // additive: through the text image
  DrawTextLineWithFont(0, 0, "H", red, font, 0, 0);
  Surface2DImage image(GetSurface2D(GetFontEntry(font)->textImage));
  const MemImg& t = *image.Get();
  // The key the text image's own store keeps.
  const uint32_t key = t.store->colorKey;
  int text = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint16_t pixel = 0;
      std::memcpy(&pixel, t.pixels + static_cast<size_t>(y) * t.store->pitch + static_cast<size_t>(x) * 2, 2);
      // Every pixel of the glyph cell is either the red text or 0xF801, so nothing in the cell
      // equals red except the text itself.
      EXPECT_TRUE(pixel == red || pixel == 0xF801) << x << "," << y << ": " << pixel;
      text += pixel == red;
    }
  }
  EXPECT_EQ(key, red) << "the image's own key is untouched";
  EXPECT_GT(text, 10);

  // White under a red brightness is written as red: the key moves for the
  // colour as written.
  SetDrawBrightness(255, 0, 0);
  DrawTextLineWithFont(0, 0, "H", PackColor(255, 255, 255), font, 0, 0);
  int written = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      uint16_t pixel = 0;
      std::memcpy(&pixel, t.pixels + static_cast<size_t>(y) * t.store->pitch + static_cast<size_t>(x) * 2, 2);
      EXPECT_TRUE(pixel == red || pixel == 0xF801) << x << "," << y << ": " << pixel;
      written += pixel == red;
    }
  }
  // The second draw writes as many red pixels as the first, so the moved key hides none of them.
  EXPECT_EQ(written, text);
}

TEST_F(StringDraw2DTest, TextDrawnThroughTheTextImageKeepsItsPixelsAndOnlyThem) {
  StartOnBack(32);
  SetTransparentColor(255, 0, 0);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  const uint32_t red = PackColor(255, 0, 0);
  SetBlendMode(2, 255);
  ASSERT_EQ(DrawTextLineWithFont(0, 0, "H", red, font, 0, 0), 0);
  SetBlendMode(0, 0);
  std::vector<uint32_t> additive;
  // Keeps the whole screen from the additive draw through the text image, so it can be compared
  // with a plain draw.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) additive.push_back(BackPixel(x, y));
  }
  ClearDrawTarget();
  ASSERT_EQ(DrawTextLineWithFont(0, 0, "H", red, font, 0, 0), 0);
  // Red added to black is the red text drawn straight.
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) differing += additive[static_cast<size_t>(y) * 640 + x] != BackPixel(x, y);
  }
  // Additive red over a black screen must equal the plain draw, pixel for pixel, so the text image
  // adds nothing outside the glyph.
  EXPECT_EQ(differing, 0);
  int reds = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) reds += BackPixel(x, y) == 0xFF0000;
  }
  EXPECT_GT(reds, 10);
}

TEST_F(StringDraw2DTest, UnderAPlainCopyAShortStringShowsNothingOfALongerOneBefore) {
  StartOnBack(32);
  // A small dot low in a wide cell.
  glyphs.SetGlyph('.', FakeGlyphSource::Glyph{4, 3, 12, 2, 2, std::vector<uint8_t>(4, 16)});
  const int font = CreateFontToHandle(nullptr, 20, 6, 3, -1, 1, 0, -1, -1);
  ASSERT_NE(font, -1);
  const uint32_t white = PackColor(255, 255, 255);
  const uint32_t blue = PackColor(0, 0, 255);
  // Both a plain copy and translucent at 255 must keep the later dot draw free of the long
  // string's pixels.
  for (const int parameter : {0, 255}) {  // a copy, and translucent at 255
    SetBlendMode(parameter == 0 ? 0 : 1, parameter);
    ClearDrawTarget();
    ASSERT_EQ(DrawTextLineWithFont(30, 40, ".", white, font, blue, 0), 0);
    const std::string alone = BackBytes();
    // The wide glyphs fill the text image where the dot's cell lies.
    ASSERT_EQ(DrawTextLineWithFont(0, 0, "W\x81\xA1W\x93\xFA", white, font, blue, 0), 0);
    ClearDrawTarget();
    ASSERT_EQ(DrawTextLineWithFont(30, 40, ".", white, font, blue, 0), 0);
    // The second dot must match the first, so nothing the long string left in the text image
    // shows.
    EXPECT_EQ(BackBytes(), alone) << parameter;
  }
  SetBlendMode(0, 0);
}

TEST_F(StringDraw2DTest, BrightnessScalesTheTextAndTheRegionAndBrightnessComeBack) {
  StartOnBack();
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  SetBlendMode(2, 255);  // through the text image, which is drawn at full brightness
  SetDrawBrightness(128, 128, 128);
  SetDrawRegion(5, 6, 300, 200);
  const IntRect region = gDrawState.drawRegion;
  float regionF[4];
  // Keeps the float copy of the region as well, so the test can check that both forms come back
  // byte for byte.
  std::memcpy(regionF, gDrawState.drawRegionF, sizeof regionF);
  glyphs.SetGlyph('W', FakeGlyphSource::Glyph{1, 12, 9, 6, 4, std::vector<uint8_t>(24, 16)});
  ASSERT_EQ(DrawTextLineWithFont(10, 10, "W", PackColor(255, 255, 255), font, 0, 0), 0);
  // Full white at brightness 128 appears as 0x80 in each channel, so the brightness is applied
  // while rendering into the text image, not when it is drawn.
  EXPECT_EQ(BackPixel(11, 10 + GetFontEntry(font)->cells[GetFontEntry(font)->glyphIndex['W']].yOffset), 0x808080u);
  EXPECT_EQ(gDrawState.brightness, 0x808080u);
  EXPECT_EQ(std::memcmp(&gDrawState.drawRegion, &region, sizeof region), 0);
  EXPECT_EQ(std::memcmp(gDrawState.drawRegionF, regionF, sizeof regionF), 0);
}

namespace scaled {
// One call to the scaled draw, with the region and brightness in force at the moment of the call.
struct Call {
  int x1, y1, x2, y2;
  IntRect region;
  uint32_t brightness;
  int width, height;
};
std::vector<Call> calls;
// Matches the scaled-draw family's signature and records its corners and the source size, so the
// test can see what the text draw asks of the renderer.
void Record(MemImg*, const MemImg* source, int x1, int y1, int x2, int y2, int, const MemImg*) {
  calls.push_back({x1, y1, x2, y2, gDrawState.drawRegion, gDrawState.brightness, source->width, source->height});
}
}  // namespace scaled

TEST_F(StringDraw2DTest, ScaledTextStretchesTheWholeTextImageWhileTheRegionShowsTheString) {
  StartOnBack();
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  SetDrawBrightness(10, 20, 30);
  SetDrawRegion(0, 0, 600, 400);
  int size[2] = {0, 0};
  // Measures "abc" unscaled, for checking the region used by the scaled draw.
  RenderString(0, 0, 0, 0, 1.0, 1.0, "abc", 0, 0, nullptr, nullptr, 1, font, -1, 0, size);

  // Through the renderer's scaled draw; the state comes back.
  EXPECT_EQ(DrawTextLineScaled(7, 9, 2.0, 1.5, "abc", 1, font, 0, 0), 0);
  EXPECT_EQ(gDrawState.brightness, 0x0A141Eu);
  EXPECT_EQ(gDrawState.drawRegion.right, 600);

  scaled::calls.clear();
  // From here on the scaled draw only records its call and draws nothing.
  gSoftDrawFamilies.drawScaled = scaled::Record;
  EXPECT_EQ(DrawTextLineScaled(7, 9, 2.0, 1.5, "abc", 1, font, 0, 0), 0);
  ASSERT_EQ(scaled::calls.size(), 1u);
  const scaled::Call& c = scaled::calls[0];
  EXPECT_EQ(c.x1, 7);
  EXPECT_EQ(c.y1, 9);
  // The whole 640 by 480 text image is stretched: 640 times 2.0 is 1280 and 480 times 1.5 is 720,
  // each ending 3 beyond that.
  EXPECT_EQ(c.x2, 7 + 1280 + 3);
  EXPECT_EQ(c.y2, 9 + 720 + 3);
  EXPECT_EQ(c.width, 640);
  EXPECT_EQ(c.height, 480);
  EXPECT_EQ(c.region.left, 7);
  // The region shows only the string: with an unscaled width of 24, the right edge would be 7 plus
  // 48 plus 3, or 58.
  EXPECT_EQ(c.region.right, 7 + size[0] * 2 + 3);
  EXPECT_EQ(c.region.bottom, 9 + size[1] * 3 / 2 + 3);
  // The text image is drawn at full brightness, and afterwards the caller's brightness and region
  // are back.
  EXPECT_EQ(c.brightness, 0xFFFFFFu);
  EXPECT_EQ(gDrawState.brightness, 0x0A141Eu);
  EXPECT_EQ(gDrawState.drawRegion.right, 600);
}

TEST_F(StringDraw2DTest, LineOperationsCheckTextRegionAndFontAndUseTheDefaultFont) {
  StartOnBack();
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  // Empty or null text draws nothing and returns success.
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "", 1, font, 0, 0), 0);
  EXPECT_EQ(DrawTextLineWithFont(0, 0, nullptr, 1, font, 0, 0), 0);
  // A region of zero width draws nothing but still succeeds.
  gDrawState.drawRegion = {10, 10, 10, 50};
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", 1, font, 0, 0), 0);
  gDrawState.drawRegion = kWholeScreen;
  gScreen.resetting = 1;
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", 1, font, 0, 0), 0);
  // While the screen is resetting, the draw still returns 0 but the width query gives -1.
  EXPECT_EQ(GetTextWidthWithFont("a", -1, font, 0), -1);
  gScreen.resetting = 0;
  const std::string untouched = BackBytes();
  DeleteFontHandle(font);
  // A deleted handle fails with -1, writes the log line checked below, and leaves the screen as it
  // was.
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", 1, font, 0, 0), -1);
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "フォントハンドル値が異常です"), lines.end());
  EXPECT_EQ(BackBytes(), untouched);

  const uint32_t colour = PackColor(200, 100, 50);
  // The formatted draw has to give what RenderString gives for the formatted text in the default
  // font.
  const std::string want = RenderedOnBack(3, 4, "42-x", colour, 0, GetDefaultFont(), kWholeScreen);
  EXPECT_EQ(DrawTextLineFormatted(3, 4, colour, "%d-%s", 42, "x"), 0);
  EXPECT_EQ(BackBytes(), want);
  // Clearing first makes the second comparison depend only on DrawTextLine.
  ClearDrawTarget();
  EXPECT_EQ(DrawTextLine(3, 4, "42-x", colour, 0), 0);
  EXPECT_EQ(BackBytes(), want);
  EXPECT_EQ(GetTextWidth("42-x", -1, 0), GetTextWidthWithFont("42-x", -1, GetDefaultFont(), 0));

  // Without a screen device the 2D path refuses.
  gScreen.directDrawDisabled = 0;
  gScreen.displayObject = 0;
  EXPECT_EQ(DrawString2D(0, 0, "a", 1, GetDefaultFont(), 0, 0), -1);
  EXPECT_EQ(DrawStringScaled2D(0, 0, 1.0, 1.0, "a", 1, GetDefaultFont(), 0, 0), -1);
  gScreen.directDrawDisabled = 1;
  gScreen.displayObject = 1;
}

TEST_F(StringDraw2DTest, OnTheFrontScreenALineStartingRightOfTheRegionIsSkippedAndADrawReachesTheWindow) {
  // Without StartOnBack the draw target stays the front screen.
  Start();
  ASSERT_EQ(GetDrawTarget(), kFrontScreen);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  SetDrawRegion(0, 0, 200, 480);
  const int presents = presenter.presents;
  // A line starting at x=200, the region's right edge, is skipped: nothing is presented.
  EXPECT_EQ(DrawTextLineWithFont(200, 0, "a", PackColor(255, 255, 255), font, 0, 0), 0);
  EXPECT_EQ(presenter.presents, presents);
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", PackColor(255, 255, 255), font, 0, 0), 0);
  // A draw inside the region presents exactly once, and white text then shows in the window's
  // top-left corner.
  EXPECT_EQ(presenter.presents, presents + 1);
  bool shown = false;
  for (int y = 0; y < 16 && !shown; ++y) {
    for (int x = 0; x < 16 && !shown; ++x) shown = presenter.WindowPixel(x, y) == 0xFFFFFF;
  }
  EXPECT_TRUE(shown);
}

TEST_F(StringDraw2DTest, TheTextImageIsRemadeAfterItWasLostAndGoesWithItsFont) {
  StartOnBack();
  const int surfaces = GetSurface2DCount();
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1);
  // Each font adds one surface, its text image, which is removed again when the font is deleted.
  EXPECT_EQ(GetSurface2DCount(), surfaces + 1);
  FontEntry* e = GetFontEntry(font);
  Surface2DImage plain(GetSurface2D(e->textImage));
  ASSERT_NE(plain.Get(), nullptr);
  EXPECT_EQ(plain.Get()->store->alphaFlag, 0);
  // Deleting the surface marks the font's text image as lost.
  DeleteSurface2D(e->textImage);
  EXPECT_EQ(e->textImageLost, 1);
  // A translucent blend sends the draw through the text image, which is made again before use.
  SetBlendMode(1, 128);
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", PackColor(255, 255, 255), font, 0, 0), 0);
  EXPECT_EQ(e->textImageLost, 0);
  EXPECT_NE(GetSurface2D(e->textImage), nullptr);
  DeleteFontHandle(font);
  EXPECT_EQ(GetSurface2DCount(), surfaces);

  // A text image that cannot be made refuses the font.
  gScreenDevice.width = 40000;
  gScreenDevice.height = 40000;
  EXPECT_EQ(CreateFontToHandle(nullptr, 16, 6, 0, -1, 1, 0, -1, -1), -1);
  gScreenDevice.width = 640;
  gScreenDevice.height = 480;
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "フォント用描画スクリーンの作成に失敗しました"), lines.end());
  EXPECT_EQ(GetSurface2DCount(), surfaces);
}

TEST_F(StringDraw2DTest, ALostDisplayKeepsEveryFontHandleAndAModeChangeKeepsTheDefaultFontSize) {
  StartOnBack();
  const int font = CreateFontToHandle(nullptr, 18, 6, 1, -1, 2, 0, -1, -1);
  SetFontSpacing(3, font);
  int deleted = -1;
  // The notify target starts at -1 so a write by the reinit shows.
  SetFontDeleteNotify(font, &deleted);
  const int fonts = LiveFonts();
  // A reinit writes 1 to the notify target yet keeps the handle, its spacing, its edge size and
  // the number of live fonts.
  ASSERT_EQ(ReinitGraphics(), 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(IsFontHandleValid(font), 1);
  EXPECT_EQ(GetFontEntry(font)->spacing, 3);
  EXPECT_EQ(GetFontEntry(font)->edgeSize, 2);
  EXPECT_EQ(LiveFonts(), fonts);
  EXPECT_EQ(DrawTextLineWithFont(0, 0, "a", PackColor(255, 255, 255), font, 0, 0), 0);

  // Set before the mode change, the default font size survives the mode change that ends every
  // other font.
  SetDefaultFontSize(22);
  ASSERT_EQ(SetScreenMode(800, 600, 32, -1), 0);
  EXPECT_EQ(IsFontHandleValid(font), 0) << "a mode change ends every font";
  EXPECT_EQ(QueryFontSize(GetDefaultFont()), 22);
  // The default font and the on-screen log's font, nothing left over.
  EXPECT_EQ(LiveFonts(), 2);
  EXPECT_EQ(IsFontHandleValid(gScreenLog.font), 1);
}

TEST_F(StringDraw2DTest, TheOnScreenLogDrawsItsLinesWhiteOnBlackAndItsFontEndsWithTheLayer) {
  StartOnBack();
  // Prepared twice during the start (by the screen-mode change and by the
  // start itself), it keeps one font: the default font and its own.
  EXPECT_EQ(LiveFonts(), 2);
  // The log is off here; its draw is still called directly below.
  EXPECT_EQ(IsScreenLogOn(), 0);
  const int logFont = gScreenLog.font;
  ASSERT_EQ(IsFontHandleValid(logFont), 1);
  EXPECT_EQ(GetFontEntry(logFont)->type, 1);
  EXPECT_EQ(GetFontEntry(logFont)->thickness, 4);
  std::strcpy(gScreenLog.lines[1], "log");
  EXPECT_EQ(ScreenLogDraw(), 0);
  int white = 0;
  for (int y = 16; y < 32; ++y) {
    for (int x = 0; x < 40; ++x) white += BackPixel(x, y) == 0xFFFFFF;
    for (int x = 0; x < 640; ++x) EXPECT_EQ(BackPixel(x, y - 16), 0u);
  }
  EXPECT_GT(white, 10);
  // A deleted font is made again at the next draw.
  DeleteFontHandle(logFont);
  EXPECT_EQ(ScreenLogDraw(), 0);
  EXPECT_EQ(IsFontHandleValid(gScreenLog.font), 1);
  // Ending the layer also ends the log's font.
  LayerEnd();
  EXPECT_EQ(IsFontHandleValid(gScreenLog.font), 0);
}

}  // namespace
