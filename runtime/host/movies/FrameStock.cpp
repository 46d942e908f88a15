/*
 * Holds the waiting frames in a deque with their start times and a running byte total, so the
 * stock's room can be judged by memory as well as by count. Push takes ownership of a frame, Pop
 * hands the front one back, and Clear and DropLate free frames themselves.
 */
#include "runtime/host/movies/FrameStock.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// The memory of the picture's planes.
int64_t FrameBytes(const AVFrame* frame) {
  int64_t bytes = 0;
  for (const AVBufferRef* buffer : frame->buf) {
    if (buffer) bytes += static_cast<int64_t>(buffer->size);
  }
  return bytes;
}

}  // namespace

void FrameStock::Push(AVFrame* frame, HostMovieTime time) {
  // Damaged files can step back in time; the stock stays in order.
  if (!frames_.empty() && time < frames_.back().time) time = frames_.back().time;
  const int64_t bytes = FrameBytes(frame);
  frames_.push_back({frame, time, bytes});
  bytes_ += bytes;
}

AVFrame* FrameStock::Pop(HostMovieTime* time) {
  // The stock must not be empty here; callers check Empty first.
  const Entry front = frames_.front();
  frames_.pop_front();
  bytes_ -= front.bytes;
  *time = front.time;
  return front.frame;
}

void FrameStock::Clear() {
  for (Entry& entry : frames_) av_frame_free(&entry.frame);
  frames_.clear();
  bytes_ = 0;
}

bool FrameStock::DropLate(HostMovieTime t) {
  bool dropped = false;
  // The front stays while the next frame starts after t: with times 0, 40 and 80 and t 50, only 0
  // goes, leaving 40 showing.
  while (frames_.size() >= 2 && frames_[1].time <= t) {
    bytes_ -= frames_.front().bytes;
    av_frame_free(&frames_.front().frame);
    frames_.pop_front();
    dropped = true;
  }
  return dropped;
}
