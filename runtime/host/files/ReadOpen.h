#pragma once
// The rule for every file the player reads (game files, archives, the
// program's libraries, private fonts, the SoundFont): opened without
// waiting, and read only when it is a plain file. A pipe, a device or a
// socket under a file's name is a file that cannot be read, so that a game
// folder cannot hold the player in an open. Header only, since the library
// loader sits below the file services.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The descriptor when it is open on a plain file; anything else is closed
// again and gives -1.
inline int HostKeepPlainFile(int fd) {
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// open(2) for reading with O_NONBLOCK (which plain files ignore) and
// O_CLOEXEC; -1 for anything but a plain file.
inline int HostOpenForReading(const char* hostPath) {
  return HostKeepPlainFile(open(hostPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

// For calls that open the file themselves (dlopen, fontconfig): whether a
// plain file stands at the path, links followed.
inline bool HostIsPlainFile(const char* hostPath) {
  struct stat info;
  return stat(hostPath, &info) == 0 && S_ISREG(info.st_mode);
}
