/*
 * Measures or draws a string in one font. RenderString walks the text a batch at a time with
 * LookupGlyphs and turns each code into a GlyphCell. For each cell it moves a double pen by
 * (advance + spacing) × scale, clamped to ±kPenLimit. Measuring adds up the union of the inked
 * boxes. A draw into a memory image has DrawCell clip each box and pass a GlyphBlit to
 * BlitMonoGlyph or BlitByteGlyph, the latter with a palette from the four-slot KeptPalette ring.
 * Texture caches go through DrawTexture instead, with the brightness and blend graphic saved first
 * and put back afterwards.
 */
#include "runtime/graphics/fonts/RenderString.h"

#include "runtime/Movan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/graphics/format/ColorFormat.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/graphics/fonts/FontEntry.h"
#include "runtime/graphics/fonts/GlyphBlit.h"
#include "runtime/graphics/fonts/GlyphCache.h"
#include "runtime/graphics/fonts/LeadByte.h"
#include "runtime/graphics/fonts/TextColors.h"
#include "runtime/graphics/graphic/DrawStateOps.h"
#include "runtime/platform/base/NumberHelpers.h"

namespace {

// Two-byte codes are packed lead byte low, as in MeasureOneCachedGlyph, so the second case is lead
// 0x81 with trail 0x40. A space never counts as inked, even when its cell has a box.
bool IsSpaceCode(uint16_t code) { return code == 0x20 || code == (0x81 | 0x40 << 8); }

// One byte per pixel gives GlyphTarget8 and two give GlyphTarget16. Any other size is 16Alpha when
// the pixel type is Rgb565 in a wider pixel, and 32 otherwise.
GlyphTarget TargetKind(const MemImgStore& store) {
  const int bytes = MemImgBytesPerPixel(&store);
  if (bytes == 1) return GlyphTarget8;
  if (bytes == 2) return GlyphTarget16;
  return store.pixelType == MemImgRgb565 ? GlyphTarget16Alpha : GlyphTarget32;
}

// The clip edges are 64-bit so that cell positions outside the int range compare without overflow.
struct DrawContext {
  MemImg* target;
  GlyphTarget kind;
  int bytesPerPixel;
  int64_t clipLeft, clipTop, clipRight, clipBottom;
  uint32_t colour;
  const GlyphPalette* palette;  // 8-bit caches
  bool wholeBox;
};

// Intersects the cell's box [left, left + boxWidth) with the clip. For example, left −3, boxWidth
// 10 and clipLeft 0 give l = 0, sourceX = 3 and width 7.
void DrawCell(const FontEntry& e, const GlyphCell& cell, int64_t left, int64_t top, const DrawContext& c) {
  const int64_t l = std::max(left, c.clipLeft);
  const int64_t t = std::max(top, c.clipTop);
  const int64_t r = std::min(left + cell.boxWidth, c.clipRight);
  const int64_t b = std::min(top + cell.boxHeight, c.clipBottom);
  if (l >= r || t >= b) return;
  const int pitch = c.target->store->pitch;
  GlyphBlit blit;
  // Skips the cell rows clipped off above, (t − top) rows of the cache pitch.
  blit.source = CellPixels(e, cell) + (t - top) * e.cachePitch;
  blit.sourcePitch = e.cachePitch;
  blit.sourceX = static_cast<int>(l - left);
  blit.destination = c.target->pixels + t * pitch + l * c.bytesPerPixel;
  blit.destinationPitch = pitch;
  blit.width = static_cast<int>(r - l);
  blit.height = static_cast<int>(b - t);
  // Columns the clip leaves right of the drawn part, capped at 8. This lets the 32-bit mono loop
  // write whole bytes of bits without leaving the clip.
  blit.spareRight = static_cast<int>(std::min<int64_t>(c.clipRight - r, 8));
  blit.wholeBox = c.wholeBox;
  // A 1-bit cache uses the flat colour. Any other depth goes through c.palette, which RenderString
  // sets only for 8-bit caches.
  if (e.cacheDepth == 1) {
    BlitMonoGlyph(blit, c.kind, c.colour);
  } else {
    BlitByteGlyph(blit, c.kind, *c.palette);
  }
}

// Text is drawn a character at a time, a message in a few colours and
// fonts: the palettes of the last few draws are kept for the next.
const GlyphPalette& KeptPalette(int type, GlyphTarget kind, uint32_t colour, uint32_t edge) {
  // type −1 marks a slot no call has filled yet.
  struct Kept {
    GlyphPalette palette;
    int type = -1;
    GlyphTarget kind;
    uint32_t colour, edge;
  };
  // Slots are refilled round robin, so a hit does not protect its slot. A returned palette stays
  // valid until four later misses have reused the slots.
  static Kept kept[4];
  static int next = 0;
  for (Kept& k : kept) {
    if (k.type == type && k.kind == kind && k.colour == colour && k.edge == edge) return k.palette;
  }
  Kept& k = kept[next];
  next = (next + 1) % 4;
  MakeGlyphPalette(&k.palette, type, kind, colour, edge);
  k.type = type;
  k.kind = kind;
  k.colour = colour;
  k.edge = edge;
  return k.palette;
}

// Keeps the pen inside what a 64-bit integer holds whatever the spacing.
constexpr double kPenLimit = 4.0e18;

// The measure of a text of one character whose glyph the cache holds, as
// the walk below gives it, without its batches: a message measures each
// character as it draws it. False where the walk is needed.
bool MeasureOneCachedGlyph(const FontEntry& e, const char* text, size_t length, double scale, int* outSize,
                           IntRect* outInk, int* outInked, InkedGlyph* outLastInked, int* width) {
  // Takes the shortcut only when the text is exactly one character of the font's charset.
  const int n = FontCharLength(text, static_cast<int>(length), e.charset);
  if (static_cast<size_t>(n) != length) return false;
  const uint8_t first = static_cast<uint8_t>(text[0]);
  const uint16_t code = n == 2 ? static_cast<uint16_t>(first | static_cast<uint8_t>(text[1]) << 8) : first;
  // A negative index means the glyph is not in the cache, so the caller's full walk has to bring
  // it in.
  const int number = e.glyphIndex[code];
  if (number < 0) return false;
  const GlyphCell& cell = e.cells[number];
  // Starts from 0.0 and clamps as the walk does, so the width equals a one-character walk.
  const double pen = std::clamp(0.0 + (cell.advance + static_cast<double>(e.spacing)) * scale, -kPenLimit, kPenLimit);
  *width = DoubleToInt(pen);
  if (outSize) {
    outSize[0] = *width;
    outSize[1] = e.cellHeight;
  }
  if (!IsSpaceCode(code) && cell.boxWidth > 0 && cell.boxHeight > 0) {
    if (outInk) {
      *outInk = IntRect{ClampToInt(cell.originX), ClampToInt(cell.yOffset),
                        ClampToInt(int64_t{cell.originX} + cell.boxWidth),
                        ClampToInt(int64_t{cell.yOffset} + cell.boxHeight)};
    }
    if (outInked) *outInked = 1;
    if (outLastInked) *outLastInked = InkedGlyph{&cell, code};
  }
  return true;
}

// A packed colour scaled by the brightness, as the 3D path's vertex colour.
uint32_t DeviceColour(uint32_t packed) {
  // Each channel is multiplied by the matching brightness byte and divided by 255. For example,
  // red 200 under brightness red 128 gives 200 × 128 / 255 = 100. Alpha is forced to 255.
  int r = 0;
  int g = 0;
  int b = 0;
  UnpackColor(packed, &r, &g, &b);
  const uint32_t brightness = gDrawState.brightness;
  r = r * static_cast<int>((brightness >> 16) & 0xFF) / 255;
  g = g * static_cast<int>((brightness >> 8) & 0xFF) / 255;
  b = b * static_cast<int>(brightness & 0xFF) / 255;
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// Glyphs of a texture cache, drawn as parts of the cache texture tinted by
// the brightness (the texture is white): the edge layer first, then the
// glyph. The blend graphic is off and the brightness kept meanwhile.
struct TextureText {
  const FontEntry& e;
  int x, y;
  bool scaled;
  double scaleX, scaleY;
  uint32_t colour, edgeColour;
};

void DrawTextureCell(const TextureText& t, const GlyphCell& cell, double pen) {
  const FontEntry& e = t.e;
  // Cells are laid out down columns. With cellsPerColumn 8 and cellSize 32, cell 19 sits in column
  // 2 and row 3, at (64, 96).
  const int cellX = cell.cellNumber / e.cellsPerColumn * e.cellSize;
  const int cellY = cell.cellNumber % e.cellsPerColumn * e.cellSize;
  int64_t x1;
  int64_t y1;
  // When scaled, pen already carries scaleX, and the origin and y offset are scaled to match.
  // Unscaled offsets are added as they are.
  if (t.scaled) {
    x1 = int64_t{t.x} + static_cast<int64_t>(pen + t.scaleX * cell.originX);
    y1 = int64_t{t.y} + static_cast<int64_t>(t.scaleY * cell.yOffset);
  } else {
    x1 = int64_t{t.x} + static_cast<int64_t>(pen) + cell.originX;
    y1 = int64_t{t.y} + cell.yOffset;
  }
  const int left = ClampToInt(x1);
  const int top = ClampToInt(y1);
  // Unscaled draws have scaleX and scaleY set to 1.0 by RenderString, so right and bottom are just
  // the box size.
  const int right = ClampToInt(x1 + static_cast<int64_t>(t.scaleX * cell.boxWidth));
  const int bottom = ClampToInt(y1 + static_cast<int64_t>(t.scaleY * cell.boxHeight));
  auto draw = [&](int graphic) {
    if (t.scaled) {
      DrawGraphicPartStretched(left, top, right, bottom, cellX, cellY, cell.boxWidth, cell.boxHeight, graphic, 1);
    } else {
      DrawGraphicPart(left, top, cellX, cellY, cell.boxWidth, cell.boxHeight, graphic, 1, 0);
    }
  };
  // The edge layer is drawn first in the edge colour so that the glyph lies over it.
  if (e.type & kFontEdged) {
    SetDrawBrightnessPacked(t.edgeColour & 0xFFFFFF);
    draw(e.edgeLayer);
  }
  SetDrawBrightnessPacked(t.colour & 0xFFFFFF);
  draw(e.cacheTexture);
}

int DrawTexture(const TextureText& t, const char* text, size_t length, int font) {
  // One buffer shared by every call; LookupGlyphs fills up to kGlyphBatch codes per pass.
  static uint16_t characters[kGlyphBatch];
  FontEntry* e = LiveFontEntry(font);
  double pen = 0.0;
  size_t offset = 0;
  while (offset < length && e) {
    int count = 0;
    const int walked = LookupGlyphs(characters, text + offset, font, static_cast<int>(length - offset), &count);
    // LookupGlyphs returns the bytes it consumed. Zero or less stops the walk, which would
    // otherwise never advance.
    if (walked <= 0) break;
    offset += static_cast<size_t>(walked);
    for (int i = 0; i < count; ++i) {
      const GlyphCell* cell = GlyphCellOf(e, characters[i]);
      if (!IsSpaceCode(characters[i]) && cell->boxWidth > 0 && cell->boxHeight > 0) DrawTextureCell(t, *cell, pen);
      pen = std::clamp(pen + (cell->advance + static_cast<double>(e->spacing)) * t.scaleX, -kPenLimit, kPenLimit);
    }
  }
  return DoubleToInt(pen);
}

}  // namespace

int RenderString(int mode, int x, int y, int scaled, double scaleX, double scaleY, const char* text, uint32_t colour,
                 uint32_t edgeColour, MemImg* target, const IntRect* clip, int transparent, int font, int byteCount,
                 int vertical, int* outSize, IntRect* outInk, int* outInked, InkedGlyph* outLastInked) {
  // The outputs are reset first so that every early return leaves them empty.
  if (outInk) *outInk = IntRect{};
  if (outInked) *outInked = 0;
  if (outLastInked) *outLastInked = InkedGlyph{nullptr, 0};
  if (gScreen.resetting) return -1;
  FontEntry* e = LiveFontEntry(font);
  if (!e) return -1;
  const bool draw = mode == kRenderStringDraw;
  const bool texture = e->textureCache != 0;
  // Texture draws write through the graphics path and need no memory image.
  if (draw && !texture && (!target || !IsMemImgValid(target))) return -1;
  // Scaling belongs to texture caches; memory caches draw at 1:1.
  if (!texture || !scaled) {
    scaled = 0;
    scaleX = 1.0;
    scaleY = 1.0;
  }
  const double f = scaleX;
  if (!text || text[0] == '\0') return 0;
  // A counted text is read no further than its count: callers measure one
  // character of a long text at a time.
  size_t length = byteCount == -1 ? std::strlen(text) : strnlen(text, static_cast<size_t>(std::max(byteCount, 0)));
  // Capped because LookupGlyphs takes the remaining length as an int.
  length = std::min<size_t>(length, 0x7FFFFFFF);
  if (length == 0) return 0;
  int width = 0;
  // Only measures of at most two bytes try the single-glyph shortcut. A draw always walks.
  if (!draw && length <= 2 &&
      MeasureOneCachedGlyph(*e, text, length, f, outSize, outInk, outInked, outLastInked, &width)) {
    return width;
  }

  DrawContext c{};
  // The colours are converted with the current brightness before DrawTextureCell overwrites it for
  // each layer. Both brightness and blend graphic are restored before returning.
  if (draw && texture) {
    const uint32_t brightness = gDrawState.brightness;
    const DrawState& s = gDrawState;
    const int blendGraphic = s.blendGraphic;
    const int border = s.blendGraphicBorder;
    const int range = s.blendGraphicRange;
    SetBlendGraphic(-1, border, range);
    const TextureText t = {*e, x, y, scaled != 0, scaleX, scaleY, DeviceColour(colour), DeviceColour(edgeColour)};
    const int width = DrawTexture(t, text, length, font);
    SetDrawBrightnessPacked(brightness);
    SetBlendGraphic(blendGraphic, border, range);
    return width;
  }
  if (draw) {
    c.target = target;
    c.kind = TargetKind(*target->store);
    c.bytesPerPixel = MemImgBytesPerPixel(target->store);
    // The clip is intersected with the target's bounds. An empty result needs no check, because
    // DrawCell then finds l >= r.
    IntRect bounds = {0, 0, target->width, target->height};
    if (clip) {
      bounds.left = std::max(bounds.left, clip->left);
      bounds.top = std::max(bounds.top, clip->top);
      bounds.right = std::min(bounds.right, clip->right);
      bounds.bottom = std::min(bounds.bottom, clip->bottom);
    }
    c.clipLeft = bounds.left;
    c.clipTop = bounds.top;
    c.clipRight = bounds.right;
    c.clipBottom = bounds.bottom;
    c.colour = BrightnessScaledColor(colour, gDrawState.brightness);
    // Writing whole boxes applies only to 8-bit caches drawn with transparent 0.
    c.wholeBox = transparent == 0 && e->cacheDepth == 8;
    if (e->cacheDepth == 8) c.palette = &GlyphDrawPalette(*e, c.kind, colour, edgeColour);
  }

  // The character list holds one batch; longer strings go batch by batch.
  static uint16_t characters[kGlyphBatch];
  double pen = 0.0;
  // The ink bounds start inverted so that the first inked box sets them. With no inked box,
  // inkLeft < inkRight fails and outInk stays all zeros.
  int64_t inkLeft = INT64_MAX, inkTop = INT64_MAX, inkRight = INT64_MIN, inkBottom = INT64_MIN;
  int inkedBoxes = 0;
  size_t offset = 0;
  while (offset < length) {
    int count = 0;
    const int walked = LookupGlyphs(characters, text + offset, font, static_cast<int>(length - offset), &count);
    if (walked <= 0) break;
    offset += static_cast<size_t>(walked);
    for (int i = 0; i < count; ++i) {
      const GlyphCell* cell = GlyphCellOf(e, characters[i]);
      const bool inked = !IsSpaceCode(characters[i]) && cell->boxWidth > 0 && cell->boxHeight > 0;
      // Inked cells are either drawn or measured, never both. A draw therefore leaves outInk,
      // outInked and outLastInked as reset.
      if (draw && inked) {
        // The pen is truncated toward zero before the cell origin is added.
        const int64_t left = int64_t{x} + static_cast<int64_t>(pen) + cell->originX;
        DrawCell(*e, *cell, left, int64_t{y} + cell->yOffset, c);
      } else if ((outInk || outInked || outLastInked) && inked) {
        ++inkedBoxes;
        if (outLastInked) *outLastInked = InkedGlyph{cell, characters[i]};
        const int64_t left = static_cast<int64_t>(pen) + cell->originX;
        inkLeft = std::min(inkLeft, left);
        inkTop = std::min<int64_t>(inkTop, cell->yOffset);
        inkRight = std::max(inkRight, left + cell->boxWidth);
        inkBottom = std::max<int64_t>(inkBottom, int64_t{cell->yOffset} + cell->boxHeight);
      }
      // f is 1.0 for memory caches, so their advances are unscaled.
      pen = std::clamp(pen + (cell->advance + static_cast<double>(e->spacing)) * f, -kPenLimit, kPenLimit);
    }
  }
  width = DoubleToInt(pen);
  if (!draw && outSize) {
    outSize[0] = width;
    outSize[1] = e->cellHeight;
  }
  if (!draw && outInk && inkLeft < inkRight) {
    *outInk = IntRect{ClampToInt(inkLeft), ClampToInt(inkTop), ClampToInt(inkRight), ClampToInt(inkBottom)};
  }
  if (!draw && outInked) *outInked = inkedBoxes;
  return width;
}

// Fonts without an edge pass edge 0, so an unused edge colour never takes a separate KeptPalette
// slot.
const GlyphPalette& GlyphDrawPalette(const FontEntry& e, GlyphTarget kind, uint32_t colour, uint32_t edgeColour) {
  const uint32_t brightness = gDrawState.brightness;
  // Only edged fonts draw the edge colour.
  const uint32_t edge = (e.type & kFontEdged) ? BrightnessScaledColor(edgeColour, brightness) : 0;
  return KeptPalette(e.type, kind, BrightnessScaledColor(colour, brightness), edge);
}

uint32_t TextImageKey(uint32_t colorKey, uint32_t colour, uint32_t edgeColour, int depth) {
  // The key and both colours are compared only within LowBitMask(depth).
  const uint32_t mask = LowBitMask(depth);
  uint32_t key = colorKey & mask;
  // At most two values are taken, so three tries always find a free one.
  for (int i = 0; i < 3 && (key == (colour & mask) || key == (edgeColour & mask)); ++i) key = (key + 1) & mask;
  return key;
}
