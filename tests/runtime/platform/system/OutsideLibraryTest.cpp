// The program's own folder, its files, and outside libraries loaded by game
// path.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/Movan.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FolderNamesOfAnyKind.h"
#include "tests/support/TestDirectory.h"

namespace {

// On failure this gives "(none)" instead of whatever the buffer holds, so a failed call shows up
// as a readable mismatch.
std::string ExecutableFolder() {
  char folder[4096];
  return GetExecutableFolder(folder, sizeof folder) == 0 ? folder : "(none)";
}

TEST(ExecutableFolderTest, IsTheRunningProgramsFolderEndingInABackslash) {
  // The expected folder is the canonical path plus a separator, with every `/` turned into `\`. So
  // "/a/b" becomes "\a\b\".
  std::string expected = std::filesystem::canonical(MOVAN_TEST_PROGRAM_FOLDER).string() + "/";
  for (char& c : expected) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(ExecutableFolder(), expected);
  char small[4];
  // A 4-byte buffer is too small for the folder, so the call reports -1.
  EXPECT_EQ(GetExecutableFolder(small, sizeof small), -1) << "does not fit";

  // The override is kept as given with only a `\` added. A null pointer restores the real folder.
  SetExecutableFolder("/elsewhere");
  EXPECT_EQ(ExecutableFolder(), "/elsewhere\\");
  SetExecutableFolder(nullptr);
  EXPECT_EQ(ExecutableFolder(), expected);
}

TEST(OutsideLibraryTest, ABareNameIsLookedForInTheCurrentFolderOnly) {
  // `libc.so.6` sits in the system's library folders but not in the current one, so 0 shows there
  // is no fallback to those folders.
  EXPECT_EQ(LoadSharedLibrary("libc.so.6"), 0u) << "never from the system's folders";
  const TestDirectory dir;
  std::filesystem::copy_file(MOVAN_TEST_LIBRARY, dir.File("aquestalk.dll"));
  const ScopedCurrentDirectory inside(dir.Path());
  // Any letter case, as every game path.
  const uintptr_t library = LoadSharedLibrary("AquesTalk.dll");
  ASSERT_NE(library, 0u);
  EXPECT_NE(FindLibraryEntry(library, "AquesTalk_FreeWave"), nullptr);
  // The test library exports the first name but not the second, so a missing entry gives null.
  EXPECT_EQ(FindLibraryEntry(library, "AquesTalk_Synthe"), nullptr);
  EXPECT_EQ(FreeSharedLibrary(library), 0);
  // Freeing handle 0 fails with -1.
  EXPECT_EQ(FreeSharedLibrary(0), -1);
  EXPECT_EQ(LoadSharedLibrary("missing.dll"), 0u);
}

TEST(OutsideLibraryTest, TheProgramsFolderOfAnyNameGivesItsFilesWithoutLeavingTheCurrentFolder) {
  const TestDirectory dir;
  // The current folder: a game folder that no game path names either.
  const std::string game = dir.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(game);
  const ScopedCurrentDirectory inside(game);
  // For each kind of name, the library is put in its own folder, which becomes the program's
  // folder, while the current folder stays the game folder.
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    const std::string program = dir.File("programs/" + c.name);
    std::filesystem::create_directories(program);
    std::filesystem::copy_file(MOVAN_TEST_LIBRARY, program + "/aquestalk.dll");
    SetExecutableFolder(program.c_str());
    EXPECT_EQ(IsExecutableFolderFileReadable("AquesTalk.dll"), 1) << c.name;
    EXPECT_EQ(IsExecutableFolderFileReadable("missing.dll"), 0) << c.name;
    const uintptr_t library = LoadExecutableFolderLibrary("AquesTalk.dll");
    ASSERT_NE(library, 0u) << c.name;
    EXPECT_NE(FindLibraryEntry(library, "AquesTalk_FreeWave"), nullptr) << c.name;
    EXPECT_EQ(FreeSharedLibrary(library), 0);
    EXPECT_EQ(LoadExecutableFolderLibrary("missing.dll"), 0u) << c.name;
    // Reading or loading from the program's folder must leave the current folder where it was.
    EXPECT_EQ(std::filesystem::current_path().string(), game) << c.name;
  }
  // The program's own folder holds this test program.
  SetExecutableFolder(nullptr);
  EXPECT_EQ(IsExecutableFolderFileReadable("PLATFORM_SYSTEM_TESTS"), 1);
  // An empty name and a null name both read as unreadable.
  EXPECT_EQ(IsExecutableFolderFileReadable(""), 0);
  EXPECT_EQ(IsExecutableFolderFileReadable(nullptr), 0);
}

}  // namespace
