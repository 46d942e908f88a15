/*
 * Keeps folders open as O_PATH directory descriptors and shares one hold per folder, keyed by
 * device and inode, through a mutex-guarded registry of weak pointers. HostHoldFolder opens the
 * path and hands the descriptor to Hold, which either returns the live hold already registered for
 * that folder or registers a new one. When the last shared pointer goes, the destructor drops the
 * registry entry and closes the descriptor. Entry, descriptor, proc path and shown name all read
 * the hold, and a global flag makes every entry fail.
 */
#include "runtime/host/files/HeldFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

struct HostFolderHold {
  int descriptor = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::string firstPath;  // for messages only

  ~HostFolderHold();
};

namespace {

using FolderKey = std::pair<dev_t, ino_t>;

// Live holds only: an entry goes with its last holder. Never destroyed, so
// that holds in other static records may let go at the process's end.
struct Registry {
  std::mutex mutex;
  std::map<FolderKey, std::weak_ptr<const HostFolderHold>> holds;
};
Registry& Holds() {
  static Registry* registry = new Registry;
  return *registry;
}
std::atomic<bool> gEntriesFailing{false};

// The descriptor's own entry in the process's table, so its length never depends on the folder's
// path.
std::string ProcPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

// Made absolute at hold time because the current folder may change later: cwd "/home/g" with
// "save" gives "/home/g/save", and "." gives "/home/g". If getcwd fails, the relative path is
// kept.
std::string AbsolutePath(const std::string& hostPath) {
  if (!hostPath.empty() && hostPath[0] == '/') return hostPath;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return hostPath;
  std::string path(cwd);
  std::free(cwd);
  return hostPath == "." ? path : path + "/" + hostPath;
}

// Takes over the descriptor: the hold of its folder, shared with every
// holder of the same folder.
HeldFolder Hold(int descriptor, const std::string& hostPath) {
  struct stat info;
  // Hold owns the descriptor, so it closes it on every path that does not store it.
  if (fstat(descriptor, &info) != 0 || !S_ISDIR(info.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  const FolderKey key(info.st_dev, info.st_ino);
  Registry& r = Holds();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto found = r.holds.find(key);
  if (found != r.holds.end()) {
    // An expired entry, whose last holder is still waiting in its destructor for the lock, is
    // never revived; it is overwritten below.
    if (HeldFolder held = found->second.lock()) {
      close(descriptor);
      return held;
    }
  }
  auto hold = std::make_shared<HostFolderHold>();
  hold->descriptor = descriptor;
  hold->device = info.st_dev;
  hold->inode = info.st_ino;
  hold->firstPath = AbsolutePath(hostPath);
  // Only a weak pointer is stored, so the registry alone never keeps a folder open.
  r.holds[key] = hold;
  return hold;
}

}  // namespace

HostFolderHold::~HostFolderHold() {
  {
    Registry& r = Holds();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.holds.find(FolderKey(device, inode));
    // A new hold of the same folder may have taken the entry meanwhile.
    if (found != r.holds.end() && found->second.expired()) r.holds.erase(found);
  }
  if (descriptor >= 0) close(descriptor);
}

HeldFolder HostHoldCurrentFolder() { return HostHoldFolder("."); }

HeldFolder HostHoldFolder(const std::string& hostPath) {
  if (hostPath.empty()) return nullptr;
  // O_PATH needs no read permission on the folder; the descriptor serves only for identity, fchdir
  // and calls relative to it.
  const int descriptor = open(hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  return Hold(descriptor, hostPath);
}

bool HostEnterHeldFolder(const HeldFolder& folder) {
  if (!folder) {
    errno = EBADF;
    return false;
  }
  // Checked after null, so a null folder reports EBADF even while entries are set to fail.
  if (gEntriesFailing.load()) {
    errno = EACCES;
    return false;
  }
  return fchdir(folder->descriptor) == 0;
}

int HeldFolderDescriptor(const HeldFolder& folder) { return folder ? folder->descriptor : -1; }

std::string HeldFolderPath(const HeldFolder& folder) { return folder ? ProcPath(folder->descriptor) : std::string(); }

std::string HeldFolderShownName(const HeldFolder& folder) {
  if (!folder) return std::string();
  std::string target(4096, '\0');
  // The kernel's link for the descriptor gives the folder's current path; an error or a path of
  // 4096 bytes or more falls back.
  const ssize_t length = readlink(ProcPath(folder->descriptor).c_str(), target.data(), target.size());
  if (length > 0 && static_cast<size_t>(length) < target.size()) return target.substr(0, static_cast<size_t>(length));
  if (!folder->firstPath.empty()) return folder->firstPath;
  return "device " + std::to_string(static_cast<unsigned long long>(folder->device)) + ", inode " +
         std::to_string(static_cast<unsigned long long>(folder->inode));
}

void SetHeldFolderEntriesFailing(bool failing) { gEntriesFailing.store(failing); }
