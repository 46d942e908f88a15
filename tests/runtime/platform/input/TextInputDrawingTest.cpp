// Drawing a key-input field in a running layer with fake glyphs: its text
// and cursor, the composition with its clauses, the candidate window, the
// colours, and the wrap at the draw region's right edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/graphics/graphic/SoftDrawFamilies.h"
#include "runtime/platform/base/TrackedAlloc.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/input/KeyRing.h"
#include "runtime/platform/input/TextInput.h"
#include "runtime/platform/system/PlatformState.h"
#include "tests/runtime/graphics/GraphicsFixture.h"

namespace {

// A fill as the renderer's fillRect hook received it; equality compares all four edges and the
// colour, so two vectors of boxes are equal only when fills match one for one in draw order.
struct Box {
  IntRect rect;
  uint32_t color;
  bool operator==(const Box& o) const {
    return rect.left == o.rect.left && rect.top == o.rect.top && rect.right == o.rect.right &&
           rect.bottom == o.rect.bottom && color == o.color;
  }
};
// Appended in the order the field's drawing fills; SetUp clears this and the outline count before
// each test.
std::vector<Box> gBoxes;
int gOutlines = 0;

// Installed by StartDrawing in place of the software fill and line families, these record each
// request instead of drawing it; RecordLines counts one per call, however many segments it gets.
void RecordBox(MemImg*, const IntRect* rect, uint32_t color) { gBoxes.push_back({*rect, color}); }
void RecordLines(MemImg*, const LineSegment*, int) { ++gOutlines; }

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.rect.left << "," << b.rect.top << "," << b.rect.right << "," << b.rect.bottom << " #"
             << std::hex << b.color << std::dec << ")";
}

class TextInputDrawingTest : public GraphicsFixture {
 protected:
  // The renderer's own families, put back for the tests that follow.
  const SoftDrawFamilies savedFamilies_ = gSoftDrawFamilies;
  // savedFamilies_ is a member initialiser, so it captures the renderer's families before any test
  // replaces them, and TearDown puts them back.
  void SetUp() override {
    GraphicsFixture::SetUp();
    gBoxes.clear();
    gOutlines = 0;
  }
  void TearDown() override {
    gSoftDrawFamilies = savedFamilies_;
    GraphicsFixture::TearDown();
  }
  void StartDrawing() {
    Start(32);
    ASSERT_EQ(SetDrawTarget(kBackScreen), 0);
    ClearDrawTarget();
    // The hooks go in after the clear, so nothing the clear does is recorded.
    gSoftDrawFamilies.fillRect = RecordBox;
    gSoftDrawFamilies.drawLines = RecordLines;
    font = GetDefaultFont();
    s = QueryFontSize(font);
  }
  // bytes limits the measure to a byte prefix, as at691 where 2 measures the composition's first
  // two bytes.
  int Width(const char* text, int bytes = -1) const { return GetTextWidthWithFont(text, bytes, font, 0); }
  static int64_t Colour(int which) { return gPlatform.textInput.colors[which]; }
  // The 640 by 480 back screen, row by row, so pixel (x, y) sits at y * 640 + x.
  static std::vector<uint32_t> Screen() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) pixels.push_back(BackPixel(x, y));
    }
    return pixels;
  }
  // Sets the kept composition as the input method would: clause offsets are byte offsets, the
  // cursor counts characters, and the text must fit the composition buffer.
  static void SetComposition(const char* text, int cursorChars, std::vector<int32_t> clauses) {
    TextInputState& t = gPlatform.textInput;
    std::strcpy(t.composition, text);
    t.compositionCursor = cursorChars;
    t.clauseCount = static_cast<int32_t>(clauses.size());
    for (size_t i = 0; i < clauses.size(); ++i) t.clauseOffsets[i] = clauses[i];
  }
  // A kept list in the input method's block form, 5 candidates a page.
  static void SetCandidates(const std::vector<std::string>& texts, int selection) {
    // Block layout: a word later patched to the total size, a 1, the count, the selection, the
    // page's first index and the page size, then one byte offset per text, then the texts with
    // their NULs. For seven texts and selection 5 the page starts at 5 * (5 / 5) = 5.
    std::vector<int32_t> words = {0, 1, static_cast<int32_t>(texts.size()), selection, 5 * (selection / 5), 5};
    std::string strings;
    // Worked before any offset is pushed: six words plus one per text, 52 bytes for seven texts,
    // which is where the first string begins.
    const size_t headerBytes = (words.size() + texts.size()) * 4;
    for (const std::string& text : texts) {
      words.push_back(static_cast<int32_t>(headerBytes + strings.size()));
      strings += text + '\0';
    }
    // The total is known only once every string is appended.
    words[0] = static_cast<int32_t>(headerBytes + strings.size());
    TextInputState& t = gPlatform.textInput;
    // Any list already kept is released before the new block takes its place.
    FreeImeCandidates();
    t.candidates = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(words[0])));
    std::memcpy(t.candidates, words.data(), headerBytes);
    std::memcpy(t.candidates + headerBytes, strings.data(), strings.size());
    t.candidatesSize = words[0];
  }

  // Set by StartDrawing; s is the height every box of the field takes.
  int font = -1;
  int s = 0;
};

const char kComposition[] = "\x82\xA0\x82\xA2\x82\xA4";  // three kana, 6 bytes

TEST_F(TextInputDrawingTest, DefaultColoursAndTheirSetter) {
  StartDrawing();
  EXPECT_EQ(Colour(kInputText), PackColor(255, 255, 255));
  EXPECT_EQ(Colour(kInputComposition), PackColor(255, 255, 0));
  EXPECT_EQ(Colour(kInputCompositionCursor), PackColor(0, 255, 255));
  EXPECT_EQ(Colour(kInputSelected), PackColor(255, 0, 0));
  EXPECT_EQ(Colour(kInputUnused7), PackColor(255, 255, 20));
  EXPECT_EQ(Colour(kInputEdge), PackColor(0, 0, 0));
  EXPECT_EQ(Colour(kInputCandidateFrame), PackColor(255, 255, 0));
  EXPECT_EQ(Colour(kInputCandidateBackground), PackColor(0, 0, 0));

  // The setter's slots follow the colours: the first is the text, the third the composition, the
  // eleventh the frame, the twelfth the background.
  EXPECT_EQ(SetTextInputColors(1, -1, 3, -1, -1, -1, -1, -1, -1, -1, -1, 12), 0);
  EXPECT_EQ(Colour(kInputText), 1);
  EXPECT_EQ(Colour(kInputCursor), PackColor(255, 255, 255)) << "-1 keeps";
  EXPECT_EQ(Colour(kInputCandidateFrame), 3) << "the frame follows the composition colour";
  EXPECT_EQ(Colour(kInputCandidateBackground), 12);
  SetTextInputColors(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 11, -1);
  EXPECT_EQ(Colour(kInputCandidateFrame), 11);
  EXPECT_EQ(Colour(kInputComposition), 3);
  EXPECT_EQ(Colour(kInputCandidateBackground), PackColor(0, 0, 0)) << "-1 background is black";
}

TEST_F(TextInputDrawingTest, TheActiveFieldDrawsTextCursorAndCompositionWithItsClauses) {
  StartDrawing();
  const int field = CreateTextInput(20, 0, 0, 0);
  ASSERT_EQ(SetTextInputText("ab", field), 0);
  ASSERT_EQ(ActivateTextInput(field), 0);
  SetComposition(kComposition, 1, {0, 2, 6});
  ASSERT_EQ(DrawTextInput(10, 20, field), 0);

  // With s = 16, d = 1: each underline lies d below the text, d thick, inset 2d from both ends of
  // its clause.
  const int d = s / 10;
  const int cx = 10 + Width("ab");
  const int at2 = cx + Width(kComposition, 2);
  const int at6 = cx + Width(kComposition, 6);
  // The cursor at character 1 stands at byte 2, the start of the second clause {2, 6}, so that
  // clause gets the selected box and the composition cursor; each of the two clauses gets an
  // underline.
  const std::vector<Box> want = {
      {{cx, 20, cx + 2, 20 + s}, static_cast<uint32_t>(Colour(kInputCursor))},
      {{cx, 20, at6, 20 + s}, static_cast<uint32_t>(Colour(kInputComposition))},
      {{at2, 20, at6, 20 + s}, static_cast<uint32_t>(Colour(kInputSelected))},
      {{at2, 20, at2 + 2, 20 + s}, static_cast<uint32_t>(Colour(kInputCompositionCursor))},
      {{cx + 2 * d, 20 + s + d, at2 - 2 * d, 20 + s + 2 * d}, static_cast<uint32_t>(Colour(kInputClauseUnderline))},
      {{at2 + 2 * d, 20 + s + d, at6 - 2 * d, 20 + s + 2 * d},
       static_cast<uint32_t>(Colour(kInputClauseUnderline))},
  };
  EXPECT_EQ(gBoxes, want);
  EXPECT_EQ(gOutlines, 0) << "no candidate window";

  // The text is the field's and the composition's, in black with a yellow edge.
  const std::vector<uint32_t> drawn = Screen();
  ClearDrawTarget();
  DrawTextLineWithFont(10, 20, "ab", static_cast<uint32_t>(Colour(kInputText)), font,
                       static_cast<uint32_t>(Colour(kInputEdge)), 0);
  DrawTextLineWithFont(cx, 20, kComposition, 0, font, static_cast<uint32_t>(Colour(kInputComposition)), 0);
  // Since the hooks swallow the fills, only text reaches the pixels, and it must match the two
  // lines drawn by hand.
  EXPECT_TRUE(drawn == Screen());

  // A single clause is not marked; a field that is not active has no composition.
  gBoxes.clear();
  // Clauses {0, 6} make one clause, so no selected box is expected.
  SetComposition(kComposition, 0, {0, 6});
  DrawTextInput(10, 20, field);
  for (const Box& b : gBoxes) EXPECT_NE(b.color, static_cast<uint32_t>(Colour(kInputSelected))) << b;
  // This field was never activated, so the kept composition is not drawn with it.
  const int other = CreateTextInput(5, 0, 0, 0);
  gBoxes.clear();
  EXPECT_EQ(DrawTextInput(10, 20, other), 0);
  EXPECT_EQ(gBoxes.size(), 1u) << "its cursor only";
}

TEST_F(TextInputDrawingTest, TheCandidateWindowPagesAndStaysInsideTheRegion) {
  StartDrawing();
  const int field = CreateTextInput(20, 0, 0, 0);
  ActivateTextInput(field);
  SetComposition(kComposition, 0, {});
  // Selection 5 gives a page from index 5: "ffff" and "g", numbered from 1, and the count reads
  // selection + 1 over the total.
  SetCandidates({"a", "bb", "c", "d", "e", "ffff", "g"}, 5);
  ASSERT_EQ(DrawTextInput(600, 20, field), 0);
  // Page 2 holds "1:ffff" and "2:g", then "6/7".
  const int m = s / 3;
  const int w = std::max({Width("1:ffff"), Width("2:g"), Width("6/7")});
  const Box* background = nullptr;
  for (const Box& b : gBoxes) {
    if (b.color == static_cast<uint32_t>(Colour(kInputCandidateBackground))) background = &b;
    EXPECT_NE(b.color, static_cast<uint32_t>(Colour(kInputCompositionCursor))) << "no cursor beside a list";
  }
  ASSERT_NE(background, nullptr);
  // Drawn at x = 600 the window would pass 640, so it is pulled left to end at the edge, its width
  // the widest line plus a margin m each side.
  EXPECT_EQ(background->rect.right, 640);
  EXPECT_EQ(background->rect.left, 640 - w - 2 * m);
  // Below the text the window starts s / 2 under the line and is 3s + 2m high: two candidates, the
  // count, two margins.
  EXPECT_EQ(background->rect.top, 20 + s + s / 2);
  EXPECT_EQ(background->rect.bottom, 20 + s * 4 + s / 2 + 2 * m);
  EXPECT_EQ(gOutlines, 1);

  // Near the bottom it goes above the text.
  gBoxes.clear();
  // At y = 470 the window would pass 480 below, so it ends at the text's top instead.
  DrawTextInput(0, 470, field);
  background = nullptr;
  for (const Box& b : gBoxes) {
    if (b.color == static_cast<uint32_t>(Colour(kInputCandidateBackground))) background = &b;
  }
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->rect.bottom, 470);
  EXPECT_EQ(background->rect.bottom - background->rect.top, s * 3 + 2 * m);
}

// The second page of seven candidates, five a page, drawn in software at
// the region's bottom and right edges: pixel for pixel what the boxes and
// lines of the window give when drawn one by one where they belong.
TEST_F(TextInputDrawingTest, TheSecondPageOfSevenCandidatesIsDrawnInsideTheRegionsCorner) {
  // No StartDrawing here: the real fill and line families draw, so whole screens are compared.
  Start(32);
  ASSERT_EQ(SetDrawTarget(kBackScreen), 0);
  font = GetDefaultFont();
  s = QueryFontSize(font);
  const int d = s / 10;
  const int m = s / 3;
  // A blue background and a green frame, to be seen on the black screen.
  SetTextInputColors(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, PackColor(0, 255, 0), PackColor(0, 0, 128));
  const int field = CreateTextInput(20, 0, 0, 0);
  ASSERT_EQ(ActivateTextInput(field), 0);
  const char composition[] = "安";
  SetComposition(composition, 0, {0, 2});
  // Selection 6 lands on the same page from index 5, its second entry selected, and the count
  // reads 7/7.
  SetCandidates({"亜", "阿", "吾", "唖", "娃", "安", "あ"}, 6);
  const int compositionWidth = Width(composition);
  const int widest = std::max({Width("1:安"), Width("2:あ"), Width("7/7")});
  const int height = 3 * s + 2 * m;  // two lines, the count, the margins
  ASSERT_GT(Width("1:安") + 2 * m, compositionWidth) << "the window must reach past the right edge";

  struct Case {
    const char* what;
    IntRect region;
    int y;
    int top;  // where the window must go
  } cases[] = {
      {"room above: above the text", {0, 0, 640, 480}, 470, 470 - height},
      {"no room above: up by the overflow", {0, 10, 640, 10 + height + s}, 12, 10 + s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gDrawState.drawRegion = c.region;
    // The composition ends at the right edge; the window, wider than it as asserted at778, must be
    // pulled left to end at 640.
    const int x = 640 - compositionWidth;
    ClearDrawTarget();
    ASSERT_EQ(DrawTextInput(x, c.y, field), 0);
    const std::vector<uint32_t> drawn = Screen();

    ClearDrawTarget();
    auto colour = [](int which) { return static_cast<uint32_t>(Colour(which)); };
    // The expected picture in the field's own order: cursor, composition box and text, underline,
    // then the window's fill, frame, entries and the count right-aligned m from the edge.
    DrawRectangle(x, c.y, x + 2, c.y + s, colour(kInputCursor), 1);
    DrawRectangle(x, c.y, x + compositionWidth, c.y + s, colour(kInputComposition), 1);
    DrawTextLineWithFont(x, c.y, composition, 0, font, colour(kInputComposition), 0);
    DrawRectangle(x + 2 * d, c.y + s + d, x + compositionWidth - 2 * d, c.y + s + 2 * d,
                  colour(kInputClauseUnderline), 1);
    const int left = 640 - widest - 2 * m;
    DrawRectangle(left, c.top, 640, c.top + height, colour(kInputCandidateBackground), 1);
    DrawRectangle(left, c.top, 640, c.top + height, colour(kInputCandidateFrame), 0);
    DrawTextLineWithFont(left + m, c.top + m, "1:安", colour(kInputText), font, colour(kInputEdge), 0);
    DrawTextLineWithFont(left + m, c.top + m + s, "2:あ", colour(kInputSelected), font, colour(kInputSelectedEdge),
                         0);
    DrawTextLineWithFont(640 - m - Width("7/7"), c.top + m + 2 * s, "7/7", colour(kInputText), font,
                         colour(kInputEdge), 0);
    EXPECT_TRUE(drawn == Screen());
    // Just inside the frame the background set at769 shows; column 639 is the frame itself.
    EXPECT_EQ(BackPixel(left + 1, c.top + 1) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(BackPixel(639, c.top + 1) & 0xFFFFFF, 0x00FF00u);
  }
}

TEST_F(TextInputDrawingTest, EndedAndUnknownFieldsAreRefused) {
  StartDrawing();
  const int field = CreateTextInput(20, 0, 0, 0);
  // field + 1 was never created, so drawing it is refused.
  EXPECT_EQ(DrawTextInput(0, 0, field + 1), -1);
  ActivateTextInput(field);
  // A carriage return through the key ring ends the active field; drawing an ended field is
  // refused without any fill.
  KeyRingPush(13);
  ProcessTextInput();
  ASSERT_EQ(GetTextInputState(field), 1);
  EXPECT_EQ(DrawTextInput(0, 0, field), -1);
  EXPECT_TRUE(gBoxes.empty());
}

TEST_F(TextInputDrawingTest, WrappingEndsInAnEmptyRegionAndWithCharactersWiderThanTheRegion) {
  StartDrawing();
  const int field = CreateTextInput(40, 0, 0, 0);
  ASSERT_EQ(SetTextInputText("\x82\xA0\x82\xA0\x82\xA0", field), 0);
  // A region without width or height: nothing to draw, and the call returns.
  for (const IntRect& empty : {IntRect{100, 0, 100, 480}, IntRect{0, 50, 640, 50}}) {
    // Zero width or zero height: the call succeeds and fills nothing.
    gDrawState.drawRegion = empty;
    EXPECT_EQ(DrawTextInput(120, 10, field), 0);
    EXPECT_TRUE(gBoxes.empty());
  }
  // Four pixels are narrower than one character: each line shows the next
  // four pixels of the text, down to the region's bottom at the latest.
  gDrawState.drawRegion = {0, 0, 4, 480};
  EXPECT_EQ(DrawTextInput(0, 0, field), 0);
  // A line is s high plus 3d of spacing; with s = 16 that is 19 pixels.
  const int lineHeight = s + 3 * (s / 10);
  int inkedLines = 0;
  for (int line = 0; line * lineHeight < 480; ++line) {
    bool ink = false;
    for (int y = line * lineHeight; y < std::min(480, line * lineHeight + s); ++y) {
      for (int x = 0; x < 4; ++x) ink = ink || BackPixel(x, y) != 0;
    }
    inkedLines += ink;
  }
  // One line per four pixels of text width, rounded up: a width of 48 gives 12 lines. A four-pixel
  // slice may carry no ink, so at least half of them must show some.
  const int lines = (Width("\x82\xA0\x82\xA0\x82\xA0") + 3) / 4;
  EXPECT_GE(inkedLines, lines / 2);
  EXPECT_LE(inkedLines, lines);
  // No line may spill past the region's right edge at column 4.
  for (int y = 0; y < 480; ++y) {
    for (int x = 4; x < 640; ++x) ASSERT_EQ(BackPixel(x, y), 0u) << x << "," << y;
  }
}

}  // namespace
