// The way back to a folder the layer left for a while.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/host/files/HeldFolder.h"
#include "runtime/host/system/ProcessExit.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/files/FolderReturn.h"
#include "runtime/platform/system/PlatformState.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TestDirectory.h"

namespace {

struct ThrownExit {
  int code;
};

// The exit code of a return that ends the program, or -1 when it returns.
int ExitOfReturn(const HeldFolder& folder) {
  HostSetExitHook([](int code) { throw ThrownExit{code}; });
  int code = -1;
  try {
    ReturnToFolderOrEnd(folder);
  } catch (const ThrownExit& exit) {
    code = exit.code;
  }
  HostSetExitHook(nullptr);
  return code;
}

TEST(FolderReturnTest, AFolderRenamedWhileHeldIsEnteredAgainUnderItsNewName) {
  const TestDirectory dir;
  const std::string game = dir.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(game);
  const ScopedCurrentDirectory outside(dir.Path());
  const HeldFolder held = HostHoldFolder(game);
  ASSERT_TRUE(held);
  std::filesystem::rename(game, dir.File("renamed"));
  EXPECT_EQ(ExitOfReturn(held), -1);
  EXPECT_EQ(std::filesystem::current_path().string(), dir.File("renamed"));
}

TEST(FolderReturnTest, AFolderDeeperThanAPathMayBeIsEnteredAgain) {
  const TestDirectory dir;
  const DeepFolder deep(dir.Path());
  deep.Write("here.txt", "deep");
  const ScopedCurrentDirectory outside(dir.Path());
  deep.Enter();
  const HeldFolder held = HostHoldCurrentFolder();
  ASSERT_TRUE(held);
  std::filesystem::current_path(dir.Path());
  EXPECT_EQ(ExitOfReturn(held), -1);
  EXPECT_EQ(ReadWholeFile("here.txt"), "deep");
}

TEST(FolderReturnTest, AFolderThatCannotBeEnteredAgainEndsTheProgramWithALineNamingIt) {
  const TestDirectory dir;
  const std::string game = dir.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(game);
  const ScopedCurrentDirectory outside(dir.Path());
  // The log of test play, in a folder of its own.
  const TestDirectory logFolder;
  gPlatform = PlatformState();
  gPlatform.startFolder = HostHoldFolder(logFolder.Path());
  OpenLogFile();
  const HeldFolder held = HostHoldFolder(game);
  ASSERT_TRUE(held);

  // Root passes every permission: the host's entry is made to fail as it
  // fails for a user whose search permission was taken away.
  SetHeldFolderEntriesFailing(true);
  testing::internal::CaptureStderr();
  const int code = ExitOfReturn(held);
  SetHeldFolderEntriesFailing(false);
  EXPECT_EQ(code, 1);
  const std::string line = "cannot go back to the folder '" + game +
                           "' (Permission denied); ending, so that no file is read or written in another folder";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "movan-player: " + line + "\n");
  EXPECT_NE(ReadWholeFile(logFolder.File("Log.txt")).find("cannot go back to the folder '"), std::string::npos);
  EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
  gPlatform = PlatformState();
}

}  // namespace
