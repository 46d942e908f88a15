// The end of the process: what was printed is written out and the program's
// static objects are left as they are, as the platform's process exit does.

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/host/system/ProcessExit.h"

namespace {

struct Announced {
  ~Announced() { std::fputs(" destroyed", stderr); }
};

TEST(ProcessExitTest, WhatWasPrintedIsWrittenAndNoStaticObjectIsDestroyed) {
  EXPECT_EXIT(
      {
        static Announced announced;
        (void)announced;
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("kept", stderr);
        HostExitProcess(3);
      },
      ::testing::ExitedWithCode(3), "^kept$");
}

}  // namespace
