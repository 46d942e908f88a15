/*
 * Defers the clear of the software back image and the depth image, with all state kept in
 * gScreen.owedClear. OweBackClear records the clear value and empties the list of covers,
 * CoverOwedClear adds each rectangle a plain copy has since written, and the settling accessors
 * then do the fill once, outside the covers, and forget it. The depth image's fill is done on the
 * first call to SettledDepthImage. DropOwedClear resets everything.
 */
#include "runtime/graphics/screen/OwedClear.h"

#include <algorithm>

#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/ClipRect.h"

namespace {

// Fills the pixels of image that lie in none of the covers. Between two
// neighbouring edges (tops and bottoms) every cover spans the whole band of
// rows or none of it, so each band is filled as rectangles between spans.
void FillOutside(MemImg* image, uint32_t pixel, const IntRect* covers, int count) {
  const IntRect whole = {0, 0, image->width, image->height};
  IntRect inside[kOwedClearCovers];
  int n = 0;
  // The edges start with 0 and the image's bottom, so the rows above, between and below the covers
  // all fall in some band.
  int edges[2 * kOwedClearCovers + 2] = {0, whole.bottom};
  int edgeCount = 2;
  for (int i = 0; i < count; ++i) {
    IntRect r = covers[i];
    ClipRect(&r, whole);
    // A cover clipped to nothing adds no edges and no span.
    if (r.left == r.right || r.top == r.bottom) continue;
    inside[n++] = r;
    edges[edgeCount++] = r.top;
    edges[edgeCount++] = r.bottom;
  }
  // Example: height 100 with one cover over rows 20 to 60 gives edges 0, 20, 60, 100 and three
  // bands; only the middle band has a span, so the other two are filled whole.
  std::sort(edges, edges + edgeCount);
  for (int e = 0; e + 1 < edgeCount; ++e) {
    const int top = edges[e];
    const int bottom = edges[e + 1];
    if (top == bottom) continue;
    // The band's spans in order of their left edges.
    IntRect spans[kOwedClearCovers];
    int spanCount = 0;
    for (int i = 0; i < n; ++i) {
      // Band edges come from every cover, so a cover either holds the whole band or misses it;
      // this test tells which.
      if (inside[i].top > top || inside[i].bottom < bottom) continue;
      int at = spanCount++;
      // An insertion sort on the left edge.
      for (; at > 0 && spans[at - 1].left > inside[i].left; --at) spans[at] = spans[at - 1];
      spans[at] = inside[i];
    }
    int x = 0;
    for (int i = 0; i < spanCount; ++i) {
      if (spans[i].left > x) {
        const IntRect gap = {x, top, spans[i].left, bottom};
        FillMemImg(image, &gap, pixel);
      }
      // The maximum keeps x from moving back when spans overlap or nest: spans [0, 50) and [10,
      // 30) leave x at 50, and no gap is filled between them.
      x = std::max(x, spans[i].right);
    }
    if (x < whole.right) {
      const IntRect gap = {x, top, whole.right, bottom};
      FillMemImg(image, &gap, pixel);
    }
  }
}

void SettleBack() {
  OwedClear& owed = gScreen.owedClear;
  if (!owed.backOwed) return;
  // The flag is cleared and the covers are dropped even when the image is invalid, so the clear is
  // never done later.
  owed.backOwed = false;
  if (IsMemImgValid(&gScreen.unsettledBack)) {
    FillOutside(&gScreen.unsettledBack, owed.pixel, owed.covers, owed.coverCount);
  }
  owed.coverCount = 0;
}

// Only the back image can owe a clear.
bool OwesOn(const MemImg* image) { return image == &gScreen.unsettledBack && gScreen.owedClear.backOwed; }

MemImg* ValidDrawImage() {
  MemImg* image = gScreen.unsettledDrawImage;
  return image && IsMemImgValid(image) ? image : nullptr;
}

}  // namespace

void OweBackClear(uint32_t pixel) {
  OwedClear& owed = gScreen.owedClear;
  owed.backOwed = true;
  owed.depthOwed = true;
  owed.pixel = pixel;
  owed.coverCount = 0;
}

void DropOwedClear() { gScreen.owedClear = OwedClear{}; }

MemImg& SettledBackImage() {
  SettleBack();
  return gScreen.unsettledBack;
}

MemImg& SettledDepthImage() {
  OwedClear& owed = gScreen.owedClear;
  if (owed.depthOwed) {
    owed.depthOwed = false;
    // The whole-image fill with 0xFFFF is done at most once for each OweBackClear.
    if (IsMemImgValid(&gScreen.unsettledDepth)) FillMemImg(&gScreen.unsettledDepth, nullptr, 0xFFFF);
  }
  return gScreen.unsettledDepth;
}

MemImg* SettledDrawImage() {
  MemImg* image = ValidDrawImage();
  // A draw image that is not the back image, or one that owes nothing, is returned as it is.
  if (OwesOn(image)) SettleBack();
  return image;
}

MemImg* UnsettledDrawImage() { return ValidDrawImage(); }

bool CanCoverOwedClear(const MemImg* image) {
  // Once eight covers are recorded no more fit, so the caller must settle instead and no copy goes
  // unrecorded.
  return OwesOn(image) && gScreen.owedClear.coverCount < kOwedClearCovers;
}

void CoverOwedClear(const MemImg* image, const IntRect& area) {
  OwedClear& owed = gScreen.owedClear;
  // Rechecked here, so a copy that was not allowed to cover is simply not recorded.
  if (!CanCoverOwedClear(image)) return;
  owed.covers[owed.coverCount++] = area;
}
