// One frame of a picture: its queue of delayed operations, its text reveal,
// its fade-out or its effects and transition.

#include <algorithm>

#include "engine/presentation/PresentationSettings.h"
#include "engine/presentation/pictures/Picture.h"
#include "engine/presentation/pictures/PictureQueue.h"

namespace {

// A missing position reads as 0, so a short list, such as an erase with four entries, can still be
// read with a show's indices.
int32_t Arg(const QueuedPictureOperation& op, size_t i) {
  return i < op.arguments.size() ? op.arguments[i] : 0;
}

}  // namespace

// Layout: [0] holds the delay and [1] the kind, then the fields in the order ShowArgumentsOf reads
// them. A text show has no divX and divY, so its list is two entries shorter and every later field
// sits two positions earlier.
QueuedPictureOperation QueuedShow(const std::string& text, const PictureShowArguments& a, int32_t kind) {
  const int32_t relative = a.relative ? 1 : 0;
  if (kind == QueuedPictureOperation::kShowText) {
    return {text, {a.delay, kind, a.x, a.y, a.pattern, a.opacity, a.blend, a.frames, a.zoomX, a.zoomY, a.angle,
                   a.anchor, a.color, relative}};
  }
  return {text, {a.delay, kind, a.divX, a.divY, a.x, a.y, a.pattern, a.opacity, a.blend, a.frames, a.zoomX, a.zoomY,
                 a.angle, a.anchor, a.color, relative}};
}

// [0] holds the delay and [1] kMove, then [2] x through [12] relative, the positions
// MoveArgumentsOf reads. A move carries no anchor.
QueuedPictureOperation QueuedMove(const PictureMoveArguments& a) {
  return {"", {a.delay, QueuedPictureOperation::kMove, a.x, a.y, a.pattern, a.opacity, a.blend, a.frames, a.zoomX,
               a.zoomY, a.angle, a.color, a.relative ? 1 : 0}};
}

// [2] holds frames and [3] color, which Run passes to Erase with a zero delay.
QueuedPictureOperation QueuedErase(int32_t frames, int32_t delay, int32_t color) {
  return {"", {delay, QueuedPictureOperation::kErase, frames, color}};
}

PictureShowArguments ShowArgumentsOf(const QueuedPictureOperation& op) {
  PictureShowArguments a;
  size_t i = 2;
  // The kind at [1] decides whether divX and divY come before x.
  if (Arg(op, 1) != QueuedPictureOperation::kShowText) {
    a.divX = Arg(op, i++);
    a.divY = Arg(op, i++);
  }
  a.x = Arg(op, i++);
  a.y = Arg(op, i++);
  a.pattern = Arg(op, i++);
  a.opacity = Arg(op, i++);
  a.blend = Arg(op, i++);
  a.frames = Arg(op, i++);
  a.zoomX = Arg(op, i++);
  a.zoomY = Arg(op, i++);
  a.angle = Arg(op, i++);
  a.anchor = Arg(op, i++);
  a.color = Arg(op, i++);
  // Only a stored 1 reads back as relative.
  a.relative = Arg(op, i) == 1;
  // The queue has already spent the delay held in [0], so the rebuilt command carries none.
  a.delay = 0;
  return a;
}

PictureMoveArguments MoveArgumentsOf(const QueuedPictureOperation& op) {
  PictureMoveArguments a;
  a.x = Arg(op, 2);
  a.y = Arg(op, 3);
  a.pattern = Arg(op, 4);
  a.opacity = Arg(op, 5);
  a.blend = Arg(op, 6);
  a.frames = Arg(op, 7);
  a.zoomX = Arg(op, 8);
  a.zoomY = Arg(op, 9);
  a.angle = Arg(op, 10);
  a.color = Arg(op, 11);
  a.relative = Arg(op, 12) == 1;
  a.delay = 0;
  return a;
}

void Picture::Run(const QueuedPictureOperation& op) {
  // An unknown kind is dropped without effect.
  switch (Arg(op, 1)) {
    case QueuedPictureOperation::kShowImage:
    case QueuedPictureOperation::kShowNinePiece: Show(op.text, ShowArgumentsOf(op), Arg(op, 1)); break;
    case QueuedPictureOperation::kShowText: ShowText(op.text, ShowArgumentsOf(op)); break;
    case QueuedPictureOperation::kMove: Move(MoveArgumentsOf(op)); break;
    case QueuedPictureOperation::kErase: Erase(Arg(op, 2), 0, Arg(op, 3)); break;
    default: break;
  }
}

void Picture::Update() {
  const int32_t step = PresentationFrameStep();
  // An entry is either counted down or run in one update, never both: an
  // entry queued with delay d runs in the update d frames after the command
  // (at frame step 1), and delay 1 still waits one frame.
  for (size_t i = 0; i < queue.size();) {
    int32_t& delay = queue[i].arguments[0];
    if (delay > 0) {
      // The max before the subtraction keeps the count from wrapping below INT32_MIN. With a step
      // of 2, a delay of 3 goes 3, 1, -1 and runs on the third update.
      delay = std::max(delay, INT32_MIN + step) - step;
      ++i;
      continue;
    }
    // The entry is moved out before the erase, which would otherwise leave the reference dangling.
    // i stays put because the next entry shifts into it, and size() is read again on each pass.
    const QueuedPictureOperation op = std::move(queue[i]);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    Run(op);
  }
  if (isText) text.AdvanceReveal();
  if (erasing) {
    // This is the same clamped countdown. An overshoot, such as 1 frame left at step 2, lands on
    // -1 and still counts as done.
    framesLeft = std::max(framesLeft, INT32_MIN + step) - step;
    if (framesLeft <= 0) MarkErased();
    // An erasing picture skips its effects and its own delay count.
    return;
  }
  effects.Advance();
  CountDelay();
}
