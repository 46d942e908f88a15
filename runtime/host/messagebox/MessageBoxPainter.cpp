/*
 * Paints a laid-out box into a row-by-row buffer of 0x00RRGGBB pixels: first the paper, then the
 * band with its top edge line, then each button's face, frame and label, then the text lines.
 * Canvas clips every write to its size, so parts of a layout that reach past it are cut off.
 * Glyphs are mixed into whatever is already painted, so the band and button faces go down before
 * any text.
 */
#include "runtime/host/messagebox/MessageBoxPainter.h"

namespace {

constexpr uint32_t kBand = 0xF0F0F0;
constexpr uint32_t kBandEdge = 0xDFDFDF;
constexpr uint32_t kButtonFace = 0xE1E1E1;
constexpr uint32_t kButtonEdge = 0xADADAD;
constexpr uint32_t kDefaultButtonEdge = 0x0078D7;

class Canvas {
 public:
  Canvas(int width, int height, uint32_t colour)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), colour) {}

  void Fill(int x, int y, int width, int height, uint32_t colour) {
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        if (Inside(column, row)) At(column, row) = colour;
      }
    }
  }

  void Frame(int x, int y, int width, int height, uint32_t colour) {
    Fill(x, y, width, 1, colour);
    Fill(x, y + height - 1, width, 1, colour);
    Fill(x, y, 1, height, colour);
    Fill(x + width - 1, y, 1, height, colour);
  }

  // Levels above 16 count as full ink; level 8 over white gives (255 * 8 + 8) / 16 = 128 in each
  // channel.
  void Glyph(int left, int top, const HostGlyph& glyph) {
    for (int y = 0; y < glyph.boxHeight; ++y) {
      const uint8_t* row = glyph.bits + static_cast<size_t>(y) * static_cast<size_t>(glyph.pitch);
      for (int x = 0; x < glyph.boxWidth; ++x) {
        if (row[x] == 0 || !Inside(left + x, top + y)) continue;
        uint32_t& pixel = At(left + x, top + y);
        pixel = MixGlyphLevel(pixel, kMessageBoxInk, row[x] > 16 ? 16 : row[x]);
      }
    }
  }

  // Moves the pixels out; the canvas is empty afterwards.
  std::vector<uint32_t> Take() { return std::move(pixels_); }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  uint32_t& At(int x, int y) {
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

void DrawText(Canvas& canvas, const HostGlyphSource& source, int face, const MessageBoxText& run) {
  WalkMessageBoxGlyphs(source, face, run.text, [&](const HostGlyph& glyph, int pen) {
    // The glyph's box starts originX right of the pen and originY above the baseline; a glyph
    // without bits only moves the pen.
    if (glyph.bits) canvas.Glyph(run.x + pen + glyph.originX, run.baseline - glyph.originY, glyph);
  });
}

}  // namespace

std::vector<uint32_t> PaintMessageBox(const MessageBoxLayout& layout, const HostGlyphSource& source, int face) {
  Canvas canvas(layout.width, layout.height, kMessageBoxPaper);
  canvas.Fill(0, layout.bandTop, layout.width, layout.height - layout.bandTop, kBand);
  canvas.Fill(0, layout.bandTop, layout.width, 1, kBandEdge);
  for (const MessageBoxButton& b : layout.buttons) {
    canvas.Fill(b.x, b.y, b.width, b.height, kButtonFace);
    canvas.Frame(b.x, b.y, b.width, b.height, b.isDefault ? kDefaultButtonEdge : kButtonEdge);
    // The default button's frame is two pixels thick, the second ring just inside the first.
    if (b.isDefault) canvas.Frame(b.x + 1, b.y + 1, b.width - 2, b.height - 2, kDefaultButtonEdge);
    DrawText(canvas, source, face, b.label);
  }
  for (const MessageBoxText& line : layout.lines) DrawText(canvas, source, face, line);
  return canvas.Take();
}
