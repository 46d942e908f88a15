/*
 * Reads the resident page count, the second field of /proc/self/statm, and multiplies it by the
 * page size; -1 when unreadable.
 */
#include "tests/support/ResidentMemory.h"

#include <unistd.h>

#include <cstdio>

int64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return read ? int64_t{resident} * sysconf(_SC_PAGESIZE) : -1;
}
