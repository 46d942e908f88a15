#include <algorithm>

#include "runtime/graphics/state/ClipRect.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/platform/base/NumberHelpers.h"
#include "runtime/platform/system/ProcessorFeatures.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/DrawMode.h"
#include "runtime/softrender/plain/PlainDrawSetup.h"
#include "runtime/softrender/SoftDraw.h"
#include "runtime/softrender/SoftDrawIsa.h"

namespace {

// Setups start as a copy of this one: zeroing one in place costs a string
// store's start-up, which a draw of one glyph notices.
constexpr PlainDrawSetup kEmptySetup{};

struct ByteSpan {
  uintptr_t begin;
  uintptr_t end;
};

ByteSpan AreaBytes(const uint8_t* start, int32_t pitch, int64_t rowBytes, int height) {
  const int64_t last = static_cast<int64_t>(height - 1) * pitch;
  const uintptr_t base = reinterpret_cast<uintptr_t>(start);
  return {base + static_cast<uintptr_t>(std::min<int64_t>(0, last)),
          base + static_cast<uintptr_t>(std::max<int64_t>(0, last) + rowBytes)};
}

// Whether a source pixel may be read after this draw has written it: a
// destination row that starts inside its own source row, or areas that
// intersect in any other way than row for row. Each side counts its own
// bytes per pixel.
bool ReadsBackWrites(const PlainDrawSetup& p, int sourceBytes, int destinationBytes) {
  const int64_t sourceRow = static_cast<int64_t>(p.width) * sourceBytes;
  const int64_t destinationRow = static_cast<int64_t>(p.width) * destinationBytes;
  if (sourceBytes == destinationBytes && p.destinationPitch == p.sourcePitch &&
      (p.sourcePitch >= sourceRow || p.sourcePitch <= -sourceRow)) {
    const intptr_t delta = reinterpret_cast<intptr_t>(p.destination) - reinterpret_cast<intptr_t>(p.source);
    return delta > 0 && delta < sourceRow;
  }
  const ByteSpan d = AreaBytes(p.destination, p.destinationPitch, destinationRow, p.height);
  const ByteSpan s = AreaBytes(p.source, p.sourcePitch, sourceRow, p.height);
  return d.begin < s.end && s.begin < d.end;
}

// Stores that own their pixels never share a byte; one over a caller's
// buffer may lie over any other.
bool MayShareBytes(const MemImgStore* a, const MemImgStore* b) {
  return a == b || a->callerBufferFlag || b->callerBufferFlag;
}

// Whether a blend graphic has a weight for every drawn source pixel: a valid
// one-byte image reaching past (sx + width, sy + height).
bool CoversDrawnPart(const MemImg& graphic, int sx, int sy, int width, int height) {
  return IsMemImgValid(&graphic) && graphic.store->pixelType == MemImgGrey8 &&
         static_cast<int64_t>(sx) + width <= graphic.width && static_cast<int64_t>(sy) + height <= graphic.height;
}

// The fields of a draw from one source store that do not depend on where
// it lands. False when the draw refuses the source or the draw state draws
// nothing.
bool PrepareShared(PlainDrawSetup* p, const MemImgStore* ds, const MemImgStore* ss, int transparent,
                   const DrawMode& drawMode) {
  if (ss->pixelType != ds->pixelType || ds->paletteFlag || ds->alphaFlag) return false;
  if (ss->pixelType != MemImgXrgb8888 && ss->pixelType != MemImgRgb565) return false;
  if (ss->paletteFlag && !ss->palette) return false;
  *p = kEmptySetup;
  p->destinationPitch = ds->pitch;
  p->sourcePitch = ss->pitch;
  p->destinationBytes = MemImgBytesPerPixel(ds);
  // Entries come from the store's own palette in every draw: all 256 are
  // there, and the draw writes nothing shared.
  p->palette = ss->paletteFlag ? ss->palette : nullptr;
  SetSourceBlendFields(*p, ss, drawMode, ss->alphaFlag != 0, transparent);
  p->mmx = IsMmxUsable() == 1;
  return true;
}

// Where a source drawn at (x, y) lands inside the draw region; false when
// nowhere. sourceBytes of the source per pixel.
bool PlacePiece(PlainDrawPiece* piece, const PlainDrawSetup& p, const MemImg* destination, const MemImg* source,
                int x, int y, int sourceBytes, int* sx, int* sy) {
  const IntRect area = ClippedRect(
      IntRect{x, y, ClampToInt(int64_t{x} + source->width), ClampToInt(int64_t{y} + source->height)},
      gDrawState.drawRegion);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return false;
  *sx = area.left - x;
  *sy = area.top - y;
  piece->destination = destination->pixels + static_cast<intptr_t>(area.top) * p.destinationPitch +
                       static_cast<intptr_t>(area.left) * p.destinationBytes;
  piece->source = source->pixels + static_cast<intptr_t>(*sy) * p.sourcePitch + static_cast<intptr_t>(*sx) * sourceBytes;
  piece->width = width;
  piece->height = height;
  return true;
}

void UsePiece(PlainDrawSetup* p, const PlainDrawPiece& piece) {
  p->destination = piece.destination;
  p->source = piece.source;
  p->width = piece.width;
  p->height = piece.height;
}

}  // namespace

void SoftDrawImage(MemImg* destination, const MemImg* source, int x, int y, int transparent,
                   const MemImg* blendGraphic) {
  const MemImgStore* ds = destination->store;
  const MemImgStore* ss = source->store;
  if (ss->pixelType != ds->pixelType || ds->paletteFlag || ds->alphaFlag) return;
  if (ss->pixelType != MemImgXrgb8888 && ss->pixelType != MemImgRgb565) return;
  if (ss->paletteFlag && !ss->palette) return;

  PlainDrawSetup p = kEmptySetup;
  PlainDrawPiece piece{};
  int sx = 0;
  int sy = 0;
  const int sourceBytes = MemImgBytesPerPixel(ss);
  // The setup's pitches and sizes come first: the placing reads them.
  p.destinationPitch = ds->pitch;
  p.destinationBytes = MemImgBytesPerPixel(ds);
  p.sourcePitch = ss->pitch;
  if (!PlacePiece(&piece, p, destination, source, x, y, sourceBytes, &sx, &sy)) return;
  // The callers refuse a blend graphic smaller than what they draw; so does
  // the draw, rather than read past it.
  if (blendGraphic && !CoversDrawnPart(*blendGraphic, sx, sy, piece.width, piece.height)) return;

  DrawMode drawMode;
  if (!CurrentDrawMode(&drawMode) || !PrepareShared(&p, ds, ss, transparent, drawMode)) return;
  UsePiece(&p, piece);
  if (blendGraphic) {
    p.graphic = blendGraphic->pixels + static_cast<intptr_t>(sy) * blendGraphic->store->pitch + sx;
    p.graphicPitch = blendGraphic->store->pitch;
  }
  p.overlap = MayShareBytes(ds, ss) && ReadsBackWrites(p, sourceBytes, p.destinationBytes);

  CurrentSoftDrawEntryPoints().plainDraw(p);
}

void SoftDrawImages(MemImg* destination, const SoftDrawPiece* pieces, int count, int transparent) {
  DrawMode drawMode;
  if (!CurrentDrawMode(&drawMode)) return;
  const MemImgStore* ds = destination->store;
  const auto draw = CurrentSoftDrawEntryPoints().plainDrawPieces;
  constexpr int kRun = 64;
  PlainDrawPiece run[kRun];
  int queued = 0;
  PlainDrawSetup shared = kEmptySetup;
  const MemImgStore* current = nullptr;
  bool usable = false;
  for (int i = 0; i < count; ++i) {
    const MemImg* source = pieces[i].source;
    const MemImgStore* ss = source->store;
    if (ss != current) {
      if (queued > 0) draw(shared, run, queued);
      queued = 0;
      current = ss;
      usable = PrepareShared(&shared, ds, ss, transparent, drawMode);
    }
    if (!usable) continue;
    PlainDrawPiece& piece = run[queued];
    int sx = 0;
    int sy = 0;
    const int sourceBytes = MemImgBytesPerPixel(ss);
    if (!PlacePiece(&piece, shared, destination, source, pieces[i].x, pieces[i].y, sourceBytes, &sx, &sy)) continue;
    piece.overlap = false;
    if (MayShareBytes(ds, ss)) {
      PlainDrawSetup p = shared;
      UsePiece(&p, piece);
      piece.overlap = ReadsBackWrites(p, sourceBytes, shared.destinationBytes);
    }
    if (++queued == kRun) {
      draw(shared, run, queued);
      queued = 0;
    }
  }
  if (queued > 0) draw(shared, run, queued);
}

void SoftDrawMasks(MemImg* destination, const SoftMaskPiece* pieces, int count, int pitch, const uint32_t* palette) {
  const MemImgStore* ds = destination->store;
  if (ds->pixelType != MemImgXrgb8888 || ds->paletteFlag || ds->alphaFlag) return;
  DrawMode drawMode;
  if (!CurrentDrawMode(&drawMode)) return;
  PlainDrawSetup shared = kEmptySetup;
  shared.destinationPitch = ds->pitch;
  shared.sourcePitch = pitch;
  shared.destinationBytes = 4;
  shared.palette = reinterpret_cast<const uint8_t*>(palette);
  SetSourceBlendFields(shared, 0, true, drawMode, true, 1);
  shared.mmx = IsMmxUsable() == 1;
  constexpr int kRun = 64;
  PlainDrawPiece run[kRun];
  int queued = 0;
  const SoftDrawEntryPoints& entries = CurrentSoftDrawEntryPoints();
  const auto draw = CopiesMaskByAlpha(shared) ? entries.plainMaskPieces : entries.plainDrawPieces;
  for (int i = 0; i < count; ++i) {
    const SoftMaskPiece& m = pieces[i];
    const MemImg mask{kMemImgValid, m.width, m.height, const_cast<uint8_t*>(m.mask), nullptr};
    int sx = 0;
    int sy = 0;
    PlainDrawPiece& piece = run[queued];
    if (!PlacePiece(&piece, shared, destination, &mask, m.x, m.y, 1, &sx, &sy)) continue;
    piece.overlap = false;
    if (++queued == kRun) {
      draw(shared, run, queued);
      queued = 0;
    }
  }
  if (queued > 0) draw(shared, run, queued);
}

bool SoftDrawImageCopiesArea(MemImg* destination, const MemImg* source, int x, int y, int transparent,
                             const MemImg* blendGraphic, IntRect* area) {
  const MemImgStore* ds = destination->store;
  const MemImgStore* ss = source->store;
  // A blend graphic weighs every pixel: never a whole copy.
  if (blendGraphic || ss == ds) return false;
  DrawMode drawMode;
  PlainDrawSetup p;
  if (!CurrentDrawMode(&drawMode) || !PrepareShared(&p, ds, ss, transparent, drawMode)) return false;
  PlainDrawPiece piece{};
  int sx = 0;
  int sy = 0;
  const int sourceBytes = MemImgBytesPerPixel(ss);
  if (!PlacePiece(&piece, p, destination, source, x, y, sourceBytes, &sx, &sy)) return false;
  UsePiece(&p, piece);
  p.overlap = ReadsBackWrites(p, sourceBytes, p.destinationBytes);
  *area = IntRect{x + sx, y + sy, x + sx + piece.width, y + sy + piece.height};
  return MovesRowsAsBlocks(p);
}
