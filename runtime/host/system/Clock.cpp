/*
 * The real clock source reads CLOCK_MONOTONIC, and every public call goes through an atomic
 * pointer to the current source, which a test may swap for its own. The millisecond tick, the
 * counter and the nanosecond clock all come from the same monotonic reading, and the sleeps until
 * a time wake on absolute deadlines of that clock.
 */
#include "runtime/host/system/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>

namespace {

uint64_t MonotonicNanoseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

// The tick wraps at 2^32 milliseconds, about 49.7 days.
uint32_t RealTickMs() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000ull); }
uint64_t RealCounter() { return MonotonicNanoseconds(); }
uint64_t RealCounterFrequency() { return 1000000000ull; }
void RealSleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void RealSleepUntilNs(uint64_t ns) {
  const timespec at = {static_cast<time_t>(ns / 1000000000ull), static_cast<long>(ns % 1000000000ull)};
  // Because the deadline is absolute, retrying after a signal neither adds time nor lets it drift;
  // clock_nanosleep returns the error number directly.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void RealSleepUntilTickMs(uint32_t tickMs) {
  const uint64_t nowMs = MonotonicNanoseconds() / 1000000ull;
  // The signed difference spans the tick's wrap: aiming at tick 5 when now reads 2^32-3 gives 8.
  const int32_t ahead = static_cast<int32_t>(tickMs - static_cast<uint32_t>(nowMs));
  // The target is built from the 64-bit milliseconds, so the sleep ends on the tick asked for.
  if (ahead > 0) RealSleepUntilNs((nowMs + static_cast<uint64_t>(ahead)) * 1000000ull);
}

const HostClockSource kRealClock = {RealTickMs,           RealCounter,          RealCounterFrequency, RealSleepMs,
                                    RealSleepUntilTickMs, MonotonicNanoseconds, RealSleepUntilNs};
// Only the pointer is atomic, so relaxed loads are enough; the source it points to must outlive
// its use.
std::atomic<const HostClockSource*> gClock{&kRealClock};

}  // namespace

uint32_t HostTickMs() { return gClock.load(std::memory_order_relaxed)->tickMs(); }
uint64_t HostCounter() { return gClock.load(std::memory_order_relaxed)->counter(); }
uint64_t HostCounterFrequency() { return gClock.load(std::memory_order_relaxed)->counterFrequency(); }
void HostSleepMs(uint32_t ms) { gClock.load(std::memory_order_relaxed)->sleepMs(ms); }
void HostSleepUntilTickMs(uint32_t tickMs) { gClock.load(std::memory_order_relaxed)->sleepUntilTickMs(tickMs); }

uint64_t HostMonotonicNs() { return gClock.load(std::memory_order_relaxed)->monotonicNs(); }
void HostSleepUntilNs(uint64_t ns) { gClock.load(std::memory_order_relaxed)->sleepUntilNs(ns); }

uint32_t HostTickPeriodMs() { return 1; }

void HostSetClockSource(const HostClockSource* source) {
  // Null puts kRealClock back.
  gClock.store(source ? source : &kRealClock, std::memory_order_relaxed);
}
