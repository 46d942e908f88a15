// Drawing of a key-input field: its text, its cursor and, for the active
// field, the input method's composition with its clauses and candidates,
// all wrapped at the draw region's right edge.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/Movan.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/input/TextInput.h"
#include "runtime/platform/system/PlatformState.h"

namespace {

// DrawCandidateWindow's text array has this many rows plus one, so perPage must not exceed it.
constexpr int kCandidatesPerPage = 5;

// 3D drawing is off while the field draws; what was active comes back.
class Without3D {
 public:
  // The guard saves the current 3D state and puts it back on scope exit. Nested guards each
  // restore what they found, so the outermost one restores last; copying is deleted so the restore
  // runs once.
  Without3D() : was_(IsDirect3DPathActive()) { Enable3DDrawing(0); }
  ~Without3D() { Enable3DDrawing(was_); }
  Without3D(const Without3D&) = delete;
  Without3D& operator=(const Without3D&) = delete;

 private:
  int was_;
};

// Colours are kept as int64_t and narrowed to 32 bits for drawing.
uint32_t Color(int which) { return static_cast<uint32_t>(gPlatform.textInput.colors[which]); }

int FontSize(int font) {
  const int s = QueryFontSize(font);
  // A negative size from the font query counts as 0.
  return s > 0 ? s : 0;
}

// Adds three tenths of s, counted in whole tenths: s = 16 gives 19, and s = 25 gives 31.
int LineHeight(int s) { return s + 3 * (s / 10); }

int Width(const char* text, int bytes, int font) {
  const int w = GetTextWidthWithFont(text, bytes, font, 0);
  return w > 0 ? w : 0;
}

int32_t Clamped(int64_t v) {
  // Saturates 64-bit coordinate sums into the int32 range, so far off-screen positions do not
  // wrap.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Where a wrapped draw starts: inside the region, moved down a line and
// left by the region's width while it lies right of the region. False when
// nothing can be shown (an empty region).
bool WrapStart(const IntRect& r, int lineHeight, int64_t* x, int64_t* y) {
  // For a region from 0 to 100 with line height 19, x = 250 gives lines = 2, so x becomes 50 and y
  // moves down 38.
  const int64_t width = int64_t{r.right} - r.left;
  if (width <= 0 || r.bottom <= r.top) return false;
  *x = std::max<int64_t>(*x, r.left);
  *y = std::max<int64_t>(*y, r.top);
  // A start between left and right is kept as it is.
  if (*x >= r.right) {
    const int64_t lines = (*x - r.left) / width;
    *x -= lines * width;
    *y += lines * int64_t{lineHeight};
  }
  return true;
}

// Draws the text at (x, y) and again, one line lower and one region width
// to the left, while a part of it is cut off at the region's right edge.
// Every line moves the text left by the region's width, and lines below the
// region show nothing, so the loop ends.
void DrawWrappedText(int x, int y, const char* text, uint32_t colour, uint32_t edge) {
  Without3D no3D;
  const int font = GetDefaultFont();
  const int s = FontSize(font);
  IntRect r = {};
  GetDrawRegion(&r);
  int64_t px = x;
  int64_t py = y;
  if (!WrapStart(r, LineHeight(s), &px, &py)) return;
  const int64_t width = int64_t{r.right} - r.left;
  const int w = Width(text, -1, font);
  for (;;) {
    if (py >= r.bottom) return;
    DrawTextLineWithFont(Clamped(px), Clamped(py), text, colour, font, edge, 0);
    if (px + w <= r.right) return;
    px -= width;
    py += LineHeight(s);
  }
}

// The same for a filled box from (x1, y1) to (x2, y2).
void DrawWrappedBox(int x1, int y1, int x2, int y2, uint32_t colour) {
  Without3D no3D;
  const int s = FontSize(GetDefaultFont());
  IntRect r = {};
  GetDrawRegion(&r);
  int64_t px = x1;
  int64_t py = y1;
  const int64_t w = int64_t{x2} - x1;
  const int64_t h = int64_t{y2} - y1;
  // A box with no width or height draws nothing.
  if (w <= 0 || h <= 0 || !WrapStart(r, LineHeight(s), &px, &py)) return;
  const int64_t width = int64_t{r.right} - r.left;
  for (;;) {
    if (py >= r.bottom) return;
    DrawRectangle(Clamped(px), Clamped(py), Clamped(px + w), Clamped(py + h), colour, 1);
    if (px + w <= r.right) return;
    px -= width;
    py += LineHeight(s);
  }
}

// Bytes of the first n characters of text.
int CharsToBytes(const char* text, int n) {
  int bytes = 0;
  // Stops at the NUL, so asking for more characters than exist gives the whole byte length.
  for (int i = 0; i < n && text[bytes] != '\0'; ++i) bytes += ShiftJisCharLength(text + bytes);
  return bytes;
}

void DrawCandidateWindow(int cursorX, int y, int s, int perPage, const IntRect& region) {
  const int font = GetDefaultFont();
  const int count = KeptCandidateCount();
  const int selection = KeptCandidateSelection();
  // Pages of perPage candidates: selection 7 with perPage 5 starts the page at 5, and with a count
  // of 8 it shows 3 lines.
  const int pageStart = perPage * (selection / perPage);
  const int lines = std::min(perPage, count - pageStart);
  char text[kCandidatesPerPage + 1][kCompositionBytes + 16];
  int widest = 0;
  for (int k = 0; k < lines; ++k) {
    int room = 0;
    const char* candidate = KeptCandidateText(pageStart + k, &room);
    // Numbers are 1-based within the page; %.*s with room never reads past the block, and snprintf
    // cuts at the row size.
    std::snprintf(text[k], sizeof text[k], "%d:%.*s", k + 1, room, candidate);
    widest = std::max(widest, Width(text[k], -1, font));
  }
  // The last row shows the position, for example "8/8".
  std::snprintf(text[lines], sizeof text[lines], "%d/%d", selection + 1, count);
  const int countWidth = Width(text[lines], -1, font);
  widest = std::max(widest, countWidth);
  const int margin = s / 3;
  int64_t left = cursorX;
  // The window starts s/2 below the composition line and is tall enough for the lines plus the
  // count row and the margins.
  int64_t top = int64_t{y} + s + s / 2;
  int64_t right = left + widest + 2 * margin;
  int64_t bottom = int64_t{y} + int64_t{s} * (lines + 2) + s / 2 + 2 * margin;
  // A window that passes the region's bottom is moved to end at y, above the composition. If that
  // would pass the region's top, it is instead raised just enough to end at the region's bottom.
  if (bottom > region.bottom) {
    const int64_t height = bottom - top;
    if (y - height < region.top) {
      top -= bottom - region.bottom;
      bottom = region.bottom;
    } else {
      top = y - height;
      bottom = y;
    }
  }
  // A window that passes the right edge is shifted left by the excess, keeping its width.
  if (right > region.right) {
    left -= right - region.right;
    right = region.right;
  }
  // The background is drawn first so the frame lies on top of it.
  DrawRectangle(Clamped(left), Clamped(top), Clamped(right), Clamped(bottom), Color(kInputCandidateBackground), 1);
  DrawRectangle(Clamped(left), Clamped(top), Clamped(right), Clamped(bottom), Color(kInputCandidateFrame), 0);
  for (int k = 0; k < lines; ++k) {
    const bool selected = pageStart + k == selection;
    DrawTextLineWithFont(Clamped(left + margin), Clamped(top + margin + int64_t{k} * s), text[k],
                         Color(selected ? kInputSelected : kInputText), font,
                         Color(selected ? kInputSelectedEdge : kInputEdge), 0);
  }
  // The position text is right-aligned in the row under the candidates.
  DrawTextLineWithFont(Clamped(right - margin - countWidth), Clamped(top + margin + int64_t{lines} * s), text[lines],
                       Color(kInputText), font, Color(kInputEdge), 0);
}

void DrawImeComposition(int x, int y, int perPage) {
  const TextInputState& t = gPlatform.textInput;
  // Nothing is drawn unless the method is enabled and open and a composition exists.
  if (!t.imeEnabled || !t.imeOpen || t.composition[0] == '\0') return;
  Without3D no3D;
  const int font = GetDefaultFont();
  const int s = FontSize(font);
  const int d = s / 10;
  IntRect region = {};
  GetDrawRegion(&region);
  // The start is moved into the region's top-left corner.
  x = std::max(x, region.left);
  y = std::max(y, region.top);
  const char* comp = t.composition;
  const int length = static_cast<int>(std::strlen(comp));
  const int compWidth = Width(comp, -1, font);
  DrawWrappedBox(x, y, Clamped(int64_t{x} + compWidth), Clamped(int64_t{y} + s), Color(kInputComposition));

  // compositionCursor counts characters; it becomes a byte offset for measuring and for comparing
  // with the clause offsets.
  const int cursorBytes = CharsToBytes(comp, t.compositionCursor);
  const int clauses = std::clamp(t.clauseCount, 0, kClauseOffsets);
  auto offsetX = [&](int32_t offset) {
    return Clamped(int64_t{x} + Width(comp, std::clamp(offset, 0, length), font));
  };
  // Exactly two offsets mark a single span, and that span is not highlighted.
  if (clauses != 2) {
    for (int i = 0; i + 1 < clauses; ++i) {
      // Only the first span whose start equals the cursor's byte offset is highlighted.
      if (t.clauseOffsets[i] != cursorBytes) continue;
      DrawWrappedBox(offsetX(t.clauseOffsets[i]), y, offsetX(t.clauseOffsets[i + 1]), Clamped(int64_t{y} + s),
                     Color(kInputSelected));
      break;
    }
  }
  DrawWrappedText(x, y, comp, 0, Color(kInputComposition));

  const int cursorX = Clamped(int64_t{x} + Width(comp, cursorBytes, font));
  const bool listKept = KeptCandidateCount() > 0;
  // The cursor bar is shown only while no candidate list is kept.
  if (!listKept) {
    DrawWrappedBox(cursorX, y, Clamped(int64_t{cursorX} + 2), Clamped(int64_t{y} + s), Color(kInputCompositionCursor));
  }
  int previous = x;
  for (int i = 0; i < clauses; ++i) {
    const int at = offsetX(t.clauseOffsets[i]);
    // Each span is underlined from the previous offset to this one, inset by 2d at both ends and d
    // thick. When the first offset is 0, the first box has no width and is skipped.
    DrawWrappedBox(Clamped(int64_t{previous} + 2 * d), Clamped(int64_t{y} + s + d), Clamped(int64_t{at} - 2 * d),
                   Clamped(int64_t{y} + s + 2 * d), Color(kInputClauseUnderline));
    previous = at;
  }
  if (listKept) DrawCandidateWindow(cursorX, y, s, perPage, region);
}

}  // namespace

void SetDefaultTextInputColors() {
  int64_t* c = gPlatform.textInput.colors;
  c[kInputText] = PackColor(255, 255, 255);
  c[kInputCursor] = PackColor(255, 255, 255);
  c[kInputComposition] = PackColor(255, 255, 0);
  c[kInputCompositionCursor] = PackColor(0, 255, 255);
  c[kInputClauseUnderline] = PackColor(255, 255, 255);
  c[kInputSelected] = PackColor(255, 0, 0);
  c[kInputUnused7] = PackColor(255, 255, 20);
  c[kInputEdge] = PackColor(0, 0, 0);
  c[kInputSelectedEdge] = PackColor(0, 0, 0);
  c[kInputUnused10] = PackColor(0, 0, 0);
  // By default the candidate frame takes the composition colour.
  c[kInputCandidateFrame] = c[kInputComposition];
  c[kInputCandidateBackground] = PackColor(0, 0, 0);
}

int SetTextInputColors(int64_t text, int64_t cursor, int64_t composition, int64_t compositionCursor,
                       int64_t clauseUnderline, int64_t selected, int64_t unused7, int64_t edge,
                       int64_t selectedEdge, int64_t unused10, int64_t candidateFrame,
                       int64_t candidateBackground) {
  // The order matches the colour index constants; -1 keeps the current value.
  const int64_t given[kInputColorCount] = {text,       cursor,       composition, compositionCursor,
                                           clauseUnderline, selected, unused7,     edge,
                                           selectedEdge, unused10,    candidateFrame, candidateBackground};
  int64_t* c = gPlatform.textInput.colors;
  for (int i = 0; i < kInputColorCount; ++i) {
    if (given[i] != -1) c[i] = given[i];
  }
  // The frame follows a new composition colour unless a frame is given, and a background of -1
  // resets to black instead of keeping the old value.
  if (candidateFrame == -1 && composition != -1) c[kInputCandidateFrame] = composition;
  if (candidateBackground == -1) c[kInputCandidateBackground] = PackColor(0, 0, 0);
  return 0;
}

int DrawTextInput(int x, int y, int handle) {
  TextInputState& t = gPlatform.textInput;
  const TextInputEntry* entry = t.entries.Find(handle);
  // -1 for an unknown or ended field.
  if (!entry || entry->ended) return -1;
  Without3D no3D;
  const int font = GetDefaultFont();
  const int s = FontSize(font);
  // The cursor is kept within 0 to length before measuring.
  const int cursor = std::clamp(entry->cursor, 0, entry->length);
  const int cursorX = Clamped(int64_t{x} + Width(entry->text, cursor, font));
  DrawWrappedBox(cursorX, y, Clamped(int64_t{cursorX} + 2), Clamped(int64_t{y} + s), Color(kInputCursor));
  DrawWrappedText(x, y, entry->text, Color(kInputText), Color(kInputEdge));
  // Only the active field shows the composition, placed at its cursor.
  if (t.activeHandle == handle) DrawImeComposition(cursorX, y, kCandidatesPerPage);
  return 0;
}
