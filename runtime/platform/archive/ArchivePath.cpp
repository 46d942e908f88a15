#include "runtime/platform/archive/ArchivePath.h"

#include <cstring>
#include <string>

#include "runtime/ShiftJis.h"
#include "runtime/host/files/GamePath.h"
#include "runtime/host/files/HostDirectory.h"
#include "runtime/platform/archive/ArchiveReader.h"

namespace {

// Appends the elements of path to result (length *used), dropping empty and
// "." elements and going up for "..", never into result[0, anchor). False
// when the result does not fit, or a ".." would leave an anchor.
bool AppendElements(const char* path, char* result, size_t size, size_t* used, size_t anchor) {
  const char* p = path;
  while (*p) {
    const char* start = p;
    p = PathElementEnd(p);
    const size_t length = static_cast<size_t>(p - start);
    if (*p) ++p;
    if (length == 0 || (length == 1 && start[0] == '.')) continue;
    if (length == 2 && start[0] == '.' && start[1] == '.') {
      if (anchor > 0 && *used == anchor) return false;
      *used = DropLastPathElement(result, *used, anchor);
      continue;
    }
    if (*used + 1 + length + 1 > size) return false;
    result[(*used)++] = '\\';
    std::memcpy(result + *used, start, length);
    *used += length;
  }
  return true;
}

}  // namespace

bool NormalizeArchivePath(const char* path, char* result, size_t size, size_t* anchorLength) {
  size_t used = 0;
  size_t anchor = 0;
  const char* rest = path;
  if (IsPathSeparator(path[0])) {
    while (IsPathSeparator(*rest)) ++rest;
  } else if (HasDriveLetter(path)) {
    rest = path + 2;
  } else {
    const std::string current = HostCurrentFolder();
    // A folder whose path cannot be had, or is too long for the result, is
    // stood for by its anchor as well.
    if (current.empty() || !GamePathCanName(current) ||
        !AppendElements(GamePathFromHostPath(current).c_str(), result, size, &used, 0)) {
      used = 0;
      const std::string identity = HostCurrentFolderIdentity();
      if (identity.empty() || identity.size() + 1 >= size) return false;
      result[0] = '?';
      std::memcpy(result + 1, identity.data(), identity.size());
      used = anchor = identity.size() + 1;
    }
  }
  if (anchorLength) *anchorLength = anchor;
  if (!AppendElements(rest, result, size, &used, anchor)) return false;
  if (used == 0) {
    if (size < 2) return false;
    result[used++] = '\\';
  }
  result[used] = '\0';
  return true;
}
