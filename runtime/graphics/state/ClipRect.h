#pragma once
// Clips a rectangle against another in place. The result is never inverted:
// a rectangle wholly outside ends with zero width or height on an edge.

#include "runtime/platform/base/IntRect.h"

int ClipRect(IntRect* rect, const IntRect& clip);

// The same clip, inline and by value for paths that clip a few rectangles
// for every character they draw: the rectangles stay in registers.
inline IntRect ClippedRect(IntRect rect, const IntRect& clip) {
  const auto clamp = [](int32_t value, int32_t low, int32_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
  };
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  rect.bottom = clamp(rect.bottom, clip.top, clip.bottom);
  rect.top = clamp(rect.top, clip.top, clip.bottom);
  rect.right = clamp(rect.right, clip.left, clip.right);
  rect.left = clamp(rect.left, clip.left, clip.right);
  return rect;
}
