#pragma once
// A Unix socket that accepts every connection and never writes a byte: a
// stuck or stopped daemon behind a live socket, as its clients see it. After
// a bound it hangs up on everyone, so that a client that would wait for an
// answer forever ends too, and its test fails instead of hanging.

#include <atomic>
#include <string>
#include <thread>

class SilentSocket {
 public:
  SilentSocket(const std::string& path, int hangUpAfterMs);
  ~SilentSocket();
  SilentSocket(const SilentSocket&) = delete;
  SilentSocket& operator=(const SilentSocket&) = delete;

  bool Listening() const { return listener_ >= 0; }
  // The connections accepted so far, and those of them whose client has
  // hung up since (what a client sends is read and dropped).
  int Accepted() const { return accepted_.load(); }
  int HungUp() const { return hungUp_.load(); }

 private:
  void Serve(int hangUpAfterMs);
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> hungUp_{0};
  std::thread thread_;
};
