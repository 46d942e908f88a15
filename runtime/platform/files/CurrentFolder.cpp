// The current folder and plain files on disk, straight on the host: for
// the outside libraries, which are looked for beside the program and never
// inside the game's archives.

#include "runtime/Movan.h"
#include "runtime/host/files/HostDirectory.h"
#include "runtime/host/files/HostFile.h"

int GetCurrentFolder(char* buffer, size_t size) {
  return buffer && HostGetCurrentDirectory(buffer, size) ? 0 : -1;
}

int SetCurrentFolder(const char* path) { return HostSetCurrentDirectory(path) ? 0 : -1; }

int IsPlainFileReadable(const char* path) {
  if (!path) return 0;
  const HostFile file = HostOpenFileRead(path);
  if (file == kNoHostFile) return 0;
  HostCloseFile(file);
  return 1;
}
