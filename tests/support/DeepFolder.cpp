/*
 * Makes, uses and removes a chain of folders deeper than PATH_MAX using only descriptor-relative
 * calls. The constructor goes down one mkdirat and openat at a time and keeps a descriptor to the
 * deepest folder. Write, Read, Exists and MoveIn resolve short relative names from that descriptor
 * through FolderOf. The destructor reopens the base by path and removes the chain depth first
 * through RemoveTree. Setup, Enter, Write and MoveIn throw std::runtime_error through Check; Read
 * and Exists report a missing name as empty or false.
 */
#include "tests/support/DeepFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

const std::string kElement(200, 'd');

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("DeepFolder: ") + what);
}

// Removes name in the folder, with everything below it, by descriptors.
void RemoveTree(int folder, const char* name) {
  // O_NOFOLLOW keeps a symbolic link from being followed. Anything that does not open as a folder
  // is unlinked as a file.
  const int fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    unlinkat(folder, name, 0);
    return;
  }
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  // Names are gathered before any removal so the stream is not read while its folder changes. Each
  // child is then removed relative to this folder's descriptor.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string n = entry->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  for (const std::string& n : names) RemoveTree(dirfd(dir), n.c_str());
  closedir(dir);
  unlinkat(folder, name, AT_REMOVEDIR);
}

// The folder of a relative name below root (made when missing) and the
// name's last element.
int FolderOf(int root, std::string_view relative, std::string* last, bool make) {
  // Works on a duplicate so that closing each step's descriptor never closes root; the caller
  // closes what is returned. For "a/b/c", a and a/b are walked (made first when make is set, where
  // an existing folder just fails mkdirat) and last becomes "c".
  int folder = dup(root);
  std::string rest(relative);
  for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
    const std::string element = rest.substr(0, slash);
    if (make) mkdirat(folder, element.c_str(), 0777);
    const int next = openat(folder, element.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(folder);
    if (next < 0) return -1;
    folder = next;
  }
  *last = rest;
  return folder;
}

}  // namespace

DeepFolder::DeepFolder(const std::string& base) : base_(base), first_(kElement) {
  int folder = open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  Check(folder >= 0, "no base folder");
  length_ = base.size();
  // Each step adds 201 bytes. From a 20-byte base with a PATH_MAX of 4096, 21 elements bring the
  // length to 4241, past 4196.
  while (length_ <= PATH_MAX + 100) {
    Check(mkdirat(folder, kElement.c_str(), 0777) == 0, "mkdirat");
    const int next = openat(folder, kElement.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(folder);
    Check(next >= 0, "openat");
    folder = next;
    length_ += 1 + kElement.size();
  }
  deepest_ = folder;
}

DeepFolder::~DeepFolder() {
  if (deepest_ >= 0) close(deepest_);
  const int base = open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return;
  RemoveTree(base, first_.c_str());
  close(base);
}

void DeepFolder::Enter() const { Check(fchdir(deepest_) == 0, "fchdir"); }

void DeepFolder::Write(std::string_view relative, std::string_view bytes) const {
  std::string name;
  const int folder = FolderOf(deepest_, relative, &name, true);
  Check(folder >= 0, "folder of a file");
  const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  close(folder);
  Check(fd >= 0, "create a file");
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  Check(written, "write a file");
}

std::string DeepFolder::Read(std::string_view relative) const {
  std::string name;
  const int folder = FolderOf(deepest_, relative, &name, false);
  if (folder < 0) return std::string();
  const int fd = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  close(folder);
  if (fd < 0) return std::string();
  std::string bytes;
  char buffer[4096];
  // Reading stops at end of file or at the first error, and returns what came before it.
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

bool DeepFolder::Exists(std::string_view relative) const {
  std::string name;
  const int folder = FolderOf(deepest_, relative, &name, false);
  if (folder < 0) return false;
  struct stat info;
  // A symbolic link counts as present even if it leads nowhere.
  const bool exists = fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  close(folder);
  return exists;
}

void DeepFolder::MoveIn(const std::string& from, std::string_view relative) const {
  std::string name;
  const int folder = FolderOf(deepest_, relative, &name, true);
  Check(folder >= 0, "folder to move into");
  const bool moved = renameat(AT_FDCWD, from.c_str(), folder, name.c_str()) == 0;
  close(folder);
  Check(moved, "renameat");
}
