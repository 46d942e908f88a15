// Replacing a file whole: who may replace it, and the mode the new file
// gets. The tests run as root, so the ordinary user's case is checked on
// the permission bits themselves.

#include "runtime/host/files/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/TestDirectory.h"

namespace {

size_t EntryCount(const std::string& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplacingFileTest, PermissionBitsDecideWhoMayWrite) {
  constexpr uid_t kOwner = 1000, kOther = 1001, kRoot = 0;
  const struct {
    mode_t mode;
    uid_t user;
    bool inGroup;
    bool mayWrite;
  } cases[] = {
      {0644, kOwner, false, true},   {0444, kOwner, false, false}, {0600, kOwner, false, true},
      {0200, kOwner, false, true},
      // The owner's bit alone counts for the owner, whatever the others may.
      {0466, kOwner, true, false},   {0664, kOther, true, true},   {0644, kOther, true, false},
      {0646, kOther, true, false},   {0646, kOther, false, true},  {0644, kOther, false, false},
      // Root passes any write bit; none at all stops root too.
      {0444, kRoot, false, false},   {0000, kRoot, false, false},  {0002, kRoot, false, true},
      {0600, kRoot, false, true},    {0555, kRoot, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModeLetsUserWrite(c.mode, kOwner, c.user, c.inGroup), c.mayWrite)
        << std::oct << c.mode << std::dec << " user " << c.user << " in group " << c.inGroup;
  }
}

TEST(ReplacingFileTest, AReplacedFileKeepsItsModeAndAReadOnlyOneIsLeftAlone) {
  TestDirectory dir;
  const std::string path = dir.File("slot.sav");
  const struct {
    int mode;
    bool replaced;
  } cases[] = {{0600, true}, {0640, true}, {0664, true}, {0200, true},
               {0444, false}, {0400, false}, {0000, false}, {0555, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    WriteWholeFile(path, "kept");
    ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.mode)), 0);
    EXPECT_EQ(ReplaceHostFile(path, "new bytes", 9), c.replaced);
    EXPECT_EQ(ReadWholeFile(path), c.replaced ? "new bytes" : "kept");
    EXPECT_EQ(PermissionBits(path), c.mode);
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "a temporary file was left";
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  }
  // The buffered form refuses at the open.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(OpenReplacingHostFile(path), nullptr);
  EXPECT_EQ(EntryCount(dir.Path()), 1u);
}

TEST(ReplacingFileTest, ANewFileGetsTheUsualModeLessTheUmask) {
  TestDirectory dir;
  const mode_t before = umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    umask(mask);
    const std::string path = dir.File("new" + std::to_string(mask) + ".txt");
    EXPECT_TRUE(ReplaceHostFile(path, "x", 1));
    EXPECT_EQ(PermissionBits(path), static_cast<int>(0666 & ~mask)) << std::oct << mask;
  }
  umask(before);
}

}  // namespace
