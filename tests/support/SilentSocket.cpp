#include "tests/support/SilentSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/RealClock.h"

namespace {

constexpr int kPollMs = 10;

}  // namespace

SilentSocket::SilentSocket(const std::string& path, int hangUpAfterMs) {
  sockaddr_un address = {};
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
  std::vector<int> connections;
  const int64_t hangUp = RealClockMs() + hangUpAfterMs;
  while (!stop_.load() && RealClockMs() < hangUp) {
    pollfd p = {listener_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    connections.push_back(fd);
    accepted_.fetch_add(1);
  }
  for (const int fd : connections) close(fd);
  close(listener_);
}
