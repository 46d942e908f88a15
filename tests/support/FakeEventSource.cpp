/*
 * Feeds queued host messages to the pump. Push appends under gMutex, and FakePoll, installed
 * through HostSetEventSource, removes the front message on each call and returns false once none
 * remain. Construction clears the queue and focus before installing; destruction uninstalls before
 * clearing.
 */
#include "tests/support/FakeEventSource.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

std::mutex gMutex;
std::deque<HostMessage> gPending;
std::atomic<bool> gInputFocus{false};

bool FakePoll(std::vector<HostMessage>& out) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gPending.empty()) return false;
  // Gives one message per poll, and out is appended to, not replaced.
  out.push_back(gPending.front());
  gPending.pop_front();
  return true;
}

bool FakeHasInputFocus() { return gInputFocus.load(); }

const HostEventSource kFakeSource = {FakePoll, FakeHasInputFocus};

}  // namespace

FakeEventSource::FakeEventSource() {
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gPending.clear();
  }
  gInputFocus.store(false);
  HostSetEventSource(&kFakeSource);
}

FakeEventSource::~FakeEventSource() {
  // Uninstalled first, so the pump stops being pointed here before the queue is emptied.
  HostSetEventSource(nullptr);
  std::lock_guard<std::mutex> lock(gMutex);
  gPending.clear();
}

void FakeEventSource::Push(HostMessageId id, int32_t p1, int32_t p2, int32_t p3) {
  HostMessage message;
  message.id = id;
  message.p1 = p1;
  message.p2 = p2;
  message.p3 = p3;
  Push(message);
}

void FakeEventSource::Push(const HostMessage& message) {
  std::lock_guard<std::mutex> lock(gMutex);
  gPending.push_back(message);
}

int FakeEventSource::Pending() const {
  std::lock_guard<std::mutex> lock(gMutex);
  return static_cast<int>(gPending.size());
}

void FakeEventSource::SetInputFocus(bool focus) { gInputFocus.store(focus); }
