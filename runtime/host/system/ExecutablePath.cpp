/*
 * Reads the /proc/self/exe link and cuts it at its last '/'; any failure along the way gives an
 * empty string.
 */
#include "runtime/host/system/ExecutablePath.h"

#include <limits.h>
#include <unistd.h>

std::string HostExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // A full buffer may hold a cut path.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return std::string();
  const std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return std::string();
  // A program at the root, as /game, gives "/" rather than an empty folder.
  return slash == 0 ? std::string("/") : program.substr(0, slash);
}
