#pragma once
// What the plain draw's entry prepares once per draw for its pixel loops.

#include <cstdint>
#include <cstring>

struct PlainDrawSetup {
  uint8_t* destination;  // first pixel of the clipped area
  int32_t destinationPitch;
  const uint8_t* source;  // the source pixel that lands there
  int32_t sourcePitch;
  int32_t destinationBytes;  // 4 or 2 per pixel
  const uint8_t* palette;    // the source store's entries in the destination's format; null without
  const uint8_t* graphic;  // blend-graphic byte of that source pixel; null for none
  int32_t graphicPitch;
  int32_t width;  // clipped size, both at least 1
  int32_t height;
  uint32_t colorKey;  // compared with the raw source value: pixel, word or index
  int32_t blendMode;  // after the parameter exits: translucent at 255 arrives as copy
  uint32_t parameter;
  uint8_t brightness[3];  // blue, green, red
  bool whiteBrightness;
  bool sourceAlpha;
  bool transparent;
  bool mmx;
  const uint8_t* graphicWeights;  // BlendGraphicTable
  // Source rows may be overwritten before this draw reads them: the loops
  // then keep the one-pass pixel order.
  bool overlap;
};

// Whether a draw's rows move as blocks, which writes every pixel of its area
// from the source alone: bytes a pixel (4 or 2; 0 never), and whether only
// without overlap (an alpha source's copy keeps the one-pass order there).
struct PlainRowCopy {
  int bytes;
  bool onlyWithoutOverlap;
};

inline PlainRowCopy RowCopyOf(const PlainDrawSetup& p) {
  const bool plainCopy = p.blendMode == 0 && p.graphic == nullptr && p.whiteBrightness && !p.transparent;
  // Palette sources, and 16-bit alpha sources, go pixel by pixel.
  if (!plainCopy || p.palette || (p.destinationBytes == 2 && p.sourceAlpha)) return {0, false};
  return {p.destinationBytes, p.sourceAlpha};
}

// The draw of this setup (its overlap decided) moves its rows as blocks.
inline bool MovesRowsAsBlocks(const PlainDrawSetup& p) {
  const PlainRowCopy copy = RowCopyOf(p);
  return copy.bytes != 0 && (!copy.onlyWithoutOverlap || !p.overlap);
}

// One piece of a batch of plain draws that share a setup's source kind and
// blend fields: where it lands, the source pixel that lands there, its
// clipped size and whether it reads back its own writes.
struct PlainDrawPiece {
  uint8_t* destination;
  const uint8_t* source;
  int32_t width;
  int32_t height;
  bool overlap;
};

// Masks of text through a palette whose entry 0 is clear, drawn under a plain
// copy onto 32-bit pixels: each index's colour is copied by its alpha.
inline bool CopiesMaskByAlpha(const PlainDrawSetup& p) {
  if (p.destinationBytes != 4 || !p.palette) return false;
  uint32_t first;
  std::memcpy(&first, p.palette, 4);
  return p.sourceAlpha && p.transparent && p.blendMode == 0 && p.graphic == nullptr && p.whiteBrightness &&
         first >> 24 == 0;
}
