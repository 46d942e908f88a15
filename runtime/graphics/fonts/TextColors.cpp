/*
 * Scales a packed screen-format colour by a brightness colour. With a screen device the device
 * does the scaling. Before it exists, each channel is unpacked to 0–255, scaled by the matching
 * brightness byte and repacked in the format that memory images take at the current depth. At
 * 8-bit depth the colour comes back unchanged.
 */
#include "runtime/graphics/fonts/TextColors.h"

#include "runtime/graphics/graphic/DrawStateOps.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/softrender/MemImg.h"

const ColorFormat* PackedColorFormat() {
  const int depth = GetScreenDepth();
  if (depth == 8) return nullptr;
  return GetMemImgColorFormat(depth == 16 ? MemImgRgb565 : MemImgXrgb8888, 0, 0);
}

uint32_t BrightnessScaledColor(uint32_t packed, uint32_t brightness) {
  if (HasScreenDevice()) return ScalePackedColor(packed, brightness);
  // Before the screen device exists colours are packed in the format its
  // memory images will have.
  const ColorFormat* f = PackedColorFormat();
  if (!f) return packed;
  auto channel = [&](uint32_t mask, int shift, int width, int brightnessShift) -> uint32_t {
    const uint32_t full = LowBitMask(width);
    if (full == 0) return 0;
    // The channel is widened to 0–255 and then scaled. A 5-bit red of 31 gives 255; a brightness
    // red byte of 128 turns that into 128, which shifts back to 16.
    const uint32_t value = ((packed & mask) >> shift) * 255 / full;
    const uint32_t scaled = value * (brightness >> brightnessShift & 0xFF) / 255;
    return (scaled >> (8 - width)) << shift;
  };
  return channel(f->redMask, f->redShift, f->redWidth, 16) | channel(f->greenMask, f->greenShift, f->greenWidth, 8) |
         channel(f->blueMask, f->blueShift, f->blueWidth, 0);
}
