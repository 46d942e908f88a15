/*
 * Tests RenderString, which measures text when its first argument is 0 and draws it when that
 * argument is 1, along with the width, name-listing and private-font calls built on the same
 * fonts. Each test first changes glyphs in the fixture's fake glyph source, then creates a font
 * with CreateFontToHandle, since a font only sees glyph changes made before it exists. Draw tests
 * render into Image buffers pre-filled with a byte pattern and compare every byte against
 * ReferenceDrawText, which draws the same text slowly with the same glyphs. Most tests set a
 * screen mode first, because the target kinds and colour packing follow the screen depth.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "runtime/graphics/fonts/RenderString.h"
#include "tests/runtime/graphics/fonts/FontFixture.h"
#include "tests/runtime/graphics/fonts/ReferenceText.h"

namespace {

using RenderStringTest = FontFixture;

// One target kind: the screen depth to switch to, and the pixel type, palette and alpha flags
// passed to CreateMemImg.
struct Target {
  const char* name;
  int screenDepth;
  int pixelType, palette, alpha;
  uint32_t colour, edge;  // packed in the screen format
};

// Every target kind, with colours whose channels all differ.
const Target kTargets[] = {
    {"8-bit", 8, MemImgXrgb8888, 1, 0, 0x37, 0x81},
    {"16-bit", 16, MemImgRgb565, 0, 0, 0xA5F3, 0x3A6C},
    {"16-bit alpha", 16, MemImgRgb565, 0, 1, 0xA5F3, 0x3A6C},
    {"32-bit", 32, MemImgXrgb8888, 0, 0, 0xFFC08040, 0xFF20A060},
    {"32-bit alpha", 32, MemImgXrgb8888, 0, 1, 0xFFC08040, 0xFF20A060},
};

// A memory image that is released when it goes out of scope. Bytes() spans pitch times height, so
// the padding at the end of each row is compared too.
struct Image {
  MemImg image{};
  Image(const Target& t, int width, int height) {
    EXPECT_EQ(CreateMemImg(&image, width, height, -1, 0, t.pixelType, t.palette, t.alpha, nullptr), 0);
    const int64_t bytes = static_cast<int64_t>(image.store->pitch) * height;
    // Byte i starts as (i * 7 + 3) mod 256, giving 3, 10, 17 and so on, so neighbouring bytes
    // never match and any byte a draw leaves alone can be told apart from one it writes.
    for (int64_t i = 0; i < bytes; ++i) image.store->pixels[i] = static_cast<uint8_t>(i * 7 + 3);
  }
  ~Image() { ReleaseMemImg(&image); }
  std::string Bytes() const {
    return std::string(reinterpret_cast<const char*>(image.store->pixels),
                       static_cast<size_t>(image.store->pitch) * image.height);
  }
};

// Packed colours lose the bits no channel uses before they are drawn.
uint32_t Drawn(const Target& t, uint32_t colour) { return t.screenDepth == 32 ? colour & 0xFFFFFF : colour; }

// Runs types 0 to 3. An edge of 3 is tried only when type is odd, since even types skip any edge
// above 1. The returned width and every byte must match the reference.
TEST_F(RenderStringTest, EveryTargetAndFontTypeMatchesTheSlowReference) {
  // The literal is split before "W" so that W is not read as part of the \x9F escape.
  const char* text = "Ag \x82\xA0\x81\x40q\x88\x9F" "W";
  for (const Target& t : kTargets) {
    ASSERT_EQ(SetScreenMode(640, 480, t.screenDepth, -1), 0);
    for (int type = 0; type < 4; ++type) {
      for (int edge : {1, 3}) {
        if (!(type & 1) && edge > 1) continue;
        const int font = CreateFontToHandle(nullptr, 18, 6, type, 1, edge, 0, -1, -1);
        ASSERT_NE(font, -1);
        // A spacing of 1 adds to each advance, so the width comparison also checks that the
        // spacing is counted.
        SetFontSpacing(1, font);
        const FontEntry& e = *GetFontEntry(font);
        const IntRect clip = {7, 5, 90, 19};  // cuts the first glyph's left and every glyph's bottom
        Image got(t, 100, 30), want(t, 100, 30);
        const std::string untouched = got.Bytes();
        const int width =
            RenderString(1, 3, 2, 0, 1.0, 1.0, text, t.colour, t.edge, &got.image, &clip, 1, font, -1, 0, nullptr);
        // The reference gets colours with the top byte removed on 32-bit screens. For example,
        // 0xFFC08040 becomes 0xC08040.
        const int wantWidth = ReferenceDrawText(glyphs, e, &want.image, clip, 3, 2, text, Drawn(t, t.colour),
                                                Drawn(t, t.edge));
        EXPECT_EQ(width, wantWidth) << t.name << " type " << type;
        EXPECT_EQ(got.Bytes(), want.Bytes()) << t.name << " type " << e.type << " edge " << edge;
        // Fails if neither the draw nor the reference wrote anything, which the equality check
        // alone would let pass.
        EXPECT_NE(got.Bytes(), untouched);
        DeleteFontHandle(font);
      }
    }
  }
}

// Advances of 8 and 9 plus a spacing of 2 per character give 8 + 2 + 9 + 2 = 21. The second
// element of size is 16, the font's size.
TEST_F(RenderStringTest, MeasuringAddsAdvanceAndSpacing) {
  FakeGlyphSource::Glyph a = glyphs.GlyphFor('a', 16), b = glyphs.GlyphFor('b', 16);
  a.advance = 8;
  b.advance = 9;
  glyphs.SetGlyph('a', a);
  glyphs.SetGlyph('b', b);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, 1, 1, 0, -1, -1);
  SetFontSpacing(2, font);
  int size[2] = {0, 0};
  EXPECT_EQ(RenderString(0, 0, 0, 0, 1.0, 1.0, "ab", 0, 0, nullptr, nullptr, 1, font, -1, 0, size), 21);
  EXPECT_EQ(size[0], 21);
  EXPECT_EQ(size[1], 16);
  EXPECT_EQ(GetTextWidthWithFont("ab", -1, font, 0), 21);
  // A length of 3 measures "aba": 21 + 8 + 2 = 31. A length of 0, an empty string and a null
  // string all measure 0.
  EXPECT_EQ(GetTextWidthWithFont("abab", 3, font, 0), 31) << "only the bytes counted";
  EXPECT_EQ(GetTextWidthWithFont("ab", 0, font, 0), 0);
  EXPECT_EQ(GetTextWidthWithFont("", -1, font, 0), 0);
  EXPECT_EQ(GetTextWidthWithFont(nullptr, -1, font, 0), 0);
}

// Measures the ink box, then draws the same text with its pen at (20, 10) onto a zeroed image. The
// box of nonzero pixels, taken relative to the pen, must equal the measured box.
TEST_F(RenderStringTest, TheInkBoxIsExactlyWhereADrawWrites) {
  // Solid glyphs, so every edge of each box is written; 'b' starts left of
  // its pen and the two-byte glyph stands lower.
  auto solid = [&](uint32_t code, int originX, int originYShift) {
    FakeGlyphSource::Glyph g = glyphs.GlyphFor(code, 18);
    g.originX = originX;
    g.originY -= originYShift;
    // A level of 16 is the fullest level, so every pixel of the glyph's box is written.
    g.levels.assign(g.levels.size(), 16);
    glyphs.SetGlyph(code, g);
  };
  solid('a', 1, 0);
  solid('b', -2, 0);
  solid(0x88A0, 0, 3);
  const Target& t = kTargets[4];
  ASSERT_EQ(SetScreenMode(640, 480, 32, -1), 0);
  const char* texts[] = {"a", "ab", " a \x81\x40" "b", "b\x88\xA0", " \x81\x40"};
  for (int type = 0; type < 4; ++type) {
    const int font = CreateFontToHandle(nullptr, 18, 6, type, 1, 2, 0, -1, -1);
    ASSERT_NE(font, -1);
    for (const char* text : texts) {
      Image image(t, 160, 60);
      std::memset(image.image.store->pixels, 0, static_cast<size_t>(image.image.store->pitch) * 60);
      // The box starts as {1, 2, 3, 4}, so a measure that does not fill it in shows up as a
      // mismatch.
      IntRect ink = {1, 2, 3, 4};
      const int width = RenderString(0, 0, 0, 0, 1.0, 1.0, text, 0, 0, nullptr, nullptr, 1, font, -1, 0, nullptr, &ink);
      EXPECT_EQ(width, GetTextWidthWithFont(text, -1, font, 0));
      RenderString(1, 20, 10, 0, 1.0, 1.0, text, t.colour, t.edge, &image.image, nullptr, 1, font, -1, 0, nullptr);
      IntRect written = {160, 60, 0, 0};
      for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 160; ++x) {
          uint32_t pixel;
          std::memcpy(&pixel, image.image.store->pixels + y * image.image.store->pitch + x * 4, 4);
          if (pixel == 0) continue;
          // Right and bottom are exclusive: a pixel at x = 25 gives a right edge of 25 - 19 = 6
          // past the pen.
          written = {std::min(written.left, x - 20), std::min(written.top, y - 10), std::max(written.right, x - 19),
                     std::max(written.bottom, y - 9)};
        }
      }
      // When no pixel was written, left stays at 160, above right at 0. The written box then
      // becomes all zeros, which is what the measure must report for ink-free text.
      if (written.left > written.right) written = IntRect{};
      EXPECT_EQ(std::make_tuple(ink.left, ink.top, ink.right, ink.bottom),
                std::make_tuple(written.left, written.top, written.right, written.bottom))
          << "type " << type << " text " << text;
    }
    DeleteFontHandle(font);
  }
}

// The 0 passed just before the font in the draw at 730, where other draws pass 1, selects the
// whole-box draw this test names. Its expected image is the reference drawn over a copy whose
// glyph boxes were first zeroed.
TEST_F(RenderStringTest, AWholeBoxDrawWritesTheClearPixelsOfEachGlyphBoxAsZero) {
  // One inked glyph each (spaces have no box), the clip cutting its left
  // and bottom. The default glyphs have clear pixels (level 0) in every box.
  const char* texts[] = {"A", " \x82\xA0", "g \x81\x40"};
  for (const Target& t : kTargets) {
    ASSERT_EQ(SetScreenMode(640, 480, t.screenDepth, -1), 0);
    // Only types 1 to 3 are tried.
    for (int type = 1; type < 4; ++type) {
      for (int edge : {1, 3}) {
        if (!(type & 1) && edge > 1) continue;
        const int font = CreateFontToHandle(nullptr, 18, 6, type, 1, edge, 0, -1, -1);
        ASSERT_NE(font, -1);
        const FontEntry& e = *GetFontEntry(font);
        // An 8-bit screen takes the anti-aliasing away: a 1-bit cache.
        if (e.cacheDepth != 8) {
          DeleteFontHandle(font);
          continue;
        }
        for (const char* text : texts) {
          IntRect ink = {};
          int inked = -1;
          RenderString(0, 0, 0, 0, 1.0, 1.0, text, 0, 0, nullptr, nullptr, 1, font, -1, 0, nullptr, &ink, &inked);
          EXPECT_EQ(inked, 1) << text;
          // The clip starts 4 pixels inside the ink box's left edge and stops 2 pixels above its
          // bottom, cutting both sides of the glyph box.
          const IntRect clip = {ink.left + 4, 0, 90, ink.bottom - 2};
          Image got(t, 100, 30), want(t, 100, 30);
          RenderString(1, 3, 2, 0, 1.0, 1.0, text, t.colour, t.edge, &got.image, &clip, 0, font, -1, 0, nullptr);
          // The box as the draw clips it, cleared in the bits a glyph pixel
          // takes, then the glyph pixels.
          const int bytes = t.screenDepth == 8 ? 1 : t.screenDepth == 16 && !(t.alpha && type > 1) ? 2 : 4;
          const MemImgStore& s = *want.image.store;
          // The ink box is moved by the pen at (3, 2) and cut to the clip, matching the area the
          // draw itself clips.
          for (int y = std::max(2 + ink.top, clip.top); y < std::min(2 + ink.bottom, clip.bottom); ++y) {
            for (int x = std::max(3 + ink.left, clip.left); x < std::min(3 + ink.right, clip.right); ++x) {
              std::memset(s.pixels + y * s.pitch + x * MemImgBytesPerPixel(&s), 0, static_cast<size_t>(bytes));
            }
          }
          ReferenceDrawText(glyphs, e, &want.image, clip, 3, 2, text, Drawn(t, t.colour), Drawn(t, t.edge));
          EXPECT_EQ(got.Bytes(), want.Bytes()) << t.name << " type " << e.type << " edge " << edge << " " << text;
        }
        DeleteFontHandle(font);
      }
    }
  }
}

// Characters that have a glyph box with ink are counted. Spaces, including the two-byte pair 0x81
// 0x40, count nothing, so "a\x82\xA0 b" counts 3.
TEST_F(RenderStringTest, MeasuringCountsTheGlyphBoxesWithInk) {
  SetScreenMode(640, 480, 32, -1);
  const int font = CreateFontToHandle(nullptr, 16, 6, 2, 1, 1, 0, -1, -1);
  const struct {
    const char* text;
    int inked;
  } cases[] = {{"", 0}, {" \x81\x40 ", 0}, {"a", 1}, {" a ", 1}, {"ab", 2}, {"a\x82\xA0 b", 3}};
  for (const auto& c : cases) {
    int inked = -1;
    RenderString(0, 0, 0, 0, 1.0, 1.0, c.text, 0, 0, nullptr, nullptr, 1, font, -1, 0, nullptr, nullptr, &inked);
    EXPECT_EQ(inked, c.inked) << c.text;
  }
}

// A character measured again, from the cache, gives what its first measure
// gave while the walk brought the glyph in: width, size, ink and the glyph.
TEST_F(RenderStringTest, ACachedCharacterMeasuresAsItsFirstMeasure) {
  FakeGlyphSource::Glyph b = glyphs.GlyphFor('b', 18);
  b.originX = -2;
  glyphs.SetGlyph('b', b);
  FakeGlyphSource::Glyph empty = glyphs.GlyphFor('e', 18);
  empty.width = 0;
  empty.levels.clear();
  glyphs.SetGlyph('e', empty);
  SetScreenMode(640, 480, 32, -1);
  // One byte, a leading minus, no ink, spaces, a two-byte character, a lead
  // byte left alone at the end, and two characters (always walked).
  const char* texts[] = {"a", "b", "e", " ", "\x81\x40", "\x88\xA0", "\x88", "ab"};
  for (int type = 0; type < 4; ++type) {
    const int font = CreateFontToHandle(nullptr, 18, 6, type, 1, 2, 0, -1, -1);
    ASSERT_NE(font, -1);
    // Spacings of -1 to 2 include a negative one, alongside 'b' starting two pixels left of its
    // pen.
    SetFontSpacing(type - 1, font);
    for (const char* text : texts) {
      struct Measure {
        int width, size[2], inked;
        IntRect ink;
        InkedGlyph glyph;
      } m[2];
      for (Measure& each : m) {
        // Each output starts at a marker value, so a result left unwritten differs from a written
        // one.
        each = Measure{-1, {-1, -1}, -1, {1, 2, 3, 4}, {nullptr, 7}};
        each.width = RenderString(0, 0, 0, 0, 1.0, 1.0, text, 0, 0, nullptr, nullptr, 1, font, -1, 0, each.size,
                                  &each.ink, &each.inked, &each.glyph);
      }
      EXPECT_EQ(std::make_tuple(m[1].width, m[1].size[0], m[1].size[1], m[1].inked, m[1].glyph.cell, m[1].glyph.code),
                std::make_tuple(m[0].width, m[0].size[0], m[0].size[1], m[0].inked, m[0].glyph.cell, m[0].glyph.code))
          << "type " << type << " text " << text;
      EXPECT_EQ(std::make_tuple(m[1].ink.left, m[1].ink.top, m[1].ink.right, m[1].ink.bottom),
                std::make_tuple(m[0].ink.left, m[0].ink.top, m[0].ink.right, m[0].ink.bottom))
          << "type " << type << " text " << text;
      // Every text has a positive width, including the zero-width glyph 'e' and the lone lead
      // byte.
      EXPECT_GT(m[0].width, 0) << text;
    }
    DeleteFontHandle(font);
  }
}

TEST_F(RenderStringTest, AnEmptyTextDrawsNothingAndSpacesOnlyAdvance) {
  const Target& t = kTargets[3];
  SetScreenMode(640, 480, 32, -1);
  const int font = CreateFontToHandle(nullptr, 16, 6, 3, 1, 1, 0, -1, -1);
  Image image(t, 64, 20);
  const std::string before = image.Bytes();
  EXPECT_EQ(RenderString(1, 0, 0, 0, 1.0, 1.0, "", t.colour, t.edge, &image.image, nullptr, 1, font, -1, 0, nullptr),
            0);
  const int spaces =
      RenderString(1, 0, 0, 0, 1.0, 1.0, " \x81\x40 ", t.colour, t.edge, &image.image, nullptr, 1, font, -1, 0, nullptr);
  // Each of the three characters adds its advance plus 2 to the width.
  EXPECT_EQ(spaces, 2 * (glyphs.GlyphFor(' ', 16).advance + 2) + glyphs.GlyphFor(0x8140, 16).advance + 2);
  EXPECT_EQ(image.Bytes(), before);
}

TEST_F(RenderStringTest, AGlyphOutsideTheClipDrawsNothingButStillAdvances) {
  const Target& t = kTargets[3];
  SetScreenMode(640, 480, 32, -1);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, 1, 1, 0, -1, -1);
  Image got(t, 64, 20), want(t, 64, 20);
  const int firstWidth = GetTextWidthWithFont("M", -1, font, 0);
  // The clip starts where "M" ends, so only "N" can land inside it. The draw must then match
  // drawing "N" alone with its pen at that x.
  const IntRect clip = {firstWidth, 0, 64, 20};
  const int width =
      RenderString(1, 0, 0, 0, 1.0, 1.0, "MN", t.colour, t.edge, &got.image, &clip, 1, font, -1, 0, nullptr);
  EXPECT_EQ(width, GetTextWidthWithFont("MN", -1, font, 0));
  RenderString(1, firstWidth, 0, 0, 1.0, 1.0, "N", t.colour, t.edge, &want.image, &clip, 1, font, -1, 0, nullptr);
  EXPECT_EQ(got.Bytes(), want.Bytes());
  // Far outside the image, and a clip larger than it: nothing is written.
  const IntRect huge = {-100000, -100000, 100000, 100000};
  const std::string before = got.Bytes();
  // Pen coordinates near the int limits.
  RenderString(1, 2000000000, -2000000000, 0, 1.0, 1.0, "MN", t.colour, t.edge, &got.image, &huge, 1, font, -1, 0,
               nullptr);
  EXPECT_EQ(got.Bytes(), before);
}

TEST_F(RenderStringTest, TheDrawBrightnessScalesTheColours) {
  SetScreenMode(640, 480, 32, -1);
  // A 2 by 2 glyph at full level, so the first pixel of the image is inked.
  FakeGlyphSource::Glyph block;
  block.width = block.height = 2;
  block.levels.assign(4, 16);
  block.originY = 12;
  glyphs.SetGlyph('#', block);
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, 1, 1, 0, -1, -1);
  gDrawState.brightness = 0x808080;
  Image image(kTargets[3], 8, 16);
  RenderString(1, 0, 0, 0, 1.0, 1.0, "#", 0xFFFFFFFF, 0, &image.image, nullptr, 1, font, -1, 0, nullptr);
  uint32_t pixel = 0;
  std::memcpy(&pixel, image.image.pixels, 4);
  // Brightness 0x80 on each channel halves white to 0x80 per channel, and the top byte is dropped.
  EXPECT_EQ(pixel, 0x808080u);
  SetScreenMode(640, 480, 16, -1);
  gDrawState.brightness = 0x00FF80;  // no red, all green, half blue
  Image image16(kTargets[1], 8, 16);
  RenderString(1, 0, 0, 0, 1.0, 1.0, "#", 0xFFFF, 0, &image16.image, nullptr, 1, font, -1, 0, nullptr);
  uint16_t pixel16 = 0;
  std::memcpy(&pixel16, image16.image.pixels, 2);
  EXPECT_EQ(pixel16, 0x07E0 | 0x10);  // blue 255 * 128 / 255 = 128 -> 16 of 31
}

TEST_F(RenderStringTest, ThreeHundredCharactersAreDrawnWhole) {
  SetScreenMode(640, 480, 32, -1);
  const Target& t = kTargets[4];
  const int font = CreateFontToHandle(nullptr, 12, 6, 3, 1, 1, 0, -1, -1);
  std::string text;
  // Every third character is a two-byte code with lead byte 0x82. The others are printable single
  // bytes starting at '!'. The 4000-pixel-wide image holds the whole line.
  for (int i = 0; i < 300; ++i) text += (i % 3 == 0) ? std::string("\x82") + static_cast<char>(0xA0 + i % 80) : std::string(1, static_cast<char>('!' + i % 90));
  Image got(t, 4000, 20), want(t, 4000, 20);
  const IntRect clip = {0, 0, 4000, 20};
  const int width =
      RenderString(1, 0, 0, 0, 1.0, 1.0, text.c_str(), t.colour, t.edge, &got.image, &clip, 1, font, -1, 0, nullptr);
  EXPECT_EQ(width, ReferenceDrawText(glyphs, *GetFontEntry(font), &want.image, clip, 0, 0, text.c_str(),
                                     t.colour & 0xFFFFFF, t.edge & 0xFFFFFF));
  EXPECT_EQ(got.Bytes(), want.Bytes());
  EXPECT_EQ(GetTextWidthWithFont(text.c_str(), -1, font, 0), width) << "measures of the chunks are summed";
}

// No screen mode is set here. A draw with no target fails, as does a draw into a zeroed MemImg.
// After the handle is deleted, even a measure fails.
TEST_F(RenderStringTest, RefusesAStaleFontAndADrawWithoutATarget) {
  const int font = CreateFontToHandle(nullptr, 16, 6, 0, 1, 1, 0, -1, -1);
  EXPECT_EQ(RenderString(1, 0, 0, 0, 1.0, 1.0, "a", 0, 0, nullptr, nullptr, 1, font, -1, 0, nullptr), -1);
  MemImg invalid{};
  EXPECT_EQ(RenderString(1, 0, 0, 0, 1.0, 1.0, "a", 0, 0, &invalid, nullptr, 1, font, -1, 0, nullptr), -1);
  DeleteFontHandle(font);
  EXPECT_EQ(RenderString(0, 0, 0, 0, 1.0, 1.0, "a", 0, 0, nullptr, nullptr, 1, font, -1, 0, nullptr), -1);
}

// The key is returned unchanged unless it equals the colour or edge colour. In that case it steps
// by one, wrapping within the depth. Example: 0xFFFF equals the colour, wraps to 0, which equals
// the edge 0, so the key becomes 1.
TEST_F(RenderStringTest, TheTextImageKeyStepsPastTheColoursWithinThePixel) {
  struct Case {
    uint32_t key, colour, edge;
    int depth;
    uint32_t want;
  } cases[] = {
      {0xF81F, 0x1234, 0, 16, 0xF81F},   {0xFFFF, 0xFFFF, 5, 16, 0},
      {0xFFFF, 0xFFFF, 0, 16, 1},        {0xFFFE, 0xFFFE, 0xFFFF, 16, 0},
      {0xFFFFFF, 0xFFFFFF, 0, 24, 1},    {0xFFFFFFFF, 0xFFFFFFFF, 0, 32, 1},
      {5, 5, 6, 16, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(TextImageKey(c.key, c.colour, c.edge, c.depth), c.want) << c.key;
}

// A repeated family name is listed once. A filter value of 1 leaves three names.
TEST_F(RenderStringTest, ListingFiltersSkipsRepeatsAndKeepsWithinItsLimits) {
  std::string longName(62, 'L');
  longName += "\x82\xA0tail";  // the two-byte character would straddle byte 63
  glyphs.SetFamilies({{"ＭＳ ゴシック", true, true},
                      {"@ＭＳ ゴシック", true, true},
                      {"Latin", true, false},
                      {"Bitmap", false, true},
                      {"ＭＳ ゴシック", true, true},
                      {longName, true, true},
                      {"IPAGothic", true, true}});
  EXPECT_EQ(ListFontNames(nullptr, 0, 0), 5);
  EXPECT_EQ(ListFontNames(nullptr, 0, 1), 3);
  char names[10][64];
  // 0x7F marks bytes the listing has not written, so writing past the maximum can be seen in
  // names[2].
  std::memset(names, 0x7F, sizeof names);
  ASSERT_EQ(ListFontNames(names[0], 2, 1), 2) << "stops at the maximum";
  EXPECT_STREQ(names[0], "ＭＳ ゴシック");
  EXPECT_EQ(names[2][0], 0x7F);
  // With a buffer, a maximum of 0 imposes no limit, and all three filtered names are written.
  ASSERT_EQ(ListFontNames(names[0], 0, 1), 3);
  // Each slot is 64 bytes. The two-byte character at bytes 62 and 63 would leave no room for the
  // terminator, so the name stops after the 62 Ls.
  EXPECT_EQ(std::string(names[1]), std::string(62, 'L')) << "cut where a character ends";
  EXPECT_STREQ(names[2], "IPAGothic");

  std::vector<FakeGlyphSource::Family> many;
  for (int i = 0; i < 5000; ++i) many.push_back({"Face " + std::to_string(i), true, true});
  glyphs.SetFamilies(many);
  // Even when only counting, the listing stops at 4096 names out of 5000.
  EXPECT_EQ(ListFontNames(nullptr, 0, 0), 4096) << "a listing without a buffer stops too";
}

TEST_F(RenderStringTest, PrivateFontsReachTheSourceAsHostPaths) {
  TestDirectory folder;
  folder.Write("Data/Font.ttf", "x");
  // Backslashes and a different letter case still resolve to the file written as Data/Font.ttf.
  const std::string path = folder.Path() + "\\data\\font.TTF";
  EXPECT_EQ(AddPrivateFontFile(path.c_str()), 1);
  ASSERT_EQ(glyphs.PrivateFonts().size(), 1u);
  EXPECT_EQ(glyphs.PrivateFonts()[0], folder.File("Data/Font.ttf"));
  EXPECT_EQ(RemovePrivateFontFile(path.c_str()), 1);
  // Removing a font that is already removed returns 0.
  EXPECT_EQ(RemovePrivateFontFile(path.c_str()), 0);
  EXPECT_TRUE(glyphs.PrivateFonts().empty());
}

}  // namespace
