/*
 * Binds a Unix stream socket at the path and serves it on one thread. The thread polls the
 * listener and each accepted connection in 10 ms steps, reads and drops whatever clients send, and
 * counts accepts and hang-ups in atomics the test reads. The thread stops, closing every
 * descriptor it watches, when the destructor sets stop_ or when hangUpAfterMs of real time have
 * passed.
 */
#include "tests/support/SilentSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/RealClock.h"

namespace {

constexpr int kPollMs = 10;

}  // namespace

SilentSocket::SilentSocket(const std::string& path, int hangUpAfterMs) {
  sockaddr_un address = {};
  // The path and its terminating zero must fit sun_path; otherwise listener_ stays -1 and
  // Listening is false.
  if (path.size() >= sizeof address.sun_path) return;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return;
  }
  listener_ = fd;
  thread_ = std::thread([this, hangUpAfterMs] { Serve(hangUpAfterMs); });
}

SilentSocket::~SilentSocket() {
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
}

void SilentSocket::Serve(int hangUpAfterMs) {
  // The listener first, then the open connections.
  std::vector<pollfd> watched = {{listener_, POLLIN, 0}};
  const int64_t hangUp = RealClockMs() + hangUpAfterMs;
  while (!stop_.load() && RealClockMs() < hangUp) {
    if (poll(watched.data(), watched.size(), kPollMs) <= 0) continue;
    // Walks backward so that erasing does not skip an entry; index 0, the listener, is left out.
    for (size_t i = watched.size(); i-- > 1;) {
      if (watched[i].revents == 0) continue;
      char dropped[256];
      const ssize_t got = recv(watched[i].fd, dropped, sizeof dropped, MSG_DONTWAIT);
      // Data, or a retryable error, keeps the connection. A return of 0 (the client closed its
      // end) or any other error closes it and counts a hang-up.
      if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR))) continue;
      close(watched[i].fd);
      watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
      hungUp_.fetch_add(1);
    }
    if (watched[0].revents == 0) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    watched.push_back({fd, POLLIN, 0});
    accepted_.fetch_add(1);
  }
  // The listener is watched[0], so it is closed here too.
  for (const pollfd& p : watched) close(p.fd);
}
