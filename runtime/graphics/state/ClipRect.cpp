/*
 * Clips a rectangle in place by delegating to the inline ClippedRect; always returns 0.
 */
#include "runtime/graphics/state/ClipRect.h"

int ClipRect(IntRect* rect, const IntRect& clip) {
  *rect = ClippedRect(*rect, clip);
  return 0;
}
