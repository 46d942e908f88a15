// The end signals as the program catches them: each is a request to end,
// also when it comes again (timeout sends it twice); one the program was
// started ignoring stays ignored; SDL's own box, which cannot be closed from
// outside, ends the process at once, as the box's own end would. Each case runs in a child process of
// its own, so the test program's signals stay as they were.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

}  // namespace
