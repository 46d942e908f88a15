#include "runtime/platform/files/FolderReturn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/host/files/HostDirectory.h"
#include "runtime/host/system/ProcessExit.h"

void ReturnToFolderOrEnd(const std::string& hostFolder) {
  if (HostEnterFolder(hostFolder)) return;
  const int error = errno;
  std::fprintf(stderr,
               "movan-player: cannot go back to the folder '%s' (%s); ending, so that no file is read or written "
               "in another folder\n",
               hostFolder.c_str(), std::strerror(error));
  HostExitProcess(1);
}
