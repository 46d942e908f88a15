#include "runtime/host/files/ConfinedPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "runtime/ShiftJis.h"
#include "runtime/host/files/GamePath.h"

namespace {

// False for a leading separator, a ':' anywhere or a ".." element.
bool LexicallyInside(const char* path) {
  if (IsPathSeparator(path[0])) return false;
  for (const char* p = path;;) {
    const char* end = PathElementEnd(p);
    for (const char* q = p; q < end; ++q) {
      if (*q == ':') return false;
    }
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    if (!*end) return true;
    p = end + 1;
  }
}

constexpr int kMaxLinkHops = 40;  // as the kernel allows
constexpr int kMaxFolderDepth = 4096;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Whether the folder lies at or below the game folder: its parents are
// followed by descriptor up to the root, so that neither links nor the
// length of any path matter.
bool FolderIsInside(const std::string& folder, const struct stat& game) {
  int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  for (int depth = 0; fd >= 0 && depth < kMaxFolderDepth; ++depth) {
    struct stat here;
    if (fstat(fd, &here) != 0) break;
    if (SameFile(here, game)) {
      close(fd);
      return true;
    }
    const int parent = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = parent;
    struct stat above;
    if (fd < 0 || fstat(fd, &above) != 0 || SameFile(above, here)) break;  // the root is its own parent
  }
  if (fd >= 0) close(fd);
  return false;
}

// Whether what the existing path leads to lies inside the game folder: a
// folder itself, anything else by the folder it lies in, links at its end
// followed first.
bool LeadsInside(std::string path, const struct stat& game) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return FolderIsInside(path, game);
    if (!S_ISLNK(info.st_mode)) return FolderIsInside(FolderPart(path), game);
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return false;
    target.resize(static_cast<size_t>(length));
    path = target[0] == '/' ? target : FolderPart(path) + "/" + target;
  }
  return false;
}

}  // namespace

bool ConfineGamePath(const char* gamePath, std::string* hostPath) {
  if (!gamePath || !LexicallyInside(gamePath)) return false;
  const std::string host = *gamePath ? HostPathFromGamePath(gamePath) : std::string(".");
  struct stat game;
  if (stat(".", &game) != 0) return false;
  // The deepest part that exists decides where the path leads: below it
  // nothing exists, so nothing there can be a link.
  size_t length = host.size();
  for (;;) {
    struct stat info;
    if (lstat(host.substr(0, length).c_str(), &info) == 0) break;
    const size_t slash = host.find_last_of('/', length - 1);
    if (slash == std::string::npos) {
      length = 0;
      break;
    }
    if (slash == 0) return false;
    length = slash;
  }
  if (!LeadsInside(length == 0 ? std::string(".") : host.substr(0, length), game)) return false;
  if (hostPath) *hostPath = host;
  return true;
}

bool HostMakeFolder(const std::string& hostPath) {
  if (mkdir(hostPath.c_str(), 0777) == 0) return true;
  struct stat info;
  return errno == EEXIST && lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t HostFreeSpace(const char* hostPath) {
  struct statvfs info;
  if (statvfs(hostPath, &info) != 0) return -1;
  const uint64_t bytes = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  return bytes > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}
