// Folders held by descriptor: shared, entered again after a rename or at
// any depth, and let go with their last holder.

#include "runtime/host/files/HeldFolder.h"

#include <gtest/gtest.h>
#include <dirent.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/host/files/HostFile.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TestDirectory.h"

namespace {

// Counts the entries of /proc/self/fd. The listing's own descriptor is counted on every call, so
// differences between two calls are exact.
size_t OpenDescriptorCount() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(HeldFolderTest, OneDescriptorForEachFolderLetGoWithItsLastHolder) {
  TestDirectory dir;
  std::filesystem::create_directory(dir.File("a"));
  std::filesystem::create_directory(dir.File("b"));
  // Taken before any hold, so the later counts measure only what the holds keep open.
  const size_t before = OpenDescriptorCount();
  {
    const ScopedCurrentDirectory inside(dir.File("a"));
    std::vector<HeldFolder> holds;
    // 100 holds of the current folder and two other spellings of it ("../a/." resolves to a from
    // inside a) must all be the same held object.
    for (int i = 0; i < 100; ++i) holds.push_back(HostHoldCurrentFolder());
    holds.push_back(HostHoldFolder(dir.File("a")));
    holds.push_back(HostHoldFolder("../a/."));
    for (const HeldFolder& h : holds) EXPECT_EQ(h, holds[0]);
    const HeldFolder other = HostHoldFolder(dir.File("b"));
    ASSERT_TRUE(other);
    EXPECT_NE(other, holds[0]);
    // Two folders give two descriptors, however many holders the first one has.
    EXPECT_EQ(OpenDescriptorCount(), before + 2);
    EXPECT_NE(HeldFolderDescriptor(other), HeldFolderDescriptor(holds[0]));
  }
  // Leaving the scope drops every holder, so both descriptors must be closed.
  EXPECT_EQ(OpenDescriptorCount(), before);
  // A missing path, a plain file and an empty name each give null, and none of them leaves a
  // descriptor open.
  EXPECT_EQ(HostHoldFolder(dir.File("missing")), nullptr);
  EXPECT_EQ(HostHoldFolder(dir.Write("file", "x")), nullptr);
  EXPECT_EQ(HostHoldFolder(""), nullptr);
  EXPECT_EQ(HeldFolderDescriptor(nullptr), -1);
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(HeldFolderTest, AFolderRenamedWhileHeldIsEnteredAndShownUnderItsNewName) {
  TestDirectory dir;
  dir.Write("game/Game.ini", "settings");
  const ScopedCurrentDirectory outside(dir.Path());
  const HeldFolder game = HostHoldFolder(dir.File("game"));
  ASSERT_TRUE(game);
  // The rename comes after the hold, so the name shown, the append and the entry must all follow
  // the descriptor to the new name.
  std::filesystem::rename(dir.File("game"), dir.File("moved"));
  EXPECT_EQ(HeldFolderShownName(game), dir.File("moved"));
  EXPECT_TRUE(HostAppendToFileIn(game, "Log.txt", "x", 1));
  EXPECT_EQ(ReadWholeFile(dir.File("moved/Log.txt")), "x");
  ASSERT_TRUE(HostEnterHeldFolder(game));
  EXPECT_EQ(ReadWholeFile("Game.ini"), "settings");

  SetHeldFolderEntriesFailing(true);
  std::filesystem::current_path(dir.Path());
  // Cleared so that the check reads the errno set by the failed entry.
  errno = 0;
  EXPECT_FALSE(HostEnterHeldFolder(game));
  EXPECT_EQ(errno, EACCES);
  SetHeldFolderEntriesFailing(false);
  // A failed entry leaves the current folder where it was.
  EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
}

TEST(HeldFolderTest, AFolderDeeperThanAPathMayBeIsHeldWrittenInAndEnteredAgain) {
  TestDirectory dir;
  const DeepFolder deep(dir.Path());
  const ScopedCurrentDirectory outside(dir.Path());
  deep.Enter();
  const HeldFolder held = HostHoldCurrentFolder();
  ASSERT_TRUE(held);
  EXPECT_GT(HeldFolderShownName(held).size(), 0u);
  // Stepping out makes the writes below reach the deep folder only through its descriptor.
  std::filesystem::current_path(dir.Path());
  EXPECT_TRUE(HostRecreateFileIn(held, "Log.txt"));
  EXPECT_TRUE(HostAppendToFileIn(held, "Log.txt", "line", 4));
  EXPECT_EQ(deep.Read("Log.txt"), "line");
  // Paths through the descriptor reach below it too.
  deep.Write("Data/a.txt", "below");
  // Backslashes and a different letter case still find the file below the held folder.
  const HostFile file = HostOpenFileRead("data\\A.txt", HeldFolderPath(held));
  ASSERT_NE(file, kNoHostFile);
  EXPECT_EQ(HostFileSize(file), 5);
  HostCloseFile(file);
  ASSERT_TRUE(HostEnterHeldFolder(held));
  EXPECT_EQ(ReadWholeFile("Data/a.txt"), "below");
}

}  // namespace
