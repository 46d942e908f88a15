#include "runtime/host/system/EndRequest.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Read by signal handlers: lock-free atomics and storage that never moves.
std::atomic<bool> gRequested{false};
std::atomic<bool> gDelivered{false};
std::atomic<bool> gEndAtOnce{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The error end's line, published by gLineLength once its bytes are in
// place and read only while gEndAtOnce is set.
constexpr size_t kLineMax = 4096;
char gLine[kLineMax];
std::atomic<size_t> gLineLength{0};
// Handlers that may be reading the line: it is not rewritten under them.
std::atomic<int> gLineReaders{0};
// Taken by the one handler that ends the process, so that signals on other
// threads do not write the line again.
std::atomic<bool> gEnding{false};
static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
// The player, as SDL's box forks it; in the box's own process, set there.
std::atomic<pid_t> gPlayer{0};
std::atomic<pid_t> gBoxChildOf{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void OnEndSignal(int signal) {
  if (const pid_t player = gBoxChildOf.load()) {
    // SDL's box in a process of its own: the player ends, and this process
    // with it. Ctrl+C reaches both, and only the player speaks.
    if (getppid() == player) kill(player, signal);
    return;
  }
  gRequested.store(true);
  gLineReaders.fetch_add(1);
  if (!gEndAtOnce.load()) {
    gLineReaders.fetch_sub(1);
    return;
  }
  if (gEnding.exchange(true)) {
    // Another thread's handler is writing the line and ends the process.
    for (;;) pause();
  }
  const size_t length = gLineLength.load();
  if (length == 0) _exit(0);
  // write() is safe here; a short write loses only the rest of the line.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gLine, length);
  _exit(1);
}

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t EndSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kEndSignals) sigaddset(&signals, signal);
  return signals;
}

// The forking thread's mask from before the fork, in the parent and in the
// child alike.
thread_local sigset_t tMaskBeforeFork;

// Until the child below knows it is the box's process, an end signal there
// would be taken for the player's and write the line a second time: the end
// signals wait across the fork, in both processes.
void BeforeFork() {
  const sigset_t signals = EndSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &tMaskBeforeFork);
}

void AfterForkInParent() { pthread_sigmask(SIG_SETMASK, &tMaskBeforeFork, nullptr); }

// In a process forked while SDL's box is up (SDL shows its X11 box in a
// child): it ends when the player does, and holds nothing that someone
// waits on for the player's end, such as a pipe on its output.
void MakeBoxProcess() {
  if (!gEndAtOnce.load()) return;
  const pid_t player = gPlayer.load();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The player ended before the line above could take effect.
  if (getppid() != player) _exit(0);
  gBoxChildOf.store(player);
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) return;
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  if (null > STDERR_FILENO) close(null);
}

void AfterForkInChild() {
  MakeBoxProcess();
  pthread_sigmask(SIG_SETMASK, &tMaskBeforeFork, nullptr);
}

void Catch(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  // Another end signal waits until the handler is done: on the same thread
  // it would otherwise run in the middle of the line's write.
  action.sa_mask = EndSignals();
  // System calls go on after it.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void HostCatchEndSignals() {
  // SDL would otherwise turn SIGINT and SIGTERM into its quit event only
  // while its video runs, and a box's own video start drops that event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (const int signal : kEndSignals) Catch(signal);
}

bool HostEndRequested() { return gRequested.load(); }

void HostNoteEndRequest() { gRequested.store(true); }

bool HostTakeEndRequestForWindow() { return gRequested.load() && !gDelivered.exchange(true); }

void HostEndAtOnceOnSignal(const char* errorLine) {
  static std::once_flag watchingForks;
  std::call_once(watchingForks, [] { pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild); });
  gEndAtOnce.store(false);
  // A handler that found the last line is writing it and ends the process.
  while (gLineReaders.load() != 0) sched_yield();
  const size_t length = errorLine ? strnlen(errorLine, kLineMax) : 0;
  if (length > 0) std::memcpy(gLine, errorLine, length);
  // A line longer than the storage keeps its line end.
  if (length == kLineMax) gLine[kLineMax - 1] = '\n';
  gLineLength.store(length);
  gPlayer.store(getpid());
  gEndAtOnce.store(true);
}

void HostStopEndingAtOnce() { gEndAtOnce.store(false); }

void HostForgetEndRequest() {
  gRequested.store(false);
  gDelivered.store(false);
}
