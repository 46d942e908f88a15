// The way back to a folder the layer left for a while.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/host/system/ProcessExit.h"
#include "runtime/platform/files/FolderReturn.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TestDirectory.h"

namespace {

struct ThrownExit {
  int code;
};

TEST(FolderReturnTest, AFolderThatCannotBeEnteredAgainEndsTheProgramWithALineNamingIt) {
  const TestDirectory dir;
  const std::string game = dir.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(game);
  const ScopedCurrentDirectory outside(dir.Path());
  ReturnToFolderOrEnd(game);
  EXPECT_EQ(std::filesystem::current_path().string(), game);

  std::filesystem::current_path(dir.Path());
  std::filesystem::remove(game);
  HostSetExitHook([](int code) { throw ThrownExit{code}; });
  testing::internal::CaptureStderr();
  int code = -1;
  try {
    ReturnToFolderOrEnd(game);
  } catch (const ThrownExit& exit) {
    code = exit.code;
  }
  HostSetExitHook(nullptr);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "movan-player: cannot go back to the folder '" + game +
                "' (No such file or directory); ending, so that no file is read or written in another folder\n");
  EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
}

}  // namespace
