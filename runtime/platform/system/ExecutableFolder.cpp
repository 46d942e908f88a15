// The folder of the running program, where the outside libraries lie.

#include <cstring>
#include <string>

#include "runtime/Movan.h"
#include "runtime/host/files/GamePath.h"
#include "runtime/host/files/HeldFolder.h"
#include "runtime/host/files/HostFile.h"
#include "runtime/host/system/ExecutablePath.h"
#include "runtime/host/system/SharedLibrary.h"

namespace {

// Set by tests; empty: the program's own folder.
std::string gTakenFolder;
HeldFolder gTakenHold;

// Held from its first use on, so that a rename, or a path longer than a
// path may be, does not lose it.
const HeldFolder& ProgramFolder() {
  if (!gTakenFolder.empty()) return gTakenHold;
  static const HeldFolder own = HostHoldFolder(HostExecutableFolder());
  return own;
}

}  // namespace

int GetExecutableFolder(char* buffer, size_t size) {
  std::string folder = gTakenFolder;
  if (folder.empty()) {
    const std::string host = HostExecutableFolder();
    if (host.empty()) return -1;
    folder = GamePathFromHostPath(host);
    // '/' is never the second byte of a Shift-JIS character.
    for (char& c : folder) {
      if (c == '/') c = '\\';
    }
  }
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  if (!buffer || folder.size() >= size) return -1;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return 0;
}

void SetExecutableFolder(const char* path) {
  gTakenFolder = path ? path : "";
  gTakenHold = gTakenFolder.empty() ? nullptr : HostHoldFolder(gTakenFolder);
}

// Files are found below the folder through its descriptor.
int IsExecutableFolderFileReadable(const char* name) {
  const std::string folder = HeldFolderPath(ProgramFolder());
  if (!name || !*name || folder.empty()) return 0;
  const HostFile file = HostOpenFileRead(name, folder);
  if (file == kNoHostFile) return 0;
  HostCloseFile(file);
  return 1;
}

uintptr_t LoadExecutableFolderLibrary(const char* name) {
  const std::string folder = HeldFolderPath(ProgramFolder());
  if (!name || !*name || folder.empty()) return 0;
  return HostLoadLibrary(HostPathFromGamePath(name, folder).c_str());
}
