#include "runtime/graphics/state/ClipRect.h"

int ClipRect(IntRect* rect, const IntRect& clip) {
  ClipRectInline(rect, clip);
  return 0;
}
