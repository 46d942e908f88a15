#pragma once
// Where everything of a message box goes: its lines of text, broken at the
// text's line ends and wrapped where a line grows too wide, and its buttons
// in a band at the bottom, right-aligned, the first one the default. Text
// stays CP932; widths come from the glyph source's advances.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host/fonts/GlyphSource.h"
#include "runtime/host/messagebox/MessageBox.h"

// A run of text drawn from a pen position on a baseline.
struct MessageBoxText {
  int x;
  int baseline;
  std::string text;  // CP932, no line ends
};

struct MessageBoxButton {
  int x;
  int y;
  int width;
  int height;
  int answer;
  bool isDefault;
  MessageBoxText label;
};

struct MessageBoxLayout {
  int width;
  int height;
  int bandTop;  // the button band runs from here to the bottom
  std::vector<MessageBoxText> lines;
  std::vector<MessageBoxButton> buttons;
};

// The face the box draws with: the system's proportional gothic face.
HostFaceRequest MessageBoxFaceRequest();

// Lines wider than this wrap; lines past the last one are left out.
constexpr int kMessageBoxMaxTextWidth = 560;
constexpr size_t kMessageBoxMaxLines = 30;

// `face` is open in `source` with these metrics.
MessageBoxLayout LayOutMessageBox(const HostGlyphSource& source, int face, const HostFaceMetrics& metrics,
                                  const char* text, HostMessageBoxButtons buttons);

// Renders a CP932 run glyph by glyph, giving each (its bits valid during the
// call) with the pen offset before it; the run's width. Control characters
// take no room.
using MessageBoxGlyphVisitor = std::function<void(const HostGlyph& glyph, int pen)>;
int WalkMessageBoxGlyphs(const HostGlyphSource& source, int face, std::string_view text,
                         const MessageBoxGlyphVisitor& visit = nullptr);
