#pragma once
// The machine's own monotonic clock in milliseconds, for tests whose waits
// on other processes (daemons, sockets) are bounded in real time while the
// layer runs on a fake clock.

#include <time.h>

#include <cstdint>

inline int64_t RealClockMs() {
  timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}
