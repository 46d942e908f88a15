// Paths into an archive from any bytes: normalising, finding the archive on
// the path, opening and reading the file inside it and searching with the
// path as a pattern must end, stay in their buffers and give back every
// handle, whatever dots, separators, drives and lead bytes the path holds.
// Each input runs in a game folder that game paths name, and in one whose
// name has no Shift-JIS form, below which paths start at an anchor.


#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FileLayerReset.h"
#include "fuzz/InScratchFolder.h"
#include "runtime/ShiftJis.h"
#include "runtime/platform/archive/ArchivePath.h"
#include "runtime/platform/archive/ArchiveReader.h"
#include "runtime/platform/base/TrackedAlloc.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TestDirectory.h"

namespace {

const TestDirectory& Scratch() {
  static const TestDirectory dir;
  return dir;
}

// A game folder that game paths name, and one they cannot ("Démo").
const char* const kGameFolders[] = {"game", "D\xC3\xA9mo"};

// The current folder's own normalised path; opens and searches reach the
// disk only for paths at or below it (a device or a pipe elsewhere could
// block).
bool StaysInGameFolder(const char* path) {
  char here[kArchivePathSize];
  if (!NormalizeArchivePath(".", here, sizeof here)) return false;
  const size_t length = std::strlen(here);
  char normal[kArchivePathSize];
  return NormalizeArchivePath(path, normal, sizeof normal) && std::strncmp(normal, here, length) == 0 &&
         (normal[length] == '\0' || normal[length] == '\\');
}

// From the root ('\\') or from an anchor ('?' up to its end), then only '\\'
// separators, no empty, "." or ".." element, no separator at the end but
// for the root.
void CheckNormalised(const char* path, size_t room) {
  char out[kArchivePathSize];
  std::memset(out, 0x7E, sizeof out);
  size_t anchor = 0;
  if (!NormalizeArchivePath(path, out, room, &anchor)) return;
  const size_t length = strnlen(out, sizeof out);
  if (length >= room || anchor > length) __builtin_trap();
  if (anchor > 0 ? (out[0] != '?' || (out[anchor] != '\0' && out[anchor] != '\\')) : out[0] != '\\') __builtin_trap();
  if (out[anchor] == '\0') return;
  if (length > anchor + 1 && out[length - 1] == '\\' && ShiftJisCutLength(out, length - 1) == length - 1) {
    __builtin_trap();
  }
  for (const char* p = out + anchor + 1; *p;) {
    const char* end = PathElementEnd(p);
    const size_t n = static_cast<size_t>(end - p);
    if (n == 0 || *end == '/') __builtin_trap();
    if ((n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.')) __builtin_trap();
    p = *end ? end + 1 : end;
  }
}

// Fills the stack below the caller with separators, so that the bytes past
// the end of a path in a callee's buffer are separators, not a zero that
// happens to stand there.
__attribute__((noinline)) void PaintStackWithSeparators() {
  volatile char paint[64 * 1024];
  for (size_t i = 0; i < sizeof paint; ++i) paint[i] = '\\';
}

void RunInCurrentFolder(const char* text) {
  ResetFileLayer();
  for (const size_t room : {kArchivePathSize, size_t{64}, size_t{2}}) CheckNormalised(text, room);

  if (!StaysInGameFolder(text)) return;
  PaintStackWithSeparators();
  const FileHandle file = FileOpenRead(text, 0);
  if (file) {
    char buffer[64];
    for (int i = 0; i < 1024 && FileReadBytes(buffer, sizeof buffer, file) > 0; ++i) {
    }
    FileCloseRead(file);
  }
  PaintStackWithSeparators();
  (void)FileSizeOf(text);

  FileInfo info;
  PaintStackWithSeparators();
  const FindHandle find = FindFirstVia(text, &info);
  if (find != -1) {
    if (strnlen(info.name, sizeof info.name) >= sizeof info.name) __builtin_trap();
    for (int i = 0; i < 64 && FindNextVia(find, &info) == 0; ++i) {
    }
    FindCloseVia(find);
  }

  ResetArchiveState();
  if (TrackedBlockCount() != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const TestDirectory& dir = Scratch();
  ArchiveWriter writer(3);
  writer.AddFile("BasicData\\Game.dat", "game information", true);
  writer.AddFile("BasicData\\Stored.bin", "stored bytes\r\nsecond line");
  writer.AddFile("MapData\\Sub\\map001.mps", "map one");
  writer.AddFile("\x95\x5C\\\x83\x5C.png", "sjis");
  writer.AddFile("\x81/a.txt", "slash in a character");
  writer.AddFolder("Empty");
  for (const char* game : kGameFolders) {
    const std::string folder(game);
    dir.Write(folder + "/Data.mva", writer.Build());
    // Named as a read past the end of the bare folder would name it.
    dir.Write(folder + "/.mva", writer.Build());
    dir.Write(folder + "/Plain/a.txt", "plain");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  for (const char* game : kGameFolders) {
    const InScratchFolder inside((Scratch().Path() + "/" + game).c_str());
    RunInCurrentFolder(path.c_str());  // up to the first NUL
  }
  return 0;
}
