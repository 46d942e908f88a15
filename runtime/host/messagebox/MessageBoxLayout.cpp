/*
 * Places everything of a box in pixels. BreakLines cuts the CP932 text at its line ends and wraps
 * it by the advances that WalkMessageBoxGlyphs sums. LayOutMessageBox then stacks the lines down
 * from the top margin and puts the buttons, right-aligned, in a band below; the box is as wide as
 * the widest of the text, the buttons and a minimum. Measuring goes through the same walk the
 * painter draws with, so the measured widths are the drawn ones.
 */
#include "runtime/host/messagebox/MessageBoxLayout.h"

#include <algorithm>
#include <cstdint>

#include "runtime/ShiftJis.h"

namespace {

constexpr int kMargin = 20;
constexpr int kLineGap = 4;
constexpr int kMinWidth = 280;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr int kBandPadding = 12;

struct Label {
  const char* text;
  int answer;
};

std::vector<Label> LabelsOf(HostMessageBoxButtons buttons) {
  if (buttons == HostMessageBoxButtons::OkCancel) return {{"OK", kHostAnswerOk}, {"キャンセル", kHostAnswerCancel}};
  return {{"OK", kHostAnswerOk}};
}

// A line end: CR LF or LF CR as one, or a lone CR or LF; its length, 0 for none.
int LineEndAt(const char* text) {
  if (*text != '\r' && *text != '\n') return 0;
  // CR LF and LF CR give 2, but LF LF gives 1 each time, so two LFs in a row leave an empty line
  // between them.
  return (text[1] == '\r' || text[1] == '\n') && text[1] != text[0] ? 2 : 1;
}

// The text's lines, each wrapped into pieces no wider than the maximum.
std::vector<std::string> BreakLines(const HostGlyphSource& source, int face, const char* text) {
  std::vector<std::string> lines(1);
  int width = 0;
  for (const char* p = text; *p != '\0';) {
    if (const int end = LineEndAt(p)) {
      // At the line limit, the first line end that would open another line stops the reading, and
      // the rest of the text is left out.
      if (lines.size() == kMessageBoxMaxLines) break;
      lines.emplace_back();
      width = 0;
      p += end;
      continue;
    }
    const int length = ShiftJisCharLength(p);
    const int advance = WalkMessageBoxGlyphs(source, face, std::string_view(p, static_cast<size_t>(length)));
    // Only a line that already holds something is wrapped, so a single glyph wider than the
    // maximum still gets a line of its own.
    if (width + advance > kMessageBoxMaxTextWidth && !lines.back().empty()) {
      if (lines.size() == kMessageBoxMaxLines) break;
      lines.emplace_back();
      width = 0;
    }
    lines.back().append(p, static_cast<size_t>(length));
    width += advance;
    p += length;
  }
  return lines;
}

}  // namespace

HostFaceRequest MessageBoxFaceRequest() { return HostFaceRequest{"ＭＳ Ｐゴシック", 1, 16, 400, 0}; }

int WalkMessageBoxGlyphs(const HostGlyphSource& source, int face, std::string_view text,
                         const MessageBoxGlyphVisitor& visit) {
  int pen = 0;
  for (size_t i = 0; i < text.size();) {
    const int length = ShiftJisCharLengthIn(text.data() + i, text.size() - i);
    const auto* b = reinterpret_cast<const uint8_t*>(text.data() + i);
    i += static_cast<size_t>(length);
    // Bytes below 0x20, such as line ends and tabs, draw nothing and add no width.
    if (length == 1 && b[0] < 0x20) continue;
    HostGlyph glyph{};
    // A two-byte character is asked for as lead * 256 + trail, e.g. bytes 0x88 0x9F as 0x889F; one
    // the source cannot render is skipped and takes no room.
    if (!source.renderGlyph(face, length == 2 ? b[0] * 256u + b[1] : b[0], HostGlyphGrey, &glyph)) continue;
    if (visit) visit(glyph, pen);
    // A negative advance counts as 0, so the pen never moves back.
    pen += std::max(glyph.advance, 0);
  }
  return pen;
}

MessageBoxLayout LayOutMessageBox(const HostGlyphSource& source, int face, const HostFaceMetrics& metrics,
                                  const char* text, HostMessageBoxButtons buttons) {
  MessageBoxLayout layout{};
  const int pitch = metrics.height + kLineGap;
  int textWidth = 0;
  int baseline = kMargin + metrics.ascent;
  for (std::string& line : BreakLines(source, face, text ? text : "")) {
    textWidth = std::max(textWidth, WalkMessageBoxGlyphs(source, face, line));
    layout.lines.push_back(MessageBoxText{kMargin, baseline, std::move(line)});
    baseline += pitch;
  }
  const std::vector<Label> labels = LabelsOf(buttons);
  const int count = static_cast<int>(labels.size());
  const int buttonsWidth = count * kButtonWidth + (count - 1) * kButtonGap;
  layout.width = std::max({kMinWidth, textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin});
  // The band starts after the margin, then each line at its pitch less the last line's gap, then
  // the margin again. With metrics height 16 and one line this is 20 + 20 - 4 + 20 = 56, and the
  // box's height is 56 + 12 + 26 + 12 = 106.
  layout.bandTop = kMargin + static_cast<int>(layout.lines.size()) * pitch - kLineGap + kMargin;
  layout.height = layout.bandTop + kBandPadding + kButtonHeight + kBandPadding;
  const int buttonTop = layout.bandTop + kBandPadding;
  // Right-aligned: with OK and Cancel in a 280-wide box the buttons need 186, so OK starts at 74
  // and Cancel at 172.
  int x = layout.width - kMargin - buttonsWidth;
  const int labelBaseline = buttonTop + (kButtonHeight - metrics.height) / 2 + metrics.ascent;
  for (int i = 0; i < count; ++i) {
    const std::string label = labels[static_cast<size_t>(i)].text;
    const int labelX = x + (kButtonWidth - WalkMessageBoxGlyphs(source, face, label)) / 2;
    layout.buttons.push_back(MessageBoxButton{x, buttonTop, kButtonWidth, kButtonHeight,
                                              labels[static_cast<size_t>(i)].answer, i == 0,
                                              MessageBoxText{labelX, labelBaseline, label}});
    x += kButtonWidth + kButtonGap;
  }
  return layout;
}
