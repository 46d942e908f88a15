#pragma once
// Shared objects opened at run time, as the outside libraries of the game's
// platform are: a handle, the addresses of its entry points by name, and its
// release.

#include <cstdint>

// Opens the shared object at the host path; a bare file name is looked for
// in the current folder only (never in the system's library folders). 0
// when it cannot be opened.
uintptr_t HostLoadLibrary(const char* hostPath);
// The entry point's address, or null when the object has none of that name.
void* HostFindLibraryEntry(uintptr_t library, const char* name);
// False for 0 or a failed release.
bool HostFreeLibrary(uintptr_t library);
