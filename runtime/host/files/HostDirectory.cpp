/*
 * Host side of the game's folder calls: changing, testing and reporting the current folder
 * translate between game and host paths, and a folder listing is taken whole by HostFindFirstFile.
 * It splits the pattern into folder and name, reads every entry, keeps those whose upper-cased
 * name matches the upper-cased pattern, describes each with statx and sorts them into a fixed
 * order. The heap HostFindState is then walked by index in HostFindNextFile and freed by
 * HostFindClose.
 */
#include "runtime/host/files/HostDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/ShiftJis.h"
#include "runtime/WildcardMatch.h"
#include "runtime/host/files/FileTime.h"
#include "runtime/host/files/GamePath.h"

struct HostFindState {
  std::vector<HostFindData> entries;
  size_t next = 0;
};

namespace {

std::string Upper(std::string text) {
  ShiftJisUpper(text.data(), text.size());
  return text;
}

// Fails when the name and its terminator do not fit data->name or statx fails; such entries are
// left out. With flags 0 statx follows a link, so a link is described by its target and a dangling
// one is skipped. Folders report size 0, and without a birth time the creation time repeats the
// last write time.
bool Describe(int folderFd, const char* hostName, const std::string& name, HostFindData* data) {
  if (name.size() >= sizeof data->name) return false;
  struct statx info;
  if (statx(folderFd, hostName, 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  std::memset(data, 0, sizeof *data);
  std::memcpy(data->name, name.c_str(), name.size() + 1);
  data->isDirectory = S_ISDIR(info.stx_mode) ? 1 : 0;
  data->size = data->isDirectory ? 0 : info.stx_size;
  const timespec written = {static_cast<time_t>(info.stx_mtime.tv_sec), static_cast<long>(info.stx_mtime.tv_nsec)};
  data->lastWriteTime = HostFileTimeFromTimespec(written);
  if (info.stx_mask & STATX_BTIME) {
    const timespec born = {static_cast<time_t>(info.stx_btime.tv_sec), static_cast<long>(info.stx_btime.tv_nsec)};
    data->creationTime = HostFileTimeFromTimespec(born);
  } else {
    data->creationTime = data->lastWriteTime;
  }
  return true;
}

}  // namespace

bool HostSetCurrentDirectory(const char* gamePath) {
  if (!gamePath || !*gamePath) return false;
  return chdir(HostPathFromGamePath(gamePath).c_str()) == 0;
}

bool HostFolderExists(const char* gamePath) {
  struct stat info;
  return gamePath && stat(HostPathFromGamePath(gamePath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HostGetCurrentDirectory(char* buffer, size_t size) {
  const std::string cwd = HostCurrentFolder();
  if (size == 0 || cwd.empty()) return false;
  const std::string path = GamePathFromHostPath(cwd);
  // The CP932 text can differ in length from the host's UTF-8 path; a 10-byte result needs size 11
  // or more for the terminator.
  if (path.size() >= size) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

std::string HostCurrentFolder() {
  // Any length the host allows.
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return std::string();
  std::string folder(cwd);
  std::free(cwd);
  return folder;
}

// Device and inode as "dev:ino", the same for any path that reaches the folder; empty when "."
// cannot be read.
std::string HostCurrentFolderIdentity() {
  struct stat info;
  if (stat(".", &info) != 0) return std::string();
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

HostFindState* HostFindFirstFile(const char* pattern, HostFindData* data) {
  const PathSplit split = SplitAtLastSeparator(pattern);
  const std::string folder(pattern, split.folderLength);
  // A pattern with no folder part lists the current folder.
  const std::string hostFolder = folder.empty() ? "." : HostPathFromGamePath(folder.c_str());
  const std::string upperPattern = Upper(split.name);

  DIR* dir = opendir(hostFolder.c_str());
  if (!dir) return nullptr;
  // A fixed order: "." and ".." first, then by upper-case name; each entry's
  // keys are made once.
  struct Found {
    int rank;
    std::string upper;
    HostFindData data;
  };
  std::vector<Found> found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = GamePathFromHostPath(entry->d_name);
    std::string upper = Upper(name);
    // Nonzero from MatchWildcard means no match, and the entry is skipped before any statx.
    if (MatchWildcard(upperPattern.c_str(), upper.c_str()) != 0) continue;
    HostFindData described;
    if (!Describe(dirfd(dir), entry->d_name, name, &described)) continue;
    const int rank = name == "." ? 0 : name == ".." ? 1 : 2;
    found.push_back({rank, std::move(upper), described});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    // Equal upper-case names fall back to the exact bytes, so "A.TXT" (0x41) sorts before "a.txt"
    // (0x61).
    return a.upper != b.upper ? a.upper < b.upper : std::strcmp(a.data.name, b.data.name) < 0;
  });

  HostFindState* find = new HostFindState;
  find->entries.reserve(found.size());
  for (const Found& f : found) find->entries.push_back(f.data);
  // The first entry is handed out at once; an empty listing frees the state and returns null, as
  // when the folder cannot be opened.
  if (!HostFindNextFile(find, data)) {
    delete find;
    return nullptr;
  }
  return find;
}

bool HostFindNextFile(HostFindState* find, HostFindData* data) {
  if (!find || find->next >= find->entries.size()) return false;
  // A null data skips the entry without copying it.
  if (data) *data = find->entries[find->next];
  ++find->next;
  return true;
}

void HostFindClose(HostFindState* find) { delete find; }
