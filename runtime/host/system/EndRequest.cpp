#include "runtime/host/system/EndRequest.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

// Written from signal handlers: lock-free atomics only.
std::atomic<bool> gRequested{false};
std::atomic<bool> gDelivered{false};
std::atomic<bool> gEndAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnEndSignal(int) {
  gRequested.store(true);
  if (gEndAtOnce.load()) _exit(0);
}

void Catch(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // System calls go on after it.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void HostCatchEndSignals() {
  // SDL would otherwise turn SIGINT and SIGTERM into its quit event only
  // while its video runs, and a box's own video start drops that event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) Catch(signal);
}

bool HostEndRequested() { return gRequested.load(); }

void HostNoteEndRequest() { gRequested.store(true); }

bool HostTakeEndRequestForWindow() { return gRequested.load() && !gDelivered.exchange(true); }

void HostEndAtOnceOnSignal(bool on) { gEndAtOnce.store(on); }

void HostForgetEndRequest() {
  gRequested.store(false);
  gDelivered.store(false);
}
