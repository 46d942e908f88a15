// The input method with a real Japanese engine that the tests did not
// write, ibus-anthy, on the private daemons: a phrase of several clauses
// typed in kana, converted, walked through clause by clause and committed,
// with the selected clause drawn in software. The dictionary's words are
// not asserted, only the structure the field sees.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ShiftJis.h"
#include "runtime/host/input/InputMethodContext.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/input/TextInput.h"
#include "tests/runtime/graphics/GraphicsFixture.h"
#include "tests/runtime/platform/input/ImeSteps.h"

namespace {

// Keysyms as IBus names them.
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kZenkakuHankaku = 0xFF2A;  // anthy's switch between Latin and kana input

constexpr char kAnthyEngine[] = "anthy";
constexpr char kAnthyComponent[] = "/usr/share/ibus/component/anthy.xml";

class AnthyImeTest : public ImeDaemonSuite<GraphicsFixture> {
 protected:

  void SetUp() override {
    GraphicsFixture::SetUp();
    ASSERT_EQ(access(kAnthyComponent, R_OK), 0) << "the Japanese engine is missing: install the package ibus-anthy";
    ASSERT_EQ(Daemons().Error(), "");
    Start(32);
    ASSERT_EQ(SetDrawTarget(kBackScreen), 0);
  }

  bool PumpUntil(const std::function<bool()>& done) { return PumpImeUntil(done, 20); }

  void Key(uint32_t keyval) { PressImeKey(events, keyval); }

  static std::string Text(int handle) { return ImeFieldText(handle); }
  static std::string Composition() { return gPlatform.textInput.composition; }
  static std::vector<int32_t> Clauses() { return KeptClauseOffsets(); }
  static int32_t CursorBytes() {
    const TextInputState& t = gPlatform.textInput;
    int32_t bytes = 0;
    for (int i = 0; i < t.compositionCursor; ++i) bytes += ShiftJisCharLength(t.composition + bytes);
    return bytes;
  }
  // The clause that starts at the composition cursor, as byte offsets; {-1,
  // -1} when no clause starts there.
  static std::pair<int32_t, int32_t> SelectedClause() {
    const std::vector<int32_t> clauses = Clauses();
    const auto at = std::find(clauses.begin(), clauses.end(), CursorBytes());
    if (at == clauses.end() || at + 1 == clauses.end()) return {-1, -1};
    return {*at, *(at + 1)};
  }
  // The kept state, for a wait in vain.
  static std::string State() { return DescribeKeptImeState(); }

  // The field drawn at (x, y), against the same drawn with the selected
  // colour made the composition colour: the pixels that differ outside the
  // box from left to right over the composition's line, and inside it, of
  // the pixels that show the composition colour there, those in the
  // selected colour (with the columns they span) and the others.
  struct BoxPixels {
    int outside = 0;
    int selected = 0;
    int notSelected = 0;
    int firstColumn = 640;
    int lastColumn = -1;
  };
  BoxPixels SelectedBoxPixels(int handle, int x, int y, int left, int right) {
    TextInputState& t = gPlatform.textInput;
    const int s = QueryFontSize(GetDefaultFont());
    const std::vector<uint32_t> drawn = DrawnField(handle, x, y);
    const int64_t composition = t.colors[kInputComposition];
    const int64_t selected = t.colors[kInputSelected];
    t.colors[kInputSelected] = composition;
    const std::vector<uint32_t> plain = DrawnField(handle, x, y);
    t.colors[kInputSelected] = selected;
    BoxPixels box;
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) {
        const size_t i = static_cast<size_t>(py) * 640 + px;
        if (px < left || px >= right || py < y || py >= y + s) {
          box.outside += drawn[i] != plain[i];
        } else if (plain[i] == (static_cast<uint32_t>(composition) & 0xFFFFFF)) {
          if (drawn[i] != (static_cast<uint32_t>(selected) & 0xFFFFFF)) {
            ++box.notSelected;
            continue;
          }
          ++box.selected;
          box.firstColumn = std::min(box.firstColumn, px);
          box.lastColumn = std::max(box.lastColumn, px);
        }
      }
    }
    return box;
  }

  std::vector<uint32_t> DrawnField(int handle, int x, int y) {
    ClearDrawTarget();
    EXPECT_EQ(DrawTextInput(x, y, handle), 0);
    std::vector<uint32_t> pixels;
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) pixels.push_back(BackPixel(px, py));
    }
    return pixels;
  }
};

TEST_F(AnthyImeTest, APhraseOfSeveralClausesIsConvertedWalkedThroughAndCommitted) {
  const int field = CreateTextInput(60, 1, 0, 0);
  ASSERT_TRUE(HostImeUsesContext());
  ASSERT_EQ(ActivateTextInput(field), 0);
  ASSERT_EQ(Daemons().UseEngine(kAnthyEngine), "") << "the engine of the package ibus-anthy";
  const TextInputState& t = gPlatform.textInput;

  // Anthy starts with Latin input, which is direct; the switch gives kana.
  Key(kZenkakuHankaku);
  ASSERT_TRUE(PumpUntil([&] { return t.imeOpen == 1; })) << "anthy did not switch to kana input";
  for (const char c : std::string("kyouhaiitenkidesu")) Key(static_cast<uint8_t>(c));
  const std::string reading = "きょうはいいてんきです";
  ASSERT_TRUE(PumpUntil([&] { return Composition() == reading; })) << State();
  EXPECT_EQ(Text(field), "");

  // The first conversion: at least two clauses, the first one selected.
  Key(kSpace);
  ASSERT_TRUE(PumpUntil([&] { return Composition() != reading && Clauses().size() >= 3; })) << State();
  const std::pair<int32_t, int32_t> first = SelectedClause();
  EXPECT_GE(first.first, 0) << "the cursor stands where no clause starts: " << State();
  EXPECT_EQ(Clauses().front(), 0);
  EXPECT_EQ(Clauses().back(), static_cast<int32_t>(Composition().size()));

  // The next clause is selected: the cursor moves on to its start, and both
  // of its ends are clause offsets.
  const std::string converted = Composition();
  Key(kRight);
  ASSERT_TRUE(PumpUntil([&] { return CursorBytes() != first.first; })) << State();
  const std::pair<int32_t, int32_t> second = SelectedClause();
  EXPECT_EQ(second.first, first.second) << State();
  EXPECT_GT(second.second, second.first) << State();
  EXPECT_EQ(Composition(), converted);

  // Drawn in software, the selected clause's box covers the second clause.
  {
    const int font = GetDefaultFont();
    const int x = 16;
    const int y = 40;
    const int left = x + GetTextWidthWithFont(converted.c_str(), second.first, font, 0);
    const int right = x + GetTextWidthWithFont(converted.c_str(), second.second, font, 0);
    ASSERT_GT(right, left + 2);
    const BoxPixels box = SelectedBoxPixels(field, x, y, left, right);
    EXPECT_EQ(box.outside, 0) << "pixels changed outside the second clause";
    EXPECT_EQ(box.notSelected, 0) << "pixels of the clause not in the selected colour";
    EXPECT_GE(box.selected, 2 * (right - left)) << "the box is hardly seen";
    EXPECT_LE(box.firstColumn, left + 2) << "the box starts after the clause (the cursor takes two pixels)";
    EXPECT_EQ(box.lastColumn, right - 1) << "the box ends before the clause does";
  }

  // A further conversion of the clause opens the candidate list, its
  // selection on the text the composition shows there.
  Key(kSpace);
  ASSERT_TRUE(PumpUntil([&] { return KeptCandidateCount() > 0; })) << State();
  ASSERT_TRUE(PumpUntil([&] {
    const std::pair<int32_t, int32_t> clause = SelectedClause();
    if (clause.first < 0) return false;
    const std::string shown = Composition().substr(clause.first, clause.second - clause.first);
    return KeptCandidate(KeptCandidateSelection()) == shown;
  })) << State();
  EXPECT_EQ(SelectedClause(), second) << State();

  // Enter commits what is shown, and the composition and the list go.
  const std::string shown = Composition();
  Key(kReturn);
  EXPECT_TRUE(PumpUntil([&] { return Text(field) == shown; })) << Text(field) << " / " << State();
  EXPECT_TRUE(PumpUntil([&] { return Composition().empty() && KeptCandidateCount() == 0; })) << State();
  EXPECT_EQ(GetTextInputState(field), 0);
}

}  // namespace
