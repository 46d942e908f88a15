// Many graphics drawn unscaled in one call: on a software screen the checks
// that every draw makes of the draw state are made once, and the renderer
// chooses its loops once for each run of pieces from one image. Whatever
// the fast way does not cover goes through the single draw, in order.

#include "runtime/Movan.h"

#include "runtime/graphics/graphic/DrawOperations.h"
#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/graphic/ImageRecord.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/Present.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/platform/window/MessagePump.h"
#include "runtime/softrender/SoftDraw.h"

namespace {

// The software screen the pieces go to, or null where the single draw's
// checks and dispatch are needed for every piece.
MemImg* BatchTarget() {
  const DrawState& s = gDrawState;
  if (s.emptyRegion || s.blendGraphic != -1 || !HasScreenDevice() || IsSoftFrontTarget()) return nullptr;
  return SettledDrawImage();
}

class PieceQueue {
 public:
  explicit PieceQueue(MemImg* target, int transparent) : target_(target), transparent_(transparent) {}
  ~PieceQueue() { Flush(); }
  PieceQueue(const PieceQueue&) = delete;
  PieceQueue& operator=(const PieceQueue&) = delete;

  // The part's pixels as a view of its record, queued at (x, y). False when
  // the part has no memory image to show (the single draw reports -1).
  // The view is borrowed: nothing is deleted while the queue lives.
  bool Add(const Surface2D& part, const ImageRecord& record, int x, int y) {
    const MemImg& image = record.image;
    if (!IsMemImgValid(&image)) return false;
    MemImg& view = views_[count_];
    if (!BorrowMemImgView(&view, image, part.sourceX, part.sourceY, part.width, part.height)) return false;
    pieces_[count_] = SoftDrawPiece{&view, x, y};
    if (++count_ == kCapacity) Flush();
    return true;
  }

  void Flush() {
    if (count_ == 0) return;
    SoftDrawImages(target_, pieces_, count_, transparent_);
    count_ = 0;
  }

 private:
  static constexpr int kCapacity = 64;
  MemImg* target_;
  int transparent_;
  int count_ = 0;
  MemImg views_[kCapacity];
  SoftDrawPiece pieces_[kCapacity];
};

}  // namespace

int DrawGraphicsAt(const GraphicAt* pieces, int count, int transparent) {
  if (!IsAppActive()) WaitWhileInactive();
  int result = 0;
  MemImg* target = BatchTarget();
  int i = 0;
  while (i < count) {
    if (!target) {
      if (DrawGraphicAt(pieces[i].x, pieces[i].y, pieces[i].graphic, transparent) < 0) result = -1;
      ++i;
      target = BatchTarget();
      continue;
    }
    PieceQueue queue(target, transparent);
    for (; i < count; ++i) {
      const GraphicAt& p = pieces[i];
      const GraphicEntry* g = GetGraphicRecord(p.graphic);
      if (!g) {
        result = -1;
        continue;
      }
      if (g->partCount <= 0) continue;
      const Surface2D* part = g->format.texture || g->movie >= 0 ? nullptr : GetSurface2D(g->parts[0]);
      const ImageRecord* record = part ? GetImageRecord(part->imageRecord) : nullptr;
      // Textures, movies and display surfaces take the single draw.
      if (g->format.texture || g->movie >= 0 || (record && record->surface)) {
        queue.Flush();
        if (DrawGraphicAt(p.x, p.y, p.graphic, transparent) < 0) result = -1;
        ++i;
        break;
      }
      if (!record || !queue.Add(*part, *record, p.x, p.y)) result = -1;
    }
    queue.Flush();
    target = BatchTarget();
  }
  return result;
}
