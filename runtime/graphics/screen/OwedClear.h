#pragma once
// The software back image's clear, owed rather than done: a frame's clear is
// usually followed at once by a copy over the whole screen, so the fill
// waits and is settled (done where no plain copy has since covered the
// image) before anything else reads or writes the image. The depth image's
// fill waits the same way. Everything that touches the back, depth or draw
// image goes through the accessors here.

#include <cstdint>

#include "runtime/platform/base/IntRect.h"
#include "runtime/softrender/MemImg.h"

constexpr int kOwedClearCovers = 8;

struct OwedClear {
  bool backOwed = false;
  bool depthOwed = false;
  uint32_t pixel = 0;  // the back image's clear value
  // Rectangles plain copies have written since the clear.
  int32_t coverCount = 0;
  IntRect covers[kOwedClearCovers] = {};
};

// Records the clear of the back image to pixel, and of the depth image.
void OweBackClear(uint32_t pixel);
// Forgets what is owed: the images are going or are new.
void DropOwedClear();

// The images with what is owed done.
MemImg& SettledBackImage();
MemImg& SettledDepthImage();
// The draw image, valid, with what is owed on it done; null without one.
MemImg* SettledDrawImage();

// The draw image, valid, perhaps owing its clear; null without one. Only for
// a draw that may copy over a rectangle of it without reading it
// (SoftDrawImageCopiesArea): one that does notes the rectangle with
// CoverOwedClear afterwards, if CanCoverOwedClear allowed it beforehand; any
// other takes SettledDrawImage first.
MemImg* UnsettledDrawImage();
bool CanCoverOwedClear(const MemImg* image);
void CoverOwedClear(const MemImg* image, const IntRect& area);
