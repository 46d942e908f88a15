/*
 * Runs TextBlock's measure pass over short texts built from control codes and checks the per-line
 * tables it leaves: widths, tops and heights, plus pixel widths, the widest line and the font
 * tables it loads. The fixture sets a message font size of 24, so a single-byte glyph advances 12
 * and a two-byte one 23. The cases trace how line spacing, font size codes and snapping, squeeze,
 * the game's setting bytes, the grid size and choice blocks change those numbers. They also show
 * that empty, cut-off or unfinished sources end a layout without error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/presentation/text/TextBlock.h"
#include "tests/engine/presentation/MessageText.h"
#include "tests/engine/presentation/RichTextFixture.h"

namespace {

using Table = std::vector<int32_t>;

// Measures with fake glyphs: a single-byte character advances half its
// size, a two-byte one its size - 1.
class TextLayoutTest : public RichTextFixture {
 protected:
  void SetUp() override {
    RichTextFixture::SetUp();
    RootRunner.messageFontSize = 24;
  }
  // One kMeasure pass at scale 1; the block is returned by value so each case starts fresh.
  TextBlock Measured(const std::string& text) {
    TextBlock block;
    block.sourceText = text;
    block.Layout(TextBlock::kMeasure, 1.0, 1.0);
    return block;
  }
};

TEST_F(TextLayoutTest, LineTablesOfMeasuredText) {
  struct Case {
    const char* what;
    std::string text;
    Table widths, tops, heights;
  };
  const std::string ab = "ab";
  // The second top of 30 is 24 of height plus 6 of spacing. The line spacing code counts from
  // 32000, so 32016 gives 24 + 16 = 40 and 31992 gives 24 - 8 = 16. Size 5 snaps to 7, whose
  // half-size glyphs give 3 + 3 = 6, and 200 snaps to 129, giving 64 + 64 = 128. Squeeze 3 takes 3
  // from each 12, giving 18, and -5 adds 5 to each, giving 34. The edged glyph is 14 wide, so 14 +
  // 12 = 26.
  const Case cases[] = {
      {"spacing of setting byte 11 after a line", "ab\nc", {24, 12}, {0, 30}, {24, 24}},
      {"no spacing after an empty first line", "\nab", {0, 24}, {0, 0}, {0, 24}},
      {"an empty line keeps the font size as its height", "a\n\nb", {12, 0, 12}, {0, 0, 60}, {24, 24, 24}},
      {"two-byte characters", "あい", {46}, {0}, {24}},
      {"line spacing code", WideCode(kCodeLineSpacing, 32000 + 16) + "a\nb", {12, 12}, {0, 40}, {24, 24}},
      {"negative line spacing", WideCode(kCodeLineSpacing, 32000 - 8) + "a\nb", {12, 12}, {0, 16}, {24, 24}},
      {"line height code", SmallCode(kCodeLineHeight, 40) + "a", {12}, {0}, {40}},
      {"font size code", SmallCode(kCodeFontSize, 30) + "ab", {30}, {0}, {30}},
      {"font size snapped up", SmallCode(kCodeFontSize, 5) + "ab", {6}, {0}, {7}},
      {"font size snapped down", SmallCode(kCodeFontSize, 200) + "ab", {128}, {0}, {129}},
      {"squeeze", Code(kCodeSqueeze) + "\x03" + "ab", {18}, {0}, {24}},
      {"squeeze of -5", Code(kCodeSqueeze) + "\xFB" + "ab", {34}, {0}, {24}},
      {"backslash", Code(kCodeBackslash) + "a", {24}, {0}, {24}},
      {"icon 1000 is consumed and ignored", "a" + WideCode(kCodeIcon, 1000) + "b", {24}, {0}, {24}},
      {"offsets move nothing", "a" + WideCode(kCodeMoveX, 40) + WideCode(kCodeMoveY, 9) + "b", {24}, {0}, {24}},
      {"carriage return skipped", "a\rb", {24}, {0}, {24}},
      {"edge widens the glyphs", Code(kCodeEdgeOn) + "a" + Code(kCodeEdgeOff) + "a", {26}, {0}, {24}},
      {"cut-off sequence ends the layout", "ab\x01", {24}, {0}, {24}},
      {"cut-off arguments end the layout", "ab" + Code(kCodeSpeed) + "\x0E", {24}, {0}, {24}},
  };
  for (const Case& c : cases) {
    const TextBlock block = Measured(c.text);
    EXPECT_EQ(block.lineWidths, c.widths) << c.what;
    EXPECT_EQ(block.lineTops, c.tops) << c.what;
    EXPECT_EQ(block.lineHeights, c.heights) << c.what;
  }
}

TEST_F(TextLayoutTest, MeasureGivesTheWidestLineAndTheLowestBottom) {
  TextBlock block;
  block.sourceText = "ab\nc";
  int32_t width = 0, height = 0;
  // The 2 returned matches the two lines. The height of 54 is the second top, 30, plus its 24.
  EXPECT_EQ(block.Measure(width, height), 2);
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 54);
  EXPECT_EQ(block.widestLine, 24);
  EXPECT_EQ(block.widestPixelLine, 24);
}

TEST_F(TextLayoutTest, AnEmptySourceLeavesTheTablesAsTheyWere) {
  TextBlock block = Measured("ab\nc");
  block.sourceText.clear();
  // An empty source leaves both the tables and workText from the earlier measure unchanged.
  block.Layout(TextBlock::kMeasure, 1.0, 1.0);
  EXPECT_EQ(block.lineTops, (Table{0, 30}));
  EXPECT_EQ(block.workText, "ab\nc");
}

TEST_F(TextLayoutTest, LetterSqueezeOfTheGameTakesHalfPerByte) {
  // The setting byte is read signed and taken half per byte of the character, so -3 / 2 truncates
  // to -1 and widens each glyph by 1.
  GameInformation.settingBytes[GameInfo::kLetterSqueeze] = 4;
  EXPECT_EQ(Measured("ab").lineWidths, Table{20});  // 12 - 4 / 2 each
  EXPECT_EQ(Measured("あ").lineWidths, Table{19});   // 23 - 2 x 4 / 2
  GameInformation.settingBytes[GameInfo::kLetterSqueeze] = 0xFD;  // signed: -3
  EXPECT_EQ(Measured("ab").lineWidths, Table{26});  // 12 - (-3 / 2 = -1)
}

TEST_F(TextLayoutTest, TheFaceCodeTakesTheFontsOfItsFaceUpToTheLast) {
  // Tables by face x 2 + edge: the faces past the last are the last.
  Measured("a" + SmallCode(kCodeFontFace, 2) + "b" + SmallCode(kCodeFontFace, 9) + "c");
  const auto& tables = TextResourcesHub.fontTables;
  EXPECT_NE(tables[0][24], 0) << "the first face before the code";
  EXPECT_EQ(tables[2][24], 0);
  EXPECT_NE(tables[4][24], 0) << "face 2";
  EXPECT_NE(tables[6][24], 0) << "face 9 is face 3";
  EXPECT_EQ(tables[8][24], 0);
  // The reset clears the tables, so the next measure shows only the fonts it loads itself.
  TextResourcesHub.ResetFontCache();
  Measured("d");
  EXPECT_NE(tables[0][24], 0) << "the next text starts with the first face again";
  EXPECT_EQ(tables[4][24], 0);
}

TEST_F(TextLayoutTest, OnTheSmallGridSizesDoubleOnTheScreenAndStayInGamePixelsInTheTables) {
  // On the grid of 16, size 20 loads the 40-pixel font and the tables keep game pixels at half the
  // screen widths: 40 / 2 = 20 and 20 / 2 = 10.
  TileUnit = 16;
  RootRunner.messageFontSize = 20;
  const TextBlock block = Measured("ab\nc");
  EXPECT_NE(TextResourcesHub.fontTables[0][40], 0) << "a size-20 character takes a 40-pixel font";
  EXPECT_EQ(TextResourcesHub.fontTables[0][20], 0);
  EXPECT_EQ(block.linePixelWidths, (Table{40, 20}));  // 20 pixels a character
  EXPECT_EQ(block.lineWidths, (Table{20, 10}));
  EXPECT_EQ(block.lineHeights, (Table{20, 20}));
  // Spacing (6 x 16 / 32) x 2 = 6 below 2 x 20 screen pixels, in game pixels.
  EXPECT_EQ(block.lineTops, (Table{0, 23}));
}

TEST_F(TextLayoutTest, SnappedSizesPerTileUnit) {
  const struct {
    int32_t tile, size, snapped;
  } cases[] = {{32, 1, 7}, {32, 7, 7}, {32, 24, 24}, {32, 129, 129}, {32, 240, 129},
               {16, 1, 2}, {16, 9, 9},  {16, 80, 80},  {16, 81, 80}};
  for (const auto& c : cases) {
    TileUnit = c.tile;
    EXPECT_EQ(TextBlock::SnapFontSize(c.size), c.snapped) << c.tile << " " << c.size;
  }
}

TEST_F(TextLayoutTest, AChoiceBlockKeepsItsHeightsAtTheChoiceCount) {
  SystemStateHub.choiceCount = 2;
  TextBlock block;
  // choiceBlock 1 makes the measure bound its tables by SystemStateHub.choiceCount.
  block.choiceBlock = 1;
  block.sourceText = "a\nb\nc\n";
  block.Layout(TextBlock::kMeasure, 1.0, 1.0);
  // Cut to two after every character; the line end of the third line
  // lengthens them again with a 0.
  EXPECT_EQ(block.lineHeights, (Table{24, 24, 0}));
  EXPECT_EQ(block.lineTops, (Table{0, 30, 60}));  // spacing of setting byte 12
  // A draw pass reads the cut tables without passing their ends.
  block.revealed = 100.0;
  block.Layout(TextBlock::kDraw, 1.0, 1.0);
  // The draw pass ends with the pen at the third top, 60, plus 24.
  EXPECT_EQ(block.penY, 84);
}

TEST_F(TextLayoutTest, AnEmptyChoiceRowHasNoHeightAndNoSpacing) {
  SystemStateHub.choiceCount = 3;
  TextBlock block;
  block.choiceBlock = 1;
  block.sourceText = "a\n\nc\n";
  block.Layout(TextBlock::kMeasure, 1.0, 1.0);
  EXPECT_EQ(block.lineHeights, (Table{24, 0, 24}));
  // The empty second row adds neither height nor spacing, so the third row's top is 30 rather than
  // 60.
  EXPECT_EQ(block.lineTops, (Table{0, 0, 30}));
}

}  // namespace
