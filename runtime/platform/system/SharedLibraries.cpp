// Outside libraries loaded at run time by game path.

#include "runtime/Movan.h"
#include "runtime/host/files/GamePath.h"
#include "runtime/host/system/SharedLibrary.h"

uintptr_t LoadSharedLibrary(const char* path) {
  if (!path) return 0;
  return HostLoadLibrary(HostPathFromGamePath(path).c_str());
}

void* FindLibraryEntry(uintptr_t library, const char* name) { return HostFindLibraryEntry(library, name); }

int FreeSharedLibrary(uintptr_t library) { return HostFreeLibrary(library) ? 0 : -1; }
