/*
 * Keeps the window's timers in one list under a mutex. HostSetTimer adds a timer or replaces it by
 * id. The queue polls HostTakeDueTimer, which hands out the first due timer in list order as a
 * Timer message and sets its next due time one period after now.
 */
#include "runtime/host/window/WindowTimers.h"

#include <mutex>
#include <vector>

#include "runtime/host/system/Clock.h"

namespace {

struct Timer {
  int32_t id;
  uint32_t periodMs;
  uint32_t dueMs;
  HostTimerProc proc;
};

std::mutex gMutex;
std::vector<Timer> gTimers;

// The difference is read as signed, so the test holds across the clock's wrap: with dueMs
// 0xFFFFFFF0 and now 0x10 the difference is 0x20, which is not negative, so the timer is due.
bool Due(const Timer& timer, uint32_t now) { return static_cast<int32_t>(now - timer.dueMs) >= 0; }

}  // namespace

void HostSetTimer(int32_t id, uint32_t periodMs, HostTimerProc proc) {
  std::lock_guard<std::mutex> lock(gMutex);
  const Timer timer = {id, periodMs, HostTickMs() + periodMs, proc};
  for (Timer& t : gTimers) {
    if (t.id == id) {
      t = timer;
      return;
    }
  }
  gTimers.push_back(timer);
}

void HostKillTimer(int32_t id) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::erase_if(gTimers, [id](const Timer& t) { return t.id == id; });
}

HostTimerProc HostTimerProcOf(int32_t id) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (const Timer& t : gTimers) {
    if (t.id == id) return t.proc;
  }
  return nullptr;
}

void HostKillAllTimers() {
  std::lock_guard<std::mutex> lock(gMutex);
  gTimers.clear();
}

bool HostTakeDueTimer(HostMessage* message) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gTimers.empty()) return false;
  const uint32_t now = HostTickMs();
  for (Timer& t : gTimers) {
    if (!Due(t, now)) continue;
    // The next due time counts from now, not from the old due time, so missed periods do not pile
    // up into a burst of messages.
    t.dueMs = now + t.periodMs;
    *message = HostMessage();
    message->id = HostMessageId::Timer;
    message->p1 = t.id;
    return true;
  }
  return false;
}
