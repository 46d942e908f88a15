/*
 * Installs a fake time source for the host clock layer. All state sits in process-wide atomics
 * that the Fake functions read and advance, and the constructor resets every one before installing
 * the table, so the latest FakeClock governs. Sleeps move the time forward and then call the
 * OnSleep hook; the Advance and Set methods move it without calling the hook.
 */
#include "tests/support/FakeClock.h"

#include <atomic>
#include <utility>

#include "runtime/host/system/Clock.h"

namespace {

std::atomic<uint64_t> gNowUs{0};
std::atomic<uint64_t> gFrequency{1000000};
std::atomic<uint64_t> gStepPerTickReadUs{0};
std::atomic<uint64_t> gOversleepUs{0};
std::function<void(uint32_t)> gOnSleep;

// fetch_add returns the time before the step, so each read sees the old tick and moves the next
// one on.
uint32_t FakeTickMs() { return static_cast<uint32_t>(gNowUs.fetch_add(gStepPerTickReadUs.load()) / 1000); }
uint64_t FakeCounter() {
  const uint64_t f = gFrequency.load();
  // The 128-bit product keeps time times frequency from overflowing: 1,000,000 us at 10 MHz gives
  // 10,000,000.
  return static_cast<uint64_t>(static_cast<unsigned __int128>(gNowUs.load()) * f / 1000000);
}
uint64_t FakeFrequency() { return gFrequency.load(); }
void FakeSleepMs(uint32_t ms) {
  gNowUs += static_cast<uint64_t>(ms) * 1000 + gOversleepUs.load();
  if (gOnSleep) gOnSleep(static_cast<uint32_t>(gNowUs.load() / 1000));
}

uint64_t FakeMonotonicNs() { return gNowUs.load() * 1000; }

// The fake clock counts whole microseconds: a deadline inside one wakes at
// its end, then as late as every sleep.
void FakeSleepUntilNs(uint64_t ns) {
  // Rounds up to whole microseconds, so 1,500 ns waits until 2 us. A deadline already reached
  // returns without oversleep or the hook.
  const uint64_t untilUs = (ns + 999) / 1000;
  if (untilUs <= gNowUs.load()) return;
  gNowUs = untilUs + gOversleepUs.load();
  if (gOnSleep) gOnSleep(static_cast<uint32_t>(gNowUs.load() / 1000));
}

void FakeSleepUntilTickMs(uint32_t tickMs) {
  const uint64_t nowMs = gNowUs.load() / 1000;
  // The signed difference of 32-bit ticks keeps a target just past the wrap ahead of now, and a
  // target already past is not slept for.
  const int32_t ahead = static_cast<int32_t>(tickMs - static_cast<uint32_t>(nowMs));
  if (ahead > 0) FakeSleepUntilNs((nowMs + static_cast<uint64_t>(ahead)) * 1000000);
}

const HostClockSource kFakeClock = {FakeTickMs,           FakeCounter,     FakeFrequency,   FakeSleepMs,
                                    FakeSleepUntilTickMs, FakeMonotonicNs, FakeSleepUntilNs};

}  // namespace

FakeClock::FakeClock(uint32_t startMs) {
  gNowUs = static_cast<uint64_t>(startMs) * 1000;
  gFrequency = 1000000;
  gStepPerTickReadUs = 0;
  gOversleepUs = 0;
  gOnSleep = nullptr;
  HostSetClockSource(&kFakeClock);
}

FakeClock::~FakeClock() {
  HostSetClockSource(nullptr);
  gOnSleep = nullptr;
}

void FakeClock::AdvanceMs(uint32_t ms) { gNowUs += static_cast<uint64_t>(ms) * 1000; }
void FakeClock::AdvanceUs(uint32_t microseconds) { gNowUs += microseconds; }
void FakeClock::SetMs(uint32_t ms) { gNowUs = static_cast<uint64_t>(ms) * 1000; }
void FakeClock::SetCounterFrequency(uint64_t frequency) { gFrequency = frequency; }
void FakeClock::AdvanceOnEveryTickRead(uint32_t microseconds) { gStepPerTickReadUs = microseconds; }
void FakeClock::OversleepBy(uint32_t microseconds) { gOversleepUs = microseconds; }
uint64_t FakeClock::NowUs() const { return gNowUs.load(); }
void FakeClock::OnSleep(std::function<void(uint32_t nowMs)> hook) { gOnSleep = std::move(hook); }
