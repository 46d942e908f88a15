/*
 * Implements the game-path file operations on POSIX descriptors. Each game path becomes a host
 * path through HostPathFromGamePath, and opens go through HostOpenForWriting or
 * HostOpenForReading, so a link at the last element or a non-plain file is refused. Both append
 * variants share AppendAndClose. The held-folder variants reach the name with openat and unlinkat
 * relative to the folder's descriptor. Reads use pread, so handles keep no shared position, and
 * the temporary file comes from mkostemp.
 */
#include "runtime/host/files/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/host/files/GamePath.h"
#include "runtime/host/files/HostDirectory.h"
#include "runtime/host/files/ReadOpen.h"
#include "runtime/host/files/WriteOpen.h"

namespace {

// Written only when a plain file: an open of a pipe returns at once
// (O_NONBLOCK, which plain files ignore), and such a file is closed again.
bool AppendAndClose(int fd, const void* data, size_t size) {
  // HostKeepPlainFile closes the descriptor itself when it is not a plain file, and it also turns
  // the -1 of a failed open into -1.
  fd = HostKeepPlainFile(fd);
  if (fd < 0) return false;
  const bool ok = HostWriteFile(fd, data, size);
  // close is the left operand, so it runs even when the write failed, and the descriptor is never
  // leaked.
  return close(fd) == 0 && ok;
}

// O_APPEND puts every write at the current end, even when another process appends to the same
// file.
constexpr int kAppendFlags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;

}  // namespace

bool HostRecreateFile(const char* gamePath) {
  const std::string path = HostPathFromGamePath(gamePath);
  // The result is ignored because a missing file is fine. If something still stands at the name,
  // O_EXCL makes the open below fail rather than reuse it.
  unlink(path.c_str());
  const int fd = HostOpenForWriting(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool HostAppendToFile(const char* gamePath, const void* data, size_t size) {
  const std::string path = HostPathFromGamePath(gamePath);
  return AppendAndClose(HostOpenForWriting(path.c_str(), kAppendFlags, 0644), data, size);
}

bool HostRecreateFileIn(const HeldFolder& folder, const char* name) {
  const int at = HeldFolderDescriptor(folder);
  if (at < 0) return false;
  unlinkat(at, name, 0);
  // openat does not pass through HostOpenForWriting, so O_NOFOLLOW and O_CLOEXEC are added here by
  // hand.
  const int fd = openat(at, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool HostAppendToFileIn(const HeldFolder& folder, const char* name, const void* data, size_t size) {
  const int at = HeldFolderDescriptor(folder);
  if (at < 0) return false;
  return AppendAndClose(openat(at, name, kAppendFlags | O_NOFOLLOW | O_CLOEXEC, 0644), data, size);
}

HostFile HostOpenFileRead(const char* gamePath, const std::string& hostFolder) {
  std::string path = HostPathFromGamePath(gamePath, hostFolder);
  // "a.txt\" names the file a.txt, as inside an archive.
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return HostOpenForReading(path.c_str());
}

int64_t HostFileSize(HostFile file) {
  struct stat info;
  if (fstat(file, &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int64_t HostReadFileAt(HostFile file, void* buffer, size_t n, int64_t offset) {
  // The offset is advanced by the bytes already read on each pread, so the caller's offset must
  // start non-negative.
  if (offset < 0) return -1;
  char* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < n) {
    const ssize_t got = pread(file, p + done, n - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // End of file gives a short count. For a 10-byte file with offset 8 and n 5, the result is 2.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

bool HostWriteFile(HostFile file, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // write may store fewer bytes than asked, so the loop advances by what it wrote and retries
    // after a signal interruption.
    const ssize_t written = write(file, p, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

// A negative handle such as kNoHostFile gives false without calling close.
bool HostCloseFile(HostFile file) { return file >= 0 && close(file) == 0; }

bool HostDeleteFile(const char* gamePath) { return unlink(HostPathFromGamePath(gamePath).c_str()) == 0; }

HostFile HostCreateTempFile(std::string* name) {
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = (folder && *folder) ? folder : "/tmp";
  // An empty TMPDIR counts as unset. A relative one is taken from the current folder and fails
  // when that cannot be read.
  if (pattern[0] != '/') {
    const std::string cwd = HostCurrentFolder();
    if (cwd.empty()) return kNoHostFile;
    pattern = cwd + "/" + pattern;
  }
  // The name handed out must lead back to the file.
  if (!GamePathCanName(pattern)) pattern = "/tmp";
  // This guarantees exactly one separator, so "/tmp" becomes "/tmp/tmpXXXXXX", and mkostemp
  // replaces the six X in place.
  if (pattern.back() != '/') pattern += '/';
  pattern += "tmpXXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return kNoHostFile;
  // Converted only after mkostemp has written the unique suffix into pattern.
  if (name) *name = GamePathFromHostPath(pattern);
  return fd;
}
