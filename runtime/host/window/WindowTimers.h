#pragma once
// Timers of the window: once a timer's period has passed, the message queue
// gives a Timer message for it (p1: its id) when nothing else is waiting,
// and the pump that dispatches it runs the timer's procedure on the thread
// that reads the queue. A timer stays due until its message is given, never
// twice at once; its period then starts again. The periods follow the
// layer's clock.

#include <cstdint>

#include "runtime/host/window/WindowMessages.h"

using HostTimerProc = void (*)(int32_t id);

// Starts the timer, or starts its period again with the new values.
void HostSetTimer(int32_t id, uint32_t periodMs, HostTimerProc proc);
// A timer that is not running is left alone.
void HostKillTimer(int32_t id);
// The procedure of a running timer, null when none runs under the id.
HostTimerProc HostTimerProcOf(int32_t id);
// Stops every timer: the window they belong to is gone.
void HostKillAllTimers();

// For the queue: the message of a timer that is due, its period started
// again. False when none is due.
bool HostTakeDueTimer(HostMessage* message);
