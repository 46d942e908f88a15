/*
 * Counts the entries of /proc/self/task, one per thread. The other two functions poll that count
 * every millisecond until it settles.
 */
#include "tests/support/ThreadCount.h"

#include <dirent.h>

#include <thread>

int ThreadCount() {
  int n = 0;
  DIR* dir = opendir("/proc/self/task");
  while (const dirent* e = readdir(dir)) n += e->d_name[0] != '.';
  closedir(dir);
  return n;
}

int ThreadCountOnceSettledAt(int expected) {
  int n = ThreadCount();
  for (int i = 0; i < 1000 && n != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = ThreadCount();
  }
  return n;
}

int SteadyThreadCount() {
  int n = ThreadCount();
  // Any change resets the run of equal reads; the loop stops after 100 equal reads in a row or
  // 2000 waits.
  for (int unchanged = 0, waited = 0; unchanged < 100 && waited < 2000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int now = ThreadCount();
    unchanged = now == n ? unchanged + 1 : 0;
    n = now;
  }
  return n;
}
