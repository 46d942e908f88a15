#include "runtime/host/system/SharedLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "runtime/host/files/ReadOpen.h"

uintptr_t HostLoadLibrary(const char* hostPath) {
  if (!hostPath || !*hostPath) return 0;
  // dlopen searches the system's folders for a name without a '/'.
  const std::string path = std::strchr(hostPath, '/') ? hostPath : std::string("./") + hostPath;
  // dlopen would wait at a pipe.
  if (!HostIsPlainFile(path.c_str())) return 0;
  return reinterpret_cast<uintptr_t>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* HostFindLibraryEntry(uintptr_t library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(reinterpret_cast<void*>(library), name);
}

bool HostFreeLibrary(uintptr_t library) { return library && dlclose(reinterpret_cast<void*>(library)) == 0; }
