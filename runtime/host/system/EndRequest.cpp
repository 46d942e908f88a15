#include "runtime/host/system/EndRequest.h"

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace {

// Written from signal handlers: lock-free atomics only.
std::atomic<bool> gRequested{false};
std::atomic<bool> gDelivered{false};
std::atomic<bool> gEndAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The line of the error end, fixed while gEndAtOnce is set.
std::string gErrorLine;

void OnEndSignal(int) {
  gRequested.store(true);
  if (!gEndAtOnce.load()) return;
  if (gErrorLine.empty()) _exit(0);
  // write() is safe here; a short write loses only the rest of the line.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gErrorLine.data(), gErrorLine.size());
  _exit(1);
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

void HostEndAtOnceOnSignal(const char* errorLine) {
  gErrorLine = errorLine ? errorLine : "";
  gEndAtOnce.store(true);
}

void HostStopEndingAtOnce() {
  gEndAtOnce.store(false);
  gErrorLine.clear();
}

void HostForgetEndRequest() {
  gRequested.store(false);
  gDelivered.store(false);
}
