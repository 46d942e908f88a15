#pragma once
// The picture of a message box: white paper with black text above a grey
// band that holds the buttons. Glyphs are the source's 17-level grey ones,
// mixed into what is below them.

#include <cstdint>
#include <vector>

#include "runtime/host/messagebox/MessageBoxLayout.h"

// 0xRRGGBB
constexpr uint32_t kMessageBoxInk = 0x000000;
constexpr uint32_t kMessageBoxPaper = 0xFFFFFF;

// Row by row, layout.width x layout.height pixels of 0x00RRGGBB.
std::vector<uint32_t> PaintMessageBox(const MessageBoxLayout& layout, const HostGlyphSource& source, int face);

// A glyph level 0..16 of ink over a colour.
inline uint32_t MixGlyphLevel(uint32_t below, uint32_t ink, int level) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t b = below >> shift & 0xFF;
    const uint32_t i = ink >> shift & 0xFF;
    out |= ((i * static_cast<uint32_t>(level) + b * static_cast<uint32_t>(16 - level) + 8) / 16) << shift;
  }
  return out;
}
