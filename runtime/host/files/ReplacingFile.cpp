#include "runtime/host/files/ReplacingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/host/files/GamePath.h"

namespace {

int64_t g_writeLimit = -1;
std::atomic<uint32_t> g_temporaryCount{0};
bool g_lacksNoReplaceRename = false;
bool g_lacksHardLinks = false;

// A new file takes one of this many names at most: more screenshots in one
// second than anyone takes.
constexpr int kNewFileNames = 9999;

constexpr size_t kBufferSize = 64 * 1024;

}  // namespace

struct ReplacingFile {
  int folder = -1;         // the target's folder, which every step goes through
  std::string target;      // names in that folder
  std::string temporary;
  int descriptor = -1;
  bool failed = false;
  std::vector<unsigned char> buffer;
};

namespace {

bool WriteAll(int descriptor, const unsigned char* data, size_t size) {
  while (size > 0) {
    size_t chunk = size;
    if (g_writeLimit >= 0) {
      if (g_writeLimit == 0) return false;
      if (static_cast<uint64_t>(g_writeLimit) < chunk) chunk = static_cast<size_t>(g_writeLimit);
    }
    const ssize_t written = write(descriptor, data, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    if (g_writeLimit >= 0) g_writeLimit -= written;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool Flush(ReplacingFile* file) {
  if (file->failed) return false;
  if (!file->buffer.empty() && !WriteAll(file->descriptor, file->buffer.data(), file->buffer.size())) {
    file->failed = true;
  }
  file->buffer.clear();
  return !file->failed;
}

bool UserInGroup(gid_t group) {
  if (getegid() == group) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == group) return true;
  }
  return false;
}

// A fresh file beside the target. Made with 0666 so that the umask shapes a
// new file's mode as it would for any new file.
int CreateTemporary(int folder, const std::string& target, std::string* temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%06x", (static_cast<unsigned>(getpid()) * 2654435761u +
                                                   g_temporaryCount.fetch_add(1)) & 0xFFFFFFu);
    const std::string name = target + suffix;
    const int descriptor = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      *temporary = name;
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The record with the target's folder open; null where it cannot be opened.
ReplacingFile* OpenFolderOf(const std::string& hostPath) {
  if (hostPath.empty() || hostPath.back() == '/') return nullptr;
  auto* file = new ReplacingFile;
  const size_t slash = hostPath.rfind('/');
  file->target = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  const std::string folder =
      slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : hostPath.substr(0, slash);
  // Read access is needed only to sync the folder after the rename.
  file->folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file->folder < 0 && errno == EACCES) file->folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (file->folder < 0) {
    DiscardReplacingFile(file);
    return nullptr;
  }
  return file;
}

// The temporary file, in the same folder as the target so that the rename
// never crosses file systems. False (the record freed) where it cannot be
// made.
bool StartTemporary(ReplacingFile* file) {
  file->descriptor = CreateTemporary(file->folder, file->target, &file->temporary);
  if (file->descriptor < 0) {
    DiscardReplacingFile(file);
    return false;
  }
  file->buffer.reserve(kBufferSize);
  return true;
}

// Every byte on the disk and the temporary file closed: a crash after the
// rename leaves the old file or the new one, never an empty one.
bool FinishTemporary(ReplacingFile* file) {
  bool ok = Flush(file);
  if (ok && fsync(file->descriptor) != 0) ok = false;
  if (close(file->descriptor) != 0) ok = false;
  file->descriptor = -1;
  return ok;
}

// The rename itself on the disk, so that a crash cannot undo it. A file
// system that cannot sync a folder has renamed all the same: no failure.
void Renamed(ReplacingFile* file) {
  (void)fsync(file->folder);
  file->temporary.clear();
}

enum class NameTake { Taken, InUse, Failed };

// Gives the temporary file the name unless something stands there.
NameTake TakeFreeName(ReplacingFile* file, const std::string& name) {
  const char* temporary = file->temporary.c_str();
  if (!g_lacksNoReplaceRename) {
    if (renameat2(file->folder, temporary, file->folder, name.c_str(), RENAME_NOREPLACE) == 0) return NameTake::Taken;
    if (errno == EEXIST) return NameTake::InUse;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return NameTake::Failed;
  }
  // A hard link is never made over a name that is there.
  if (!g_lacksHardLinks) {
    if (linkat(file->folder, temporary, file->folder, name.c_str(), 0) == 0) {
      unlinkat(file->folder, temporary, 0);
      return NameTake::Taken;
    }
    if (errno == EEXIST) return NameTake::InUse;
    if (errno != EPERM && errno != EOPNOTSUPP) return NameTake::Failed;
  }
  // A file system with neither: only a file made at that name by another
  // program in the same instant could be replaced.
  struct stat there;
  if (fstatat(file->folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) return NameTake::InUse;
  if (errno != ENOENT) return NameTake::Failed;
  return renameat(file->folder, temporary, file->folder, name.c_str()) == 0 ? NameTake::Taken : NameTake::Failed;
}

}  // namespace

bool ModeLetsUserWrite(mode_t mode, uid_t owner, uid_t user, bool userInFileGroup) {
  if (user == 0) return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (user == owner) return (mode & S_IWUSR) != 0;
  if (userInFileGroup) return (mode & S_IWGRP) != 0;
  return (mode & S_IWOTH) != 0;
}

ReplacingFile* OpenReplacingFile(const char* gamePath) {
  if (gamePath == nullptr || *gamePath == '\0') return nullptr;
  return OpenReplacingHostFile(HostPathFromGamePath(gamePath));
}

ReplacingFile* OpenReplacingHostFile(const std::string& hostPath) {
  ReplacingFile* file = OpenFolderOf(hostPath);
  if (file == nullptr) return nullptr;
  // What stands at the name itself decides: only a plain file the user may
  // write is replaced. A symbolic link is left as it is, whatever it leads
  // to, and so is anything else (a pipe, a folder).
  struct stat old;
  const bool replacing = fstatat(file->folder, file->target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && (!S_ISREG(old.st_mode) ||
                    !ModeLetsUserWrite(old.st_mode, old.st_uid, geteuid(), UserInGroup(old.st_gid)))) {
    DiscardReplacingFile(file);
    return nullptr;
  }
  if (!StartTemporary(file)) return nullptr;
  if (replacing) {
    // Owner and group as far as the user may give them: root both, anyone
    // else a group of their own. Where the file system refuses, the file
    // is still written.
    // (A new file's group may also come from a set-group-ID folder.)
    struct stat made;
    if (fstat(file->descriptor, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      if (geteuid() == 0) {
        (void)!fchown(file->descriptor, old.st_uid, old.st_gid);
      } else if (made.st_gid != old.st_gid && UserInGroup(old.st_gid)) {
        (void)!fchown(file->descriptor, static_cast<uid_t>(-1), old.st_gid);
      }
    }
    // After the owner: a change of owner may clear mode bits.
    if (fchmod(file->descriptor, old.st_mode & 0777) != 0) {
      DiscardReplacingFile(file);
      return nullptr;
    }
  }
  return file;
}

ReplacingFile* OpenNewFile(const char* gamePath) {
  if (gamePath == nullptr || *gamePath == '\0') return nullptr;
  ReplacingFile* file = OpenFolderOf(HostPathFromGamePath(gamePath));
  return file != nullptr && StartTemporary(file) ? file : nullptr;
}

bool WriteReplacingFile(ReplacingFile* file, const void* data, size_t size) {
  if (file->failed) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (file->buffer.size() + size > kBufferSize) {
    if (!Flush(file)) return false;
    if (size >= kBufferSize) {
      if (!WriteAll(file->descriptor, bytes, size)) file->failed = true;
      return !file->failed;
    }
  }
  file->buffer.insert(file->buffer.end(), bytes, bytes + size);
  return true;
}

int CommitReplacingFile(ReplacingFile* file) {
  bool ok = FinishTemporary(file);
  if (ok && renameat(file->folder, file->temporary.c_str(), file->folder, file->target.c_str()) != 0) ok = false;
  if (ok) Renamed(file);
  DiscardReplacingFile(file);
  return ok ? 0 : -1;
}

int CommitNewFile(ReplacingFile* file) {
  int taken = -1;
  if (FinishTemporary(file)) {
    for (int number = 1; number <= kNewFileNames; ++number) {
      const NameTake take = TakeFreeName(file, NumberedFileName(file->target, number));
      if (take == NameTake::InUse) continue;
      if (take == NameTake::Taken) {
        Renamed(file);
        taken = number;
      }
      break;
    }
  }
  DiscardReplacingFile(file);
  return taken;
}

std::string NumberedFileName(const std::string& name, int number) {
  if (number == 1) return name;
  const size_t separator = name.find_last_of("/\\");
  const size_t leaf = separator == std::string::npos ? 0 : separator + 1;
  size_t dot = name.rfind('.');
  // A dot that starts the last part names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= leaf) dot = name.size();
  return name.substr(0, dot) + "_" + std::to_string(number) + name.substr(dot);
}

void DiscardReplacingFile(ReplacingFile* file) {
  if (file == nullptr) return;
  if (file->descriptor >= 0) close(file->descriptor);
  if (!file->temporary.empty()) unlinkat(file->folder, file->temporary.c_str(), 0);
  if (file->folder >= 0) close(file->folder);
  delete file;
}

bool ReplaceHostFile(const std::string& hostPath, const void* data, size_t size) {
  ReplacingFile* file = OpenReplacingHostFile(hostPath);
  if (file == nullptr) return false;
  if (!WriteReplacingFile(file, data, size)) {
    DiscardReplacingFile(file);
    return false;
  }
  return CommitReplacingFile(file) == 0;
}

void SetReplacingFileWriteLimit(int64_t bytes) { g_writeLimit = bytes; }

void SetNewFileSystemLacks(bool noReplaceRename, bool hardLinks) {
  g_lacksNoReplaceRename = noReplaceRename;
  g_lacksHardLinks = !hardLinks;
}
