#include "runtime/host/system/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void HostKeepStandardStreamsOpen() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is taken: with the ones below open, this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

namespace {

// Before the constructors of the program's own static objects.
__attribute__((constructor(101))) void KeepStandardStreamsOpenAtLoad() { HostKeepStandardStreamsOpen(); }

}  // namespace
