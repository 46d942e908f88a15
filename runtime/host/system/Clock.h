#pragma once
// Time for the whole layer: the millisecond tick (what the layer calls the
// multimedia timer), a high-resolution counter with its frequency, and sleep.
// Tests replace the source with a clock of their own.

#include <cstdint>

struct HostClockSource {
  uint32_t (*tickMs)();           // milliseconds, wrapping at 2^32
  uint64_t (*counter)();          // high-resolution counter
  uint64_t (*counterFrequency)(); // counts per second; 0 = no counter
  void (*sleepMs)(uint32_t ms);
  // Sleeps until the millisecond tick reads tickMs (a tick already reached
  // returns at once).
  void (*sleepUntilTickMs)(uint32_t tickMs);
  // The monotonic clock in nanoseconds from a fixed origin, and a sleep
  // until it reads at least ns (a time already passed returns at once).
  uint64_t (*monotonicNs)();
  void (*sleepUntilNs)(uint64_t ns);
};

uint32_t HostTickMs();
uint64_t HostCounter();
uint64_t HostCounterFrequency();
void HostSleepMs(uint32_t ms);
// Wakes at the very millisecond asked for: unlike a sleep of the time left,
// no sleep's lateness carries over into the next.
void HostSleepUntilTickMs(uint32_t tickMs);
// The same clock to the nanosecond, for waits that must land on a deadline
// finer than the tick (the display's vertical blank).
uint64_t HostMonotonicNs();
void HostSleepUntilNs(uint64_t ns);
// The finest step of the millisecond tick (what the layer asks the
// multimedia timer for as its minimum period).
uint32_t HostTickPeriodMs();

// Test seam: null puts the real clock back.
void HostSetClockSource(const HostClockSource* source);
