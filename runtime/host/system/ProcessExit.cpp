#include "runtime/host/system/ProcessExit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<HostExitHook> gHook{nullptr};
}  // namespace

// As the platform's process exit: what was printed is written out, and none
// of the program's static objects is destroyed. The layer has ended by now,
// and an object of the game that let go of its graphics at this point would
// reach into tables that are gone.
void HostExitProcess(int code) {
  if (HostExitHook hook = gHook.load()) hook(code);
  std::fflush(nullptr);
  std::_Exit(code);
}

void HostSetExitHook(HostExitHook hook) { gHook.store(hook); }
