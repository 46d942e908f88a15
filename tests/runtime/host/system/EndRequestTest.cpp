// The end signals as the program catches them: each is a request to end,
// also when it comes again (timeout sends it twice); one the program was
// started ignoring stays ignored; SDL's own box, which cannot be closed from
// outside, ends the process at once, as the box's own end would. Each case runs in a child process of
// its own, so the test program's signals stay as they were.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/host/system/EndRequest.h"

namespace {

TEST(EndRequestTest, EachEndSignalIsOneRequestAlsoWhenItComesAgain) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          HostCatchEndSignals();
          raise(signal);
          if (!HostEndRequested() || !HostTakeEndRequestForWindow() || HostTakeEndRequestForWindow()) _exit(3);
          raise(signal);
          _exit(HostEndRequested() && !HostTakeEndRequestForWindow() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "")
        << strsignal(signal);
  }
}

TEST(EndRequestTest, ASignalTheProgramWasStartedIgnoringStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        HostCatchEndSignals();
        raise(SIGHUP);
        _exit(HostEndRequested() ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The box reporting an error ends as that error's end does: its line, 1.
TEST(EndRequestTest, WhileSdlsOwnBoxIsUpASignalEndsTheProcessAsTheBoxsEndWould) {
  EXPECT_EXIT(
      {
        HostCatchEndSignals();
        HostEndAtOnceOnSignal(nullptr);
        raise(SIGTERM);
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "^$");
  EXPECT_EXIT(
      {
        HostCatchEndSignals();
        HostEndAtOnceOnSignal("movan-player: the error\n");
        raise(SIGINT);
        _exit(3);
      },
      ::testing::ExitedWithCode(1), "^movan-player: the error\n$");
  EXPECT_EXIT(
      {
        HostCatchEndSignals();
        HostEndAtOnceOnSignal("movan-player: the error\n");
        HostStopEndingAtOnce();
        raise(SIGHUP);
        _exit(HostEndRequested() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The line is the box's own copy, kept until the next box: what the caller
// passed may be gone, and a later box's line replaces it whole, however long.
TEST(EndRequestTest, TheLineWrittenIsTheLastBoxsOwnCopy) {
  EXPECT_EXIT(
      {
        HostCatchEndSignals();
        {
          std::string first = "movan-player: the first error\n";
          HostEndAtOnceOnSignal(first.c_str());
          first.assign(first.size(), 'x');
        }
        HostStopEndingAtOnce();
        std::string second = "movan-player: the second error\n";
        HostEndAtOnceOnSignal(second.c_str());
        second.assign(second.size(), 'x');
        raise(SIGTERM);
        _exit(3);
      },
      ::testing::ExitedWithCode(1), "^movan-player: the second error\n$");
  EXPECT_EXIT(
      {
        HostCatchEndSignals();
        HostEndAtOnceOnSignal((std::string(10000, 'e') + "\n").c_str());
        raise(SIGTERM);
        _exit(3);
      },
      ::testing::ExitedWithCode(1), "^e{4095}\n$");
}

bool Gone(pid_t pid) {
  if (kill(pid, 0) != 0) return true;
  // Left to whoever reaps orphans, it may stay a zombie a while.
  std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return status >> pidField >> name >> state && state == "Z";
}

bool GoneWithin(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (Gone(pid)) return true;
    usleep(10000);
  }
  return Gone(pid);
}

// Reaps a child that ends within ms; one that does not is killed and the
// case fails, rather than the whole program waiting for ctest's limit.
::testing::AssertionResult EndsWithin(pid_t pid, int ms, int* status) {
  for (int waited = 0; waited <= ms; waited += 10) {
    if (waitpid(pid, status, WNOHANG) == pid) return ::testing::AssertionSuccess();
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return ::testing::AssertionFailure() << "the process was still running after " << ms << " ms";
}

// Everything the pipe's reading end gives until its writers are gone, or
// until nothing comes for quietMs; closed tells which.
std::string ReadAll(int fd, int quietMs, bool* closed = nullptr) {
  std::string read;
  pollfd wait = {fd, POLLIN, 0};
  char buffer[4096];
  ssize_t got = 1;
  while (poll(&wait, 1, quietMs) == 1 && (got = ::read(fd, buffer, sizeof buffer)) > 0) read.append(buffer, got);
  if (closed) *closed = got == 0;
  return read;
}

// SDL shows its X11 box in a forked process. A "player" here forks a "box"
// while the box is up, as SDL does, and the signal goes to one of them: the
// player ends as at its error box, the line once, and the box ends with it
// and keeps none of the player's output open.
TEST(EndRequestTest, TheBoxsOwnProcessEndsWithThePlayerWhicheverGetsTheSignal) {
  struct Case {
    const char* to;
    int signal;
  } cases[] = {{"player", SIGTERM}, {"box", SIGTERM}, {"both", SIGINT}, {"box as it is made", SIGTERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string to = c.to;
    int output[2];
    int ids[2];
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(ids), 0);
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
      dup2(output[1], STDERR_FILENO);
      close(output[0]);
      close(output[1]);
      close(ids[0]);
      // Registered first, this runs in the box's process before the
      // player's own fork handler: the signal comes just as it is made.
      if (to == "box as it is made") pthread_atfork(nullptr, nullptr, [] { raise(SIGTERM); });
      HostCatchEndSignals();
      HostEndAtOnceOnSignal("movan-player: the error\n");
      const pid_t box = fork();
      if (box == 0) {
        for (;;) pause();
      }
      [[maybe_unused]] const ssize_t sent = write(ids[1], &box, sizeof box);
      for (;;) pause();
    }
    close(output[1]);
    close(ids[1]);
    pid_t box = 0;
    const ssize_t told = read(ids[0], &box, sizeof box);
    close(ids[0]);
    // A box that gets the signal as it is made may end the player before
    // the player can tell its id.
    if (to != "box as it is made") {
      ASSERT_EQ(told, static_cast<ssize_t>(sizeof box));
    }
    if (to == "player" || to == "both") kill(player, c.signal);
    if (to == "box" || to == "both") kill(box, c.signal);
    int status = 0;
    ASSERT_TRUE(EndsWithin(player, 5000, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // The output closes as the player ends: nothing else holds it.
    bool closed = false;
    const std::string written = ReadAll(output[0], 2000, &closed);
    EXPECT_TRUE(closed) << "the output stayed open";
    close(output[0]);
    EXPECT_EQ(written, "movan-player: the error\n");
    if (box > 0) {
      EXPECT_TRUE(GoneWithin(box, 2000)) << "the box's process outlived the player";
      if (!Gone(box)) kill(box, SIGKILL);
    }
  }
}

// Two end signals at once, while the first handler's write waits on a full
// pipe: the second comes on the same thread (it waits for the first handler)
// or on another one (it finds the line taken). The line is written once and
// the process ends with the error's status. A slow machine may only delay
// the line: the pipe is read until the process is gone.
TEST(EndRequestTest, TwoEndSignalsTogetherWriteTheLineOnce) {
  for (const bool sameThread : {true, false}) {
    SCOPED_TRACE(sameThread ? "same thread" : "two threads");
    int output[2];
    int sent[2];
    ASSERT_EQ(pipe(output), 0);
    ASSERT_EQ(pipe(sent), 0);
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
      close(output[0]);
      close(sent[0]);
      // Fill the pipe with '.', to the last byte, so that the line's write
      // waits for the reader.
      fcntl(output[1], F_SETFL, O_NONBLOCK);
      const std::string filler(512, '.');
      while (write(output[1], filler.data(), filler.size()) > 0) {
      }
      while (write(output[1], filler.data(), 1) > 0) {
      }
      fcntl(output[1], F_SETFL, 0);
      dup2(output[1], STDERR_FILENO);
      close(output[1]);
      HostCatchEndSignals();
      HostEndAtOnceOnSignal("movan-player: the error\n");
      // The signals come once both threads run, when their stacks are
      // known to the sanitizers too.
      std::atomic<int> running{0};
      const auto waitForSignals = [&running] {
        running.fetch_add(1);
        for (;;) pause();
      };
      std::thread first(waitForSignals);
      std::thread second(waitForSignals);
      while (running.load() < 2) usleep(1000);
      pthread_kill(first.native_handle(), SIGINT);
      usleep(50000);
      pthread_kill((sameThread ? first : second).native_handle(), SIGTERM);
      [[maybe_unused]] const ssize_t told = write(sent[1], "s", 1);
      for (;;) pause();
    }
    close(output[1]);
    close(sent[1]);
    // Both signals are sent; their handlers are in before the pipe drains.
    pollfd both = {sent[0], POLLIN, 0};
    EXPECT_EQ(poll(&both, 1, 20000), 1) << "the signals were not sent";
    close(sent[0]);
    usleep(100000);
    std::string written = ReadAll(output[0], 20000);
    close(output[0]);
    written.erase(0, written.find_first_not_of('.'));
    int status = 0;
    ASSERT_TRUE(EndsWithin(player, 5000, &status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(written, "movan-player: the error\n");
  }
}

}  // namespace
