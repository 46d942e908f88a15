/*
 * Draws single text lines and measures text widths. Every draw passes through DrawLine. It returns
 * 0 for empty text, a screen reset or an empty draw region, rejects a font that is not live, and
 * otherwise hands plain and measured lines to DrawString2D and scaled ones to DrawStringScaled2D.
 * On the software front screen it also captures the front before drawing and sends the line's
 * rectangle to the window after. The default-font entry points rebuild the default font before
 * each use, and widths come from a non-drawing RenderString call.
 */
#include <cstdarg>

#include "runtime/Movan.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/graphics/fonts/DefaultFont.h"
#include "runtime/graphics/fonts/FontEntry.h"
#include "runtime/graphics/fonts/RenderString.h"
#include "runtime/graphics/fonts/StringDraw2D.h"
#include "runtime/graphics/screen/Present.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/platform/base/NumberHelpers.h"
#include "runtime/platform/base/Format.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/window/MessagePump.h"

namespace {

bool DrawRegionEmpty() {
  const IntRect& r = gDrawState.drawRegion;
  return r.left == r.right || r.top == r.bottom;
}

int DrawLine(int x, int y, int scaled, double scaleX, double scaleY, const char* text, uint32_t colour, int font,
             uint32_t edgeColour, int vertical, int* measured = nullptr) {
  if (!text || text[0] == '\0' || gScreen.resetting || DrawRegionEmpty()) return 0;
  const FontEntry* e = LiveFontEntry(font);
  if (!e) return LogWrite("フォントハンドル値が異常です\n");
  WaitWhileInactive();
  // The front screen of software mode: the line's rectangle, which goes to
  // the window afterwards, ends at the region's right edge and the font's
  // height.
  const bool front = IsSoftFrontTarget() != 0;
  IntRect rect = {};
  if (front) {
    const int64_t height = scaled ? DoubleToInt(e->size * scaleY) : e->size;
    // The rectangle's bottom is y plus the font height plus 3, clamped to int. For example, y 10
    // with a size-16 font gives a bottom of 29; a scaled draw uses the size times scaleY instead.
    rect = IntRect{x, y, gDrawState.drawRegion.right, ClampToInt(int64_t{y} + height + 3)};
    // On the front, a line that starts at or past the region's right edge draws nothing and
    // returns 0, before any capture or transfer.
    if (rect.left >= gDrawState.drawRegion.right) return 0;
    // Once the screen has been presented, the front is captured into the soft screen before the
    // line is drawn over it.
    if (gScreen.presented) CaptureFrontToSoftScreen();
  }
  const int result = scaled ? DrawStringScaled2D(x, y, scaleX, scaleY, text, colour, font, edgeColour, vertical)
                            : DrawString2D(x, y, text, colour, font, edgeColour, vertical, measured);
  // The transfer runs after the draw whatever the draw returned, so the window gets the rectangle
  // even when the draw failed.
  if (front) TransferSoftFrontRect(rect);
  return result;
}

}  // namespace

int DrawTextLineWithFont(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour, int vertical) {
  return DrawLine(x, y, 0, 1.0, 1.0, text, colour, font, edgeColour, vertical);
}

int DrawTextLineMeasured(int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour, int vertical,
                         int* width) {
  // A width below -1 is never measured: it marks a draw that did not measure.
  int measured = -2;
  const int result = DrawLine(x, y, 0, 1.0, 1.0, text, colour, font, edgeColour, vertical, &measured);
  *width = measured >= 0 ? measured : GetTextWidthWithFont(text, -1, font, vertical);
  return result;
}

int DrawTextLineScaled(int x, int y, double scaleX, double scaleY, const char* text, uint32_t colour, int font,
                       uint32_t edgeColour, int vertical) {
  return DrawLine(x, y, 1, scaleX, scaleY, text, colour, font, edgeColour, vertical);
}

int DrawTextLine(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour) {
  RebuildDefaultFont();
  return DrawTextLineWithFont(x, y, text, colour, gDefaultFont.font, edgeColour, 0);
}

int DrawTextLineFormatted(int x, int y, uint32_t colour, const char* format, ...) {
  // The formatted line must fit this 1024-byte buffer, whose size is passed to FormatStringV; the
  // line is drawn with edge colour 0.
  char text[1024];
  va_list args;
  va_start(args, format);
  FormatStringV(text, sizeof text, format, args);
  va_end(args);
  return DrawTextLine(x, y, text, colour, 0);
}

int GetTextWidthWithFont(const char* text, int byteCount, int font, int vertical) {
  // The width is whatever RenderString returns for a call at 0,0 with scale 1.0, colour 0 and no
  // output pointers.
  return RenderString(0, 0, 0, 0, 1.0, 1.0, text, 0, 0, nullptr, nullptr, 1, font, byteCount, vertical, nullptr);
}

int GetTextWidth(const char* text, int byteCount, int vertical) {
  RebuildDefaultFont();
  return GetTextWidthWithFont(text, byteCount, gDefaultFont.font, vertical);
}
