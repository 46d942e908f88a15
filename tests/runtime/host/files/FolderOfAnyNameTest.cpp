// Folders whose names a game path may have no way to write: the current
// folder is held and entered again by its descriptor, files are found below
// it, and its game path is only shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/host/files/GamePath.h"
#include "runtime/host/files/HeldFolder.h"
#include "runtime/host/files/HostDirectory.h"
#include "runtime/host/files/HostFile.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FolderNamesOfAnyKind.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TestDirectory.h"

namespace {

TEST(FolderOfAnyNameTest, TheCurrentFolderIsHeldAndEnteredAgainByItsDescriptor) {
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    const TestDirectory dir;
    dir.Write(c.name + "/Data/a.txt", "below");
    const std::string game = dir.File(c.name);
    const ScopedCurrentDirectory inside(game);

    const std::string current = HostCurrentFolder();
    EXPECT_EQ(current, std::filesystem::current_path().string()) << c.name;
    EXPECT_EQ(GamePathCanName(current), c.gamePathNames) << c.name;
    char shown[4096];
    ASSERT_TRUE(HostGetCurrentDirectory(shown, sizeof shown)) << c.name;
    EXPECT_EQ(HostPathFromGamePath(shown) == current, c.gamePathNames) << c.name << " shown as " << shown;

    const HeldFolder kept = HostHoldCurrentFolder();
    ASSERT_TRUE(kept) << c.name;
    EXPECT_EQ(HeldFolderShownName(kept), game) << c.name;
    std::filesystem::current_path(dir.Path());
    // Found below the held folder from elsewhere, whatever the letter case.
    const HostFile file = HostOpenFileRead("DATA\\A.TXT", HeldFolderPath(kept));
    ASSERT_NE(file, kNoHostFile) << c.name;
    EXPECT_EQ(HostFileSize(file), 5) << c.name;
    HostCloseFile(file);
    EXPECT_TRUE(HostAppendToFileIn(kept, "Log.txt", "x", 1)) << c.name;
    EXPECT_EQ(ReadWholeFile(game + "/Log.txt"), "x") << c.name;

    ASSERT_TRUE(HostEnterHeldFolder(kept)) << c.name;
    EXPECT_EQ(std::filesystem::current_path().string(), game) << c.name;
  }
  EXPECT_FALSE(HostEnterHeldFolder(nullptr));
}

TEST(FolderOfAnyNameTest, ATemporaryFilesNameLeadsBackToItWhateverTheTemporaryFolderIsNamed) {
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    const TestDirectory dir;
    const std::string temporary = dir.File(c.name);
    std::filesystem::create_directories(temporary);
    const ScopedEnvironmentVariable tmpdir("TMPDIR", temporary);
    std::string name;
    const HostFile file = HostCreateTempFile(&name);
    ASSERT_NE(file, kNoHostFile) << c.name;
    EXPECT_TRUE(HostWriteFile(file, "abc", 3));
    HostCloseFile(file);
    // Where a game path cannot name TMPDIR, the file goes to /tmp.
    const std::string host = HostPathFromGamePath(name.c_str());
    EXPECT_EQ(host.rfind(c.gamePathNames ? temporary + "/" : std::string("/tmp/"), 0), 0u) << c.name << ": " << host;
    EXPECT_EQ(ReadWholeFile(host), "abc") << c.name;
    EXPECT_TRUE(HostDeleteFile(name.c_str())) << c.name;
  }
}

}  // namespace
