// The message box's layout with made-up glyphs: line ends, wrapping without
// cutting a character, the cap on lines, and the buttons in their band.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/host/messagebox/MessageBoxLayout.h"
#include "tests/support/FakeGlyphSource.h"

namespace {

// Members initialise in declaration order, so glyphs exists before face's initialiser calls
// openFace, and metrics is zeroed before openFace fills it.
struct Laid {
  FakeGlyphSource glyphs;
  HostFaceMetrics metrics{};
  int face = HostCurrentGlyphSource()->openFace(MessageBoxFaceRequest(), &metrics);
  MessageBoxLayout Of(const std::string& text, HostMessageBoxButtons buttons = HostMessageBoxButtons::Ok) {
    return LayOutMessageBox(*HostCurrentGlyphSource(), face, metrics, text.c_str(), buttons);
  }
  // The pixel width of a line, as the layout measures it, is used to check wrapping, margins and
  // label centring.
  int Width(const std::string& text) { return WalkMessageBoxGlyphs(*HostCurrentGlyphSource(), face, text); }
};

std::vector<std::string> Lines(const MessageBoxLayout& layout) {
  std::vector<std::string> lines;
  for (const MessageBoxText& line : layout.lines) lines.push_back(line.text);
  return lines;
}

TEST(MessageBoxLayoutTest, LinesEndAtCrLfOrEitherPairAndStackEvenly) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // An empty text still gives one empty line. CR LF, LF CR, a lone CR and a lone LF each end one
  // line, so "\n\r\n\r" ends two lines and leaves one blank one. A trailing line end adds an empty
  // last line, and tabs and control bytes stay in the text.
  const Case cases[] = {
      {"", {""}},
      {"一行", {"一行"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\rb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b", ""}},
      {"強制終了します。\n\r\n\rData\\BasicData.dat", {"強制終了します。", "", "Data\\BasicData.dat"}},
      {"tab\tand\x01" "controls", {"tab\tand\x01" "controls"}},
  };
  Laid laid;
  for (const Case& c : cases) {
    const MessageBoxLayout layout = laid.Of(c.text);
    EXPECT_EQ(Lines(layout), c.lines) << c.text;
    // Every line shares the first line's x, and its baseline lies exactly metrics.height + 4 below
    // the previous one.
    for (size_t i = 1; i < layout.lines.size(); ++i) {
      EXPECT_EQ(layout.lines[i].x, layout.lines[0].x);
      EXPECT_EQ(layout.lines[i].baseline - layout.lines[i - 1].baseline, laid.metrics.height + 4) << c.text;
    }
    // The first line's top lies inside the box, and the last line's bottom lies above the button
    // band.
    EXPECT_GT(layout.lines[0].baseline - laid.metrics.ascent, 0);
    EXPECT_LT(layout.lines.back().baseline + laid.metrics.height - laid.metrics.ascent, layout.bandTop) << c.text;
  }
  // Control characters take no room.
  EXPECT_EQ(laid.Width("tab\tand\x01" "controls"), laid.Width("tabandcontrols"));
}

TEST(MessageBoxLayoutTest, LongLinesWrapBetweenCharactersAndTheBoxStaysNarrow) {
  Laid laid;
  std::string text;
  for (int i = 0; i < 50; ++i) text += "あ";  // 50 x 15 pixels
  text += "x";
  text += "\nshort";
  const MessageBoxLayout layout = laid.Of(text);
  ASSERT_EQ(layout.lines.size(), 3u);
  // Joined back together, the wrapped pieces give the paragraph unchanged, so no byte of a
  // two-byte character is lost or split.
  EXPECT_EQ(layout.lines[0].text + layout.lines[1].text, text.substr(0, text.find('\n')));
  EXPECT_EQ(laid.Width(layout.lines[0].text), 37 * 15);  // the 38th would pass 560
  EXPECT_EQ(layout.lines[2].text, "short");
  for (const MessageBoxText& line : layout.lines) {
    EXPECT_LE(laid.Width(line.text), kMessageBoxMaxTextWidth);
    // Requiring x + width <= layout.width - x means the right margin is never narrower than the
    // left.
    EXPECT_LE(line.x + laid.Width(line.text), layout.width - line.x);
  }
  // A character wider than the whole line still gets a line of its own.
  FakeGlyphSource::Glyph wide = laid.glyphs.DefaultGlyph('W', 16);
  wide.advance = kMessageBoxMaxTextWidth + 10;
  laid.glyphs.SetGlyph('W', wide);
  EXPECT_EQ(Lines(laid.Of("aWb")), (std::vector<std::string>{"a", "W", "b"}));
}

TEST(MessageBoxLayoutTest, AHugeTextIsCutAtTheLastLine) {
  Laid laid;
  // 10000 line ends would give 10001 lines, and 100000 'w's would wrap into many lines. Both are
  // cut to kMessageBoxMaxLines, and the box's height stays bounded by the cap.
  const MessageBoxLayout manyEnds = laid.Of(std::string(10000, '\n'));
  EXPECT_EQ(manyEnds.lines.size(), kMessageBoxMaxLines);
  const MessageBoxLayout longRun = laid.Of(std::string(100000, 'w'));
  ASSERT_EQ(longRun.lines.size(), kMessageBoxMaxLines);
  EXPECT_LT(longRun.height, static_cast<int>(kMessageBoxMaxLines) * 24 + 200);
}

TEST(MessageBoxLayoutTest, ButtonsSitRightAlignedInTheBandWithCentredLabels) {
  Laid laid;
  struct Case {
    HostMessageBoxButtons buttons;
    std::vector<std::string> labels;
    std::vector<int> answers;
  };
  // The buttons run OK first, then Cancel. The first button is the default one.
  const Case cases[] = {
      {HostMessageBoxButtons::Ok, {"OK"}, {kHostAnswerOk}},
      {HostMessageBoxButtons::OkCancel, {"OK", "キャンセル"}, {kHostAnswerOk, kHostAnswerCancel}},
  };
  for (const Case& c : cases) {
    const MessageBoxLayout layout = laid.Of("本文", c.buttons);
    ASSERT_EQ(layout.buttons.size(), c.labels.size());
    const MessageBoxButton& last = layout.buttons.back();
    // The space to the right of the last button equals the text's left margin.
    EXPECT_EQ(layout.width - (last.x + last.width), layout.lines[0].x);  // the text's margin
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
      const MessageBoxButton& b = layout.buttons[i];
      SCOPED_TRACE(c.labels[i]);
      EXPECT_EQ(b.label.text, c.labels[i]);
      EXPECT_EQ(b.answer, c.answers[i]);
      EXPECT_EQ(b.isDefault, i == 0);
      EXPECT_GT(b.y, layout.bandTop);
      EXPECT_LT(b.y + b.height, layout.height);
      // The label is centred by integer division: a button 80 px wide with a 30 px label puts the
      // label at b.x + 25.
      EXPECT_EQ(b.label.x, b.x + (b.width - laid.Width(b.label.text)) / 2);
      EXPECT_GT(b.label.baseline - laid.metrics.ascent, b.y);
      EXPECT_LT(b.label.baseline - laid.metrics.ascent + laid.metrics.height, b.y + b.height);
      if (i > 0) {
        // Each button starts strictly right of the previous one's right edge, so neighbours never
        // touch.
        EXPECT_GT(b.x, layout.buttons[i - 1].x + layout.buttons[i - 1].width);
      }
    }
  }
}

}  // namespace
