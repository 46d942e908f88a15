// Replacing a file whole: who may replace it, what it is replaced over, and
// the mode, owner and group the new file gets. The tests run as root, so the
// ordinary user's case is checked on the permission bits themselves, and in
// a child process that becomes such a user.

#include "runtime/host/files/ReplacingFile.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST(ReplacingFileTest, ALinkOrAnythingButAPlainFileAtTheNameIsLeftAsItIs) {
  TestDirectory dir;
  TestDirectory elsewhere;
  const std::string writable = elsewhere.Write("writable.ini", "theirs");
  const std::string readOnly = elsewhere.Write("read-only.ini", "theirs too");
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  const std::string dangling = elsewhere.File("made.ini");
  for (const std::string& target : {writable, readOnly, dangling}) {
    SCOPED_TRACE(target);
    const std::string link = dir.File("Game.ini");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(ReplaceHostFile(link, "new", 3));
    EXPECT_EQ(OpenReplacingHostFile(link), nullptr);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), target);
    EXPECT_EQ(EntryCount(dir.Path()), 1u) << "a temporary file was left";
    std::filesystem::remove(link);
  }
  EXPECT_EQ(ReadWholeFile(writable), "theirs");
  EXPECT_EQ(ReadWholeFile(readOnly), "theirs too");
  EXPECT_FALSE(FileExists(dangling));

  // A pipe, and a folder, under the name.
  ASSERT_EQ(mkfifo(dir.File("pipe.sav").c_str(), 0666), 0);
  EXPECT_FALSE(ReplaceHostFile(dir.File("pipe.sav"), "new", 3));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe.sav")));
  std::filesystem::create_directory(dir.File("folder.sav"));
  EXPECT_FALSE(ReplaceHostFile(dir.File("folder.sav"), "new", 3));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.sav")));
  EXPECT_EQ(EntryCount(dir.Path()), 2u);
}

TEST(ReplacingFileTest, RootKeepsTheOwnerAndGroupOfAnotherUsersFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  TestDirectory dir;
  const std::string path = dir.File("SaveData01.sav");
  WriteWholeFile(path, "the user's save");
  ASSERT_EQ(chown(path.c_str(), 1000, 1234), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  EXPECT_TRUE(ReplaceHostFile(path, "root's save", 11));
  EXPECT_EQ(ReadWholeFile(path), "root's save");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 1000u);
  EXPECT_EQ(info.st_gid, 1234u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// In a child that becomes user 1000 of group 1500, also in group 2000: the
// file's group is kept where the user belongs to it, else the new file has
// the user's own group; a set-group-ID folder of another group does not
// give the file that group.
TEST(ReplacingFileTest, AUserKeepsTheFilesGroupWhenAMemberOfIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  TestDirectory dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
  const struct {
    const char* name;
    gid_t group;
    gid_t expected;
  } cases[] = {{"shared.ini", 2000, 2000},
               {"foreign.ini", 3000, 1500},
               {"own.ini", 1500, 1500},
               {"set-group-folder/own.ini", 1500, 1500}};
  std::filesystem::create_directory(dir.File("set-group-folder"));
  ASSERT_EQ(chown(dir.File("set-group-folder").c_str(), 0, 4000), 0);
  ASSERT_EQ(chmod(dir.File("set-group-folder").c_str(), 02777), 0);
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    WriteWholeFile(path, "old");
    ASSERT_EQ(chown(path.c_str(), 1000, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const gid_t groups[] = {2000};
    if (setgroups(1, groups) != 0 || setgid(1500) != 0 || setuid(1000) != 0) _exit(2);
    for (const auto& c : cases) {
      if (!ReplaceHostFile(dir.File(c.name), "new", 3)) _exit(3);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    EXPECT_EQ(ReadWholeFile(path), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1000u);
    EXPECT_EQ(info.st_gid, c.expected);
    EXPECT_EQ(info.st_mode & 0777, 0666u);
  }
}

}  // namespace

namespace {

// Writes the bytes as a new file at the path: the number of the name taken.
int WriteNewFile(const std::string& path, const std::string& bytes) {
  ReplacingFile* file = OpenNewFile(path.c_str());
  if (file == nullptr) return -1;
  if (!WriteReplacingFile(file, bytes.data(), bytes.size())) {
    DiscardReplacingFile(file);
    return -1;
  }
  return CommitNewFile(file);
}

struct NewFileSystem {
  const char* name;
  bool lacksNoReplaceRename;
  bool hardLinks;
};

class NewFileTest : public testing::TestWithParam<NewFileSystem> {
 protected:
  void SetUp() override { SetNewFileSystemLacks(GetParam().lacksNoReplaceRename, GetParam().hardLinks); }
  void TearDown() override {
    SetNewFileSystemLacks(false, true);
    SetReplacingFileWriteLimit(-1);
  }
  TestDirectory dir;
};

// Each new file takes the first free name, whatever stands at the names
// before it (a file, a link leading nowhere, a folder), and nothing there is
// touched; a failed write leaves nothing and takes no name.
TEST_P(NewFileTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  const std::string shot = dir.File("shot.png");
  EXPECT_EQ(WriteNewFile(shot, "first"), 1);
  EXPECT_EQ(WriteNewFile(shot, "second"), 2);
  ASSERT_EQ(symlink("nowhere", dir.File("shot_3.png").c_str()), 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir.File("shot_4.png")));
  EXPECT_EQ(WriteNewFile(shot, "fifth"), 5);
  EXPECT_EQ(ReadWholeFile(shot), "first");
  EXPECT_EQ(ReadWholeFile(dir.File("shot_2.png")), "second");
  EXPECT_EQ(ReadWholeFile(dir.File("shot_5.png")), "fifth");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("shot_3.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/nowhere"));

  SetReplacingFileWriteLimit(2);
  EXPECT_EQ(WriteNewFile(shot, "not whole"), -1);
  SetReplacingFileWriteLimit(-1);
  EXPECT_FALSE(FileExists(dir.File("shot_6.png")));
  EXPECT_EQ(EntryCount(dir.Path()), 5u) << "a temporary file was left";
  EXPECT_EQ(WriteNewFile(dir.File("missing/shot.png"), "x"), -1);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NewFileTest,
                         testing::Values(NewFileSystem{"WithANoReplaceRename", false, true},
                                         NewFileSystem{"WithHardLinksOnly", true, true},
                                         NewFileSystem{"WithNeither", true, false}),
                         [](const testing::TestParamInfo<NewFileSystem>& info) { return info.param.name; });

TEST(ReplacingFileTest, ANumberedNameHasItsNumberBeforeTheExtension) {
  const struct {
    const char* name;
    int number;
    const char* numbered;
  } cases[] = {
      {"ScreenShot_2026_1213_17_28_11.png", 1, "ScreenShot_2026_1213_17_28_11.png"},
      {"ScreenShot_2026_1213_17_28_11.png", 2, "ScreenShot_2026_1213_17_28_11_2.png"},
      {"a.b.png", 12, "a.b_12.png"},
      {"Save\\shot", 3, "Save\\shot_3"},
      {"dot.folder/shot", 2, "dot.folder/shot_2"},
      {".hidden", 2, ".hidden_2"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberedFileName(c.name, c.number), c.numbered) << c.name;
}

}  // namespace
