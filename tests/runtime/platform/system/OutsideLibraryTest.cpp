// The program's own folder, and outside libraries loaded by game path.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/Movan.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TestDirectory.h"

namespace {

std::string ExecutableFolder() {
  char folder[4096];
  return GetExecutableFolder(folder, sizeof folder) == 0 ? folder : "(none)";
}

TEST(ExecutableFolderTest, IsTheRunningProgramsFolderEndingInABackslash) {
  std::string expected = std::filesystem::canonical(MOVAN_TEST_PROGRAM_FOLDER).string() + "/";
  for (char& c : expected) {
    if (c == '/') c = '\\';
  }
  EXPECT_EQ(ExecutableFolder(), expected);
  char small[4];
  EXPECT_EQ(GetExecutableFolder(small, sizeof small), -1) << "does not fit";

  SetExecutableFolder("/elsewhere");
  EXPECT_EQ(ExecutableFolder(), "/elsewhere\\");
  SetExecutableFolder(nullptr);
  EXPECT_EQ(ExecutableFolder(), expected);
}

TEST(OutsideLibraryTest, ABareNameIsLookedForInTheCurrentFolderOnly) {
  EXPECT_EQ(LoadSharedLibrary("libc.so.6"), 0u) << "never from the system's folders";
  const TestDirectory dir;
  std::filesystem::copy_file(MOVAN_TEST_LIBRARY, dir.File("aquestalk.dll"));
  const ScopedCurrentDirectory inside(dir.Path());
  // Any letter case, as every game path.
  const uintptr_t library = LoadSharedLibrary("AquesTalk.dll");
  ASSERT_NE(library, 0u);
  EXPECT_NE(FindLibraryEntry(library, "AquesTalk_FreeWave"), nullptr);
  EXPECT_EQ(FindLibraryEntry(library, "AquesTalk_Synthe"), nullptr);
  EXPECT_EQ(FreeSharedLibrary(library), 0);
  EXPECT_EQ(FreeSharedLibrary(0), -1);
  EXPECT_EQ(LoadSharedLibrary("missing.dll"), 0u);
}

}  // namespace
