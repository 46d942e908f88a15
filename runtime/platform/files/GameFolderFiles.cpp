// Files that game content names: confined to the game folder.

#include <cstdint>
#include <string>

#include "runtime/Movan.h"
#include "runtime/host/files/ConfinedPath.h"
#include "runtime/host/files/ReplacingFile.h"
#include "runtime/host/files/HostDirectory.h"

// 1 when ConfineGamePath accepts the path; a null output pointer makes it a check only.
int IsPathInGameFolder(const char* path) { return ConfineGamePath(path, nullptr) ? 1 : 0; }

int WriteGameTextFile(const char* path, const char* text, size_t size) {
  std::string hostPath;
  // A null, empty or refused path gives -2; -1 is kept for a failed host write.
  if (!path || !*path || !ConfineGamePath(path, &hostPath)) return -2;
  std::string lines;
  // The reserve leaves room for one added CR per sixteen bytes; 160 bytes reserve 170, and more
  // newlines only make the string grow.
  lines.reserve(size + size / 16);
  for (size_t i = 0; i < size; ++i) {
    // A CR goes before each LF that lacks one, so "a\nb\r\n" becomes "a\r\nb\r\n" and existing
    // pairs stay single.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines.push_back('\r');
    lines.push_back(text[i]);
  }
  return ReplaceHostFile(hostPath, lines.data(), lines.size()) ? 0 : -1;
}

int ListGameFolder(const char* path, void (*each)(const char* name, void* context), void* context) {
  if (!path || !ConfineGamePath(path, nullptr)) return -1;
  std::string pattern = path;
  // "dir" and "dir\" both give "dir\*", while an empty path gives "*", the current folder.
  if (*path && !EndsWithSeparator(path)) pattern += '\\';
  pattern += '*';
  HostFindData data;
  HostFindState* find = HostFindFirstFile(pattern.c_str(), &data);
  if (!find) return -1;
  int count = 0;
  do {
    const std::string name = data.name;
    // In a do-while, continue jumps to the condition, so the search still advances past "." and
    // "..", which are never counted.
    if (name == "." || name == "..") continue;
    if (each) each(data.name, context);
    ++count;
  } while (HostFindNextFile(find, &data));
  HostFindClose(find);
  // The count of real entries; -1 only when the path is refused or the search cannot start.
  return count;
}

int WriteGameFile(const char* path, const void* data, size_t size) {
  std::string hostPath;
  if (!path || !*path || !ConfineGamePath(path, &hostPath)) return -2;
  return ReplaceHostFile(hostPath, data, size) ? 0 : -1;
}

int CreateGameFolder(const char* path) {
  std::string hostPath;
  if (!path || !*path || !ConfineGamePath(path, &hostPath)) return -2;
  return HostMakeFolder(hostPath) ? 0 : -1;
}

int64_t GetGameFolderFreeSpace() { return HostFreeSpace("."); }

void SetFileWriteLimit(int64_t bytes) { SetReplacingFileWriteLimit(bytes); }
