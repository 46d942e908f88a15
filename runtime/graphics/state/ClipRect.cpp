#include "runtime/graphics/state/ClipRect.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

}  // namespace

int ClipRect(IntRect* rect, const IntRect& clip) {
  if (rect->right < rect->left) rect->right = rect->left;
  if (rect->bottom < rect->top) rect->bottom = rect->top;
  rect->bottom = Clamp(rect->bottom, clip.top, clip.bottom);
  rect->top = Clamp(rect->top, clip.top, clip.bottom);
  rect->right = Clamp(rect->right, clip.left, clip.right);
  rect->left = Clamp(rect->left, clip.left, clip.right);
  return 0;
}
