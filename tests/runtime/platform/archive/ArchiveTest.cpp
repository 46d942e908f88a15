/*
 * Checks that the archive-aware file layer reads, seeks, searches and opens a game folder's files
 * inside a packed archive named for that folder, and falls back to plain files when no archive of
 * the right extension and key exists. The fixture writes archives built by ArchiveWriter into a
 * test directory, then goes through the layer's calls with Windows-style paths. Cases cover every
 * version and key, handle slots, the cache of open archives, nested, renamed and deep folders,
 * damaged or truncated archives, and the bounds on how far a compressed entry may expand. Tests
 * that replace an archive on disk call ResetArchiveState first, since a cached archive keeps
 * reading the bytes it opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/platform/archive/ArchiveCache.h"
#include "runtime/platform/archive/ArchiveFormat.h"
#include "runtime/platform/files/StreamOps.h"
#include "tests/runtime/platform/files/FileFixture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FolderNamesOfAnyKind.h"

namespace {

const std::string kGameDat = "game information";
const std::string kLong = [] {
  std::string s;
  for (int i = 0; i < 2000; ++i) s += "line " + std::to_string(i % 37) + "\r\n";
  return s;
}();

// The Data folder of a small game, as the archive tool packs it.
ArchiveWriter DataArchive(int version = 3) {
  // The third AddFile argument true stores the entry compressed; entries without it are stored as
  // they are.
  ArchiveWriter writer(version);
  writer.AddFile("BasicData\\Game.dat", kGameDat, true);
  writer.AddFile("BasicData\\CommonEvent.dat", kLong, true);
  // The same text as CommonEvent.dat but stored, so the stored and the compressed read paths can
  // be compared on equal content.
  writer.AddFile("BasicData\\Stored.bin", kLong);
  writer.AddFile("MapData\\Sub\\map001.mps", "map one");
  // Here 0x5C is the second byte of a two-byte character, so a layer that split paths at every
  // 0x5C byte would break both names.
  writer.AddFile("\x95\x5C\\\x83\x5C.png", "sjis");  // 0x5C trail bytes in folder and file
  writer.AddFile("A.B.png", "ab");
  // A folder with no entries; a search inside it lists only "." and "..".
  writer.AddFolder("Empty");
  return writer;
}

class ArchiveTest : public FileFixture {
 protected:
  void WriteArchive(const std::string& name, const ArchiveWriter& writer) { dir.Write(name, writer.Build()); }

  // Collects names in the order the layer returns them; a FindFirstVia result of -1 gives an empty
  // list, and the handle must close with 0.
  std::vector<std::string> Search(const char* pattern) {
    std::vector<std::string> names;
    FileInfo info;
    const FindHandle find = FindFirstVia(pattern, &info);
    if (find == -1) return names;
    do {
      names.push_back(info.name);
    } while (FindNextVia(find, &info) == 0);
    EXPECT_EQ(FindCloseVia(find), 0);
    return names;
  }
};

TEST_F(ArchiveTest, ReadsTheDataFolderFromItsArchiveWhateverTheCase) {
  // With this extension, Data.zema stands for the folder Data.
  SetArchiveExtension("zema");
  WriteArchive("Data.zema", DataArchive());
  // A plain file under the same name, so a read returning kGameDat proves the archive wins over
  // the plain folder.
  dir.Write("Data/BasicData/Game.dat", "plain file");
  dir.Write("Data/BasicData/OnlyPlain.dat", "plain only");

  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), kGameDat);
  EXPECT_EQ(ReadThrough("DATA\\basicdata\\GAME.DAT"), kGameDat);
  // An absolute path, with forward slashes and another letter case, reaches the archive too.
  EXPECT_EQ(ReadThrough((dir.Path() + "/data/BasicData/game.dat").c_str()), kGameDat);
  EXPECT_EQ(ReadThrough("Data\\BasicData\\CommonEvent.dat"), kLong);
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Stored.bin"), kLong);
  EXPECT_EQ(ReadThrough("Data\\MapData\\sub\\MAP001.mps"), "map one");
  // Case folding of the path must leave the two-byte names matchable.
  EXPECT_EQ(ReadThrough("data\\\x95\x5C\\\x83\x5C.PNG"), "sjis");
  // The archive stands for the whole folder: what it lacks is not found.
  EXPECT_EQ(ReadThrough("Data\\BasicData\\OnlyPlain.dat"), "<none>");
  // A folder inside the archive does not open as a file.
  EXPECT_EQ(ReadThrough("Data\\BasicData"), "<none>");
  // map001.mps lies in MapData\Sub, not directly in MapData.
  EXPECT_EQ(ReadThrough("Data\\MapData\\map001.mps"), "<none>");
  // The size reported is the uncompressed one, 17458 bytes.
  EXPECT_EQ(FileSizeOf("Data\\BasicData\\Stored.bin"), static_cast<int64_t>(kLong.size()));
  // None of these reads may write a line to the log.
  EXPECT_EQ(LogText(), "");
}

TEST_F(ArchiveTest, WithoutAnArchiveThePlainFileIsRead) {
  dir.Write("Data/BasicData/Game.dat", "plain file");
  WriteArchive("Data.zema", DataArchive());  // the default extension is "MVA"
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), "plain file");
  // Lower-case data.mva still matches the default extension MVA.
  WriteArchive("data.mva", DataArchive());
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), kGameDat);
  // With archive access turned off, the plain folder is read even though data.mva is there.
  EnableArchiveAccess(0);
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), "plain file");
}

TEST_F(ArchiveTest, EveryVersionAndKeyReads) {
  SetArchiveExtension("zema");
  for (int version = 0; version <= 3; ++version) {
    // A null key string is among the cases, next to a short and a long one.
    for (const char* key : {static_cast<const char*>(nullptr), "k", "a long key string"}) {
      ArchiveWriter writer = DataArchive(version);
      writer.SetKeyString(key);
      WriteArchive("Data.zema", writer);
      // Drops the archive cached from the previous round, so the new file and the key set next are
      // what get read.
      ResetArchiveState();
      SetArchiveKeyString(key);
      EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), kGameDat) << version << (key ? key : "");
      EXPECT_EQ(ReadThrough("Data\\BasicData\\CommonEvent.dat"), kLong) << version;
    }
  }
  // The second built-in key opens whatever key string is set.
  ArchiveWriter second = DataArchive();
  second.UseSecondKey();
  WriteArchive("Data.zema", second);
  ResetArchiveState();
  SetArchiveKeyString("unrelated");
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), kGameDat);
  // Another key string: not an archive, so the plain file (missing here).
  ArchiveWriter other = DataArchive();
  // An archive scrambled with a key string the layer was not given is not taken for an archive.
  other.SetKeyString("other");
  WriteArchive("Data.zema", other);
  ResetArchiveState();
  EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), "<none>");
}

TEST_F(ArchiveTest, ArchiveFilesReadBytesAndClampSeeks) {
  SetArchiveExtension("zema");
  ArchiveWriter writer;
  writer.AddFile("stored.bin", std::string(160, 's'));
  writer.AddFile("packed.bin", std::string(160, 'p'), true);
  WriteArchive("Data.zema", writer);
  for (const char* name : {"Data\\stored.bin", "Data\\packed.bin"}) {
    const FileHandle file = FileOpenRead(name, 0);
    ASSERT_NE(file, 0u);
    // Handles of files inside an archive carry the high bits 0xF0000000; the slot number sits in
    // the low bits.
    EXPECT_EQ(file & 0xF0000000u, 0xF0000000u);
    char buffer[100];
    EXPECT_EQ(FileReadBytes(buffer, 100, file), 100);
    // 160 bytes in all: the second read of 100 gets the remaining 60.
    EXPECT_EQ(FileReadBytes(buffer, 100, file), 60);  // the bytes read, not 0 or 1
    EXPECT_EQ(FileReadBytes(buffer, 100, file), 0);
    EXPECT_NE(FileEofVia(file), 0);
    // A seek before the start clamps to 0, reports success and clears the end-of-file state.
    EXPECT_EQ(FileSeekVia(file, -1, kSeekStart), 0);
    EXPECT_EQ(FileTellVia(file), 0);
    EXPECT_EQ(FileEofVia(file), 0);
    // A seek past the end clamps to the size, 160.
    EXPECT_EQ(FileSeekVia(file, 10, kSeekEnd), 0);
    EXPECT_EQ(FileTellVia(file), 160);
    // Position 140 leaves 20 bytes, so asking for 10 elements of 4 bytes gets only those 20.
    EXPECT_EQ(FileSeekVia(file, -20, kSeekCurrent), 0);
    EXPECT_EQ(FileReadVia(buffer, 4, 10, file), 20u);  // bytes, not elements
    EXPECT_EQ(FileIdleVia(file), 1);
    EXPECT_EQ(FileCloseRead(file), 0);
    // The slot was freed by the first close, so a second close fails.
    EXPECT_EQ(FileCloseRead(file), -1);
  }
  // The file stream operations count whole elements all the same.
  const StreamHandle s = FileOpenVia("Data\\stored.bin", 0, 1, 0);
  char buffer[200];
  // 50 elements of 4 bytes ask for 200, only 160 remain, and the stream read counts 40 whole
  // elements.
  EXPECT_EQ(GetFileStreamOps()->read(buffer, 4, 50, s), 40u);
  EXPECT_EQ(GetFileStreamOps()->close(s), 0);
}

TEST_F(ArchiveTest, ReadLineWorksInsideArchives) {
  SetArchiveExtension("zema");
  ArchiveWriter writer;
  writer.AddFile("t.txt", "one\r\ntwo\r\n", true);
  WriteArchive("Data.zema", writer);
  const FileHandle file = FileOpenRead("Data\\t.txt", 0);
  char line[16];
  // The count excludes the CRLF, which is stripped; -1 marks the end.
  EXPECT_EQ(FileReadLine(line, sizeof line, file), 3);
  EXPECT_STREQ(line, "one");
  EXPECT_EQ(FileReadLine(line, sizeof line, file), 3);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(FileReadLine(line, sizeof line, file), -1);
  FileCloseRead(file);
}

TEST_F(ArchiveTest, SearchesListDirectoriesInsideArchives) {
  SetArchiveExtension("zema");
  WriteArchive("Data.zema", DataArchive());
  // The archive's root lists "." but no "..", then its entries in stored order.
  EXPECT_EQ(Search("Data\\*"), (std::vector<std::string>{".", "BasicData", "MapData", "\x95\x5C", "A.B.png", "Empty"}));
  EXPECT_EQ(Search("data\\basicdata\\*"),
            (std::vector<std::string>{".", "..", "Game.dat", "CommonEvent.dat", "Stored.bin"}));
  // Pattern matching ignores case; A.B.png matches on its last extension.
  EXPECT_EQ(Search("Data\\*.PNG"), (std::vector<std::string>{"A.B.png"}));
  // Stored.bin stays out of *.dat.
  EXPECT_EQ(Search("Data\\BasicData\\*.dat"), (std::vector<std::string>{"Game.dat", "CommonEvent.dat"}));
  EXPECT_EQ(Search("Data\\Empty\\*"), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(Search("Data\\\x95\x5C\\*.png"), (std::vector<std::string>{"\x83\x5C.png"}));
  // A missing folder and a pattern matching nothing both end at FindFirstVia.
  EXPECT_TRUE(Search("Data\\Missing\\*").empty());
  EXPECT_TRUE(Search("Data\\*.txt").empty());

  FileInfo info;
  // A name without wildcards finds its one entry, reported under the spelling stored in the
  // archive.
  const FindHandle find = FindFirstVia("Data\\BasicData\\stored.BIN", &info);
  ASSERT_NE(find, -1);
  EXPECT_STREQ(info.name, "Stored.bin");
  EXPECT_EQ(info.isDirectory, 0);
  // The uncompressed size, 17458, fits in the low 32 bits.
  EXPECT_EQ(info.sizeLow, kLong.size());
  EXPECT_EQ(info.sizeHigh, 0u);
  // Only a lower bound on the write time reported for archive entries is checked.
  EXPECT_GE(info.lastWriteTime.year, 2014);
  FindCloseVia(find);
}

TEST_F(ArchiveTest, SlotsRunOutAt512AndMissesGiveThemBack) {
  SetArchiveExtension("zema");
  WriteArchive("Data.zema", DataArchive());
  dir.Write("plain.txt", "p");
  // Failed opens, inside the archive and out, must hand back any slot they took.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(FileOpenRead(i % 2 ? "Data\\missing.png" : "missing_a.png", 0), 0u);
  }
  EXPECT_EQ(ArchiveAwareOpenFileCount(), 0);

  std::vector<FileHandle> open;
  // Plain and archive files share one pool of 512 slots.
  for (int i = 0; i < 512; ++i) {
    const FileHandle file = FileOpenRead(i % 2 ? "Data\\A.B.png" : "plain.txt", 0);
    ASSERT_NE(file, 0u) << i;
    open.push_back(file);
  }
  // The 513th open fails and the layer logs its fixed message, matched below byte for byte.
  EXPECT_EQ(FileOpenRead("plain.txt", 0), 0u);
  EXPECT_NE(LogText().find("\x93\xAF\x8E\x9E\x82\xC9\x8A\x4A\x82\xAF\x82\xE9\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC"
                           "\x90\x94\x82\xAA\x8C\xC0\x8A\x45\x82\xF0\x92\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD\r\n"),
            std::string::npos);
  EXPECT_EQ(FileCloseRead(open[7]), 0);
  // The slot freed at index 7 is the lowest free one, so the next open gets it.
  open[7] = FileOpenRead("Data\\A.B.png", 0);
  EXPECT_EQ(open[7], 7u | 0xF0000000u);  // the first free slot
  for (const FileHandle file : open) EXPECT_EQ(FileCloseRead(file), 0);
  EXPECT_EQ(ArchiveAwareOpenFileCount(), 0);
}

TEST_F(ArchiveTest, UnusedArchivesCloseAndOpenAgainFromDisk) {
  SetArchiveExtension("zema");
  ArchiveWriter first;
  first.AddFile("x.txt", "first");
  WriteArchive("Data.zema", first);
  // Holding this handle keeps the cached archive in use.
  const FileHandle held = FileOpenRead("Data\\x.txt", 0);
  EXPECT_EQ(ReadThrough("Data\\x.txt"), "first");

  // A new file in its place; the cached archive keeps reading the old one.
  ArchiveWriter second;
  second.AddFile("x.txt", "second");
  WriteArchive("New.zema", second);
  // Replaces Data.zema on disk while the old archive stays cached.
  std::filesystem::rename(dir.File("New.zema"), dir.File("Data.zema"));
  CloseUnusedArchives();  // still in use: stays cached
  EXPECT_EQ(ReadThrough("Data\\x.txt"), "first");
  FileCloseRead(held);
  // With the handle closed, the archive is unused and closes, so the next read opens the new file.
  CloseUnusedArchives();
  EXPECT_EQ(ReadThrough("Data\\x.txt"), "second");
}

TEST_F(ArchiveTest, NestedArchivesAreFoundFromTheTopDown) {
  SetArchiveExtension("zema");
  ArchiveWriter game;
  game.AddFile("Data\\x.txt", "from the game archive");
  WriteArchive("Game.zema", game);
  ArchiveWriter data;
  data.AddFile("x.txt", "from the data archive");
  // This Data.zema lies in a plain Game folder, but Game.zema above it stands for all of Game and
  // is searched first.
  dir.Write("Game/Data.zema", data.Build());
  EXPECT_EQ(ReadThrough("Game\\Data\\x.txt"), "from the game archive");
}

TEST_F(ArchiveTest, ArchivesAreFoundBelowACurrentFolderOfAnyName) {
  SetArchiveExtension("zema");
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    ArchiveWriter data;
    data.AddFile("x.txt", c.name);
    dir.Write(c.name + "/Data.zema", data.Build());
    // Relative paths then resolve below this folder, whatever characters its name holds.
    const ScopedCurrentDirectory inside(dir.File(c.name));
    EXPECT_EQ(ReadThrough("Data\\x.txt"), c.name) << c.name;
    // ".." is resolved before lookup, so a missing sub folder does not matter.
    EXPECT_EQ(ReadThrough("data\\sub\\..\\X.TXT"), c.name) << c.name;
    EXPECT_EQ(Search("Data\\*.txt"), std::vector<std::string>{"x.txt"}) << c.name;
  }
  // Two folders shown alike ("D??mo") keep their own archives, also once
  // both are open.
  const std::string first = reinterpret_cast<const char*>(u8"Démo");
  const std::string second = reinterpret_cast<const char*>(u8"Dèmo");
  for (const std::string& name : {first, second}) {
    ArchiveWriter data;
    data.AddFile("x.txt", name);
    dir.Write(name + "/Data.zema", data.Build());
  }
  // first comes twice: after second has been opened, first must still get its own archive and not
  // the one cached for the other name.
  for (const std::string& name : {first, second, first}) {
    const ScopedCurrentDirectory inside(dir.File(name));
    EXPECT_EQ(ReadThrough("Data\\x.txt"), name);
  }
  EXPECT_EQ(LogText(), "");
}

// Fills the stack below the caller with separators, so that the bytes past
// the end of a path in a callee's buffer are separators, not a zero that
// happens to stand there.
__attribute__((noinline)) void PaintStackWithSeparators() {
  // volatile keeps the writes from being dropped; 64 KiB covers the stack a callee's path buffer
  // may use.
  volatile char paint[64 * 1024];
  for (size_t i = 0; i < sizeof paint; ++i) paint[i] = '\\';
}

TEST_F(ArchiveTest, TheCurrentFolderItselfIsInNoArchiveWhateverItsName) {
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    // The archive a read past the end of the bare current folder would
    // build from separators: the one named for an empty folder name.
    ArchiveWriter data;
    data.AddFile("x.txt", c.name);
    // No extension is set here, so the default MVA applies and ".MVA" is the archive an empty
    // folder name would map to.
    dir.Write(c.name + "/.MVA", data.Build());
    dir.Write(c.name + "/Data.MVA", data.Build());
    const ScopedCurrentDirectory inside(dir.File(c.name));
    // Each path names the current folder itself, directly or through "..".
    for (const char* path : {".", "", "Data\\..", "data\\sub\\..\\.."}) {
      char inner[kArchivePathSize];
      PaintStackWithSeparators();
      // ResolveArchivePath gives a slot, with the path inside the archive in inner, or -1.
      const int slot = ResolveArchivePath(path, inner);
      EXPECT_EQ(slot, -1) << c.name << ": '" << path << "'";
      // Gives back a slot wrongly taken, so the next cases start from none held.
      if (slot >= 0) ReleaseArchive(slot);
      EXPECT_EQ(FileOpenRead(path, 0), 0u) << c.name << ": '" << path << "'";
    }
    // A real path below still reaches Data.MVA.
    EXPECT_EQ(ReadThrough("Data\\x.txt"), c.name);
    // Closes the cached archives, so each folder name opens its own.
    ResetArchives();
  }
}

TEST_F(ArchiveTest, ArchivesAreFoundBelowAFolderDeeperThanAPathMayBe) {
  const DeepFolder deep(dir.Path());
  SetArchiveExtension("zema");
  ArchiveWriter data;
  data.AddFile("x.txt", "deep");
  deep.Write("Data.zema", data.Build());
  const ScopedCurrentDirectory outside(dir.Path());
  deep.Enter();
  EXPECT_EQ(ReadThrough("Data\\x.txt"), "deep");
  EXPECT_EQ(ReadThrough("Data\\missing.txt"), "<none>");
  char inner[kArchivePathSize];
  // The deep current folder itself is in no archive either.
  EXPECT_EQ(ResolveArchivePath(".", inner), -1);
}

TEST_F(ArchiveTest, DamagedArchivesAreNotArchives) {
  SetArchiveExtension("zema");
  dir.Write("Data/BasicData/Game.dat", "plain file");
  const ArchiveWriter writer = DataArchive();
  const std::string good = writer.Build();
  const ArchiveWriter::Layout layout = writer.LastLayout();
  const std::string key = writer.Key();

  // Each edit is made in the clear and scrambled again.
  auto edited = [&](size_t at, uint32_t value) {
    // Unscrambles a copy, writes the 32-bit value at byte offset at, and scrambles again, since
    // ArchiveXor applied twice gives back the bytes.
    std::string bytes = good;
    ArchiveXor(&bytes, key);
    std::memcpy(bytes.data() + at, &value, 4);
    ArchiveXor(&bytes, key);
    return bytes;
  };
  // Entries in order: the root's BasicData, MapData, a Shift-JIS folder,
  // A.B.png and Empty, then BasicData's Game.dat (compressed) and the rest.
  const size_t table = layout.tableOffset;
  // The root's directory record, the first in the directory table.
  const size_t root = table + layout.directoryTableOffset;
  // Byte offset of a field of the entry at index, inside the entry table.
  auto entry = [&](size_t index, size_t field) { return table + layout.entryTableOffset + index * layout.entrySize + field; };
  // By the order above: index 1 is MapData, 3 is A.B.png (stored), 5 is Game.dat (compressed).
  const size_t aFolder = 1, aStoredFile = 3, aCompressedFile = 5;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 4", edited(0, 0x00045654)},
      {"table beyond the file", edited(4, 0x7FFFFFFF)},
      {"data area beyond the file", edited(8, 0x7FFFFFFF)},
      {"table offset beyond the file", edited(12, static_cast<uint32_t>(good.size()))},
      {"entry table beyond the block", edited(16, 0x7FFFFFFF)},
      {"directory table beyond the block", edited(20, 0x7FFFFFFF)},
      {"root entry count", edited(root + 8, 0x10000000)},
      {"root first entry", edited(root + 12, 0xFFFFFFF0)},
      {"parent of the root", edited(root + 4, 0x7FFFFFF0)},
      {"name record offset", edited(entry(0, 0), 0x7FFFFFFF)},
      {"name length", edited(table, 0xFFFF)},
      {"unterminated name", edited(table + 12, 0x41414141)},  // "BasicData": 12 bytes a copy
      {"subdirectory record", edited(entry(aFolder, 32), 0x7FFFFFF0)},
      {"data offset", edited(entry(aStoredFile, 32), 0x7FFFFFFF)},
      {"size of a stored file", edited(entry(aStoredFile, 36), 0x7FFFFFFF)},
      {"compressed size", edited(entry(aCompressedFile, 40), 0x7FFFFFFE)},
      {"compressed size below the head", edited(entry(aCompressedFile, 40), 8)},
      {"a size no code can make", edited(entry(aCompressedFile, 36), 0x7FFFFFFF)},
  };
  // Every damage must reject the whole archive, so the plain Game.dat is read instead.
  for (const Case& c : cases) {
    dir.Write("Data.zema", c.bytes);
    ResetArchiveState();
    EXPECT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), "plain file") << c.what;
    // Leaves nothing from this case cached for the next one.
    ResetArchiveState();
  }

  // Every truncation of a small archive.
  ArchiveWriter small;
  small.AddFile("BasicData\\Game.dat", kGameDat, true);
  small.AddFile("BasicData\\x.bin", "x");
  const std::string whole = small.Build();
  // Every length from 0 up to one byte short of the whole archive.
  for (size_t length = 0; length < whole.size(); ++length) {
    dir.Write("Data.zema", whole.substr(0, length));
    ResetArchiveState();
    ASSERT_EQ(ReadThrough("Data\\BasicData\\Game.dat"), "plain file") << length;
  }
}

TEST_F(ArchiveTest, ADamagedEntryFailsItsOpenOnly) {
  SetArchiveExtension("zema");
  ArchiveWriter writer;
  writer.AddFile("bad.dat", kLong, true);
  writer.AddFile("good.dat", "fine");
  std::string bytes = writer.Build();
  ArchiveXor(&bytes, writer.Key());
  bytes[24 + 4] = 20;  // the code of bad.dat ends early: too few bytes come out
  bytes[24 + 5] = bytes[24 + 6] = bytes[24 + 7] = 0;
  ArchiveXor(&bytes, writer.Key());
  dir.Write("Data.zema", bytes);
  // Only the damaged entry fails; the archive still opens and good.dat reads.
  EXPECT_EQ(ReadThrough("Data\\bad.dat"), "<none>");
  EXPECT_EQ(ReadThrough("Data\\good.dat"), "fine");

  // A stated size that the entry does not have.
  ArchiveWriter other;
  other.AddFile("bad.dat", kLong, true);
  bytes = other.Build();
  ArchiveXor(&bytes, other.Key());
  bytes[24] ^= 1;  // the head's uncompressed size
  ArchiveXor(&bytes, other.Key());
  dir.Write("Data.zema", bytes);
  ResetArchiveState();
  EXPECT_EQ(ReadThrough("Data\\bad.dat"), "<none>");
  // The failed opens leave no slot taken.
  EXPECT_EQ(ArchiveAwareOpenFileCount(), 0);
}


// Edits a built archive in the clear: 32-bit fields at file offsets.
std::string EditArchive(const ArchiveWriter& writer, std::string bytes,
                        std::initializer_list<std::pair<size_t, uint32_t>> edits) {
  // Same edit as the lambda in DamagedArchivesAreNotArchives, but for any number of fields at
  // once.
  ArchiveXor(&bytes, writer.Key());
  for (const auto& [at, value] : edits) std::memcpy(bytes.data() + at, &value, 4);
  ArchiveXor(&bytes, writer.Key());
  return bytes;
}

TEST_F(ArchiveTest, FoldersMayShareEntriesAndEveryEntryIsStillChecked) {
  SetArchiveExtension("zema");
  ArchiveWriter writer;
  writer.AddFile("a.txt", "A");
  writer.AddFile("b.txt", "B", true);
  writer.AddFolder("Sub");
  const std::string good = writer.Build();
  const ArchiveWriter::Layout layout = writer.LastLayout();
  // Sub's directory record follows the root's.
  const size_t sub = layout.tableOffset + layout.directoryTableOffset + kArchiveDirectoryRecordSize;

  // Sub lists the root's three entries, itself among them.
  dir.Write("Data.zema", EditArchive(writer, good, {{sub + kDirectoryCount, 3}, {sub + kDirectoryFirstEntry, 0}}));
  EXPECT_EQ(ReadThrough("Data\\Sub\\a.txt"), "A");
  EXPECT_EQ(ReadThrough("Data\\Sub\\Sub\\Sub\\b.txt"), "B");
  EXPECT_EQ(ReadThrough("Data\\b.txt"), "B");

  // Half an entry further on, the same bytes are other entries, checked on
  // their own: the archive does not open.
  dir.Write("Data.zema", EditArchive(writer, good,
                                     {{sub + kDirectoryCount, 2}, {sub + kDirectoryFirstEntry, kArchiveEntrySize / 2}}));
  ResetArchiveState();
  EXPECT_EQ(ReadThrough("Data\\a.txt"), "<none>");
}

TEST_F(ArchiveTest, ACompressedFileReadWholeIsDecompressedIntoTheCallersBufferOnly) {
  SetArchiveExtension("zema");
  const std::string text(200000, 'z');
  ArchiveWriter writer;
  writer.AddFile("big.bin", text, true);
  WriteArchive("Data.zema", writer);

  const FileHandle file = FileOpenRead("Data\\big.bin", 0);
  ASSERT_NE(file, 0u);
  // At open only the compressed code is held, well under 10000 bytes.
  EXPECT_LT(TrackedTotalSize(), 10000) << "only the code is held at open";
  std::string whole(text.size(), '\0');
  // A whole read from position 0 decompresses straight into the caller's buffer.
  EXPECT_EQ(FileReadBytes(whole.data(), whole.size(), file), static_cast<int>(text.size()));
  EXPECT_TRUE(whole == text);
  EXPECT_LT(TrackedTotalSize(), 10000);
  EXPECT_EQ(FileReadBytes(whole.data(), 1, file), 0);

  // Reading again in parts decompresses it once into memory.
  EXPECT_EQ(FileSeekVia(file, 5, kSeekStart), 0);
  char part[10];
  EXPECT_EQ(FileReadBytes(part, sizeof part, file), 10);
  EXPECT_EQ(std::string(part, 10), text.substr(5, 10));
  EXPECT_GE(TrackedTotalSize(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(FileSeekVia(file, 0, kSeekStart), 0);
  EXPECT_EQ(FileReadBytes(whole.data(), whole.size(), file), static_cast<int>(text.size()));
  EXPECT_TRUE(whole == text);
  FileCloseRead(file);
  // Closing frees the decompressed copy.
  EXPECT_LT(TrackedTotalSize(), 10000) << "closing gives the data back";
}

TEST_F(ArchiveTest, AnEntryStatingMoreThanTheLoaderTakesIsRefusedAtOpen) {
  SetArchiveExtension("zema");
  // Noise does not compress, so the code is long enough for the stated size
  // to pass the check of what a code of its length could make.
  std::string noise(2100000, '\0');
  std::mt19937 random(5);
  // A fixed seed gives the same noise on each run.
  for (char& c : noise) c = static_cast<char>(random());
  ArchiveWriter writer;
  writer.AddFile("bomb.bin", noise, true);
  writer.AddFile("fine.txt", "fine", true);
  const std::string good = writer.Build();
  const ArchiveWriter::Layout layout = writer.LastLayout();
  const size_t entry = layout.tableOffset + layout.entryTableOffset;
  const uint32_t stated = static_cast<uint32_t>(kMaxWholeFileSize) + 1;
  // The stated size is written both in the entry's size field and in the head of its code, which
  // begins right after the archive header.
  dir.Write("Data.zema", EditArchive(writer, good, {{entry + kEntrySize, stated}, {kArchiveHeaderSize, stated}}));
  EXPECT_EQ(ReadThrough("Data\\bomb.bin"), "<none>");
  EXPECT_EQ(ReadThrough("Data\\fine.txt"), "fine");

  // At the cap itself the code is read and checked, and found short.
  const uint32_t atCap = static_cast<uint32_t>(kMaxWholeFileSize);
  // One byte lower the cap check passes, the code is decompressed, and the result falls short of
  // the stated size, so the open still fails.
  dir.Write("Data.zema", EditArchive(writer, good, {{entry + kEntrySize, atCap}, {kArchiveHeaderSize, atCap}}));
  ResetArchiveState();
  EXPECT_EQ(ReadThrough("Data\\bomb.bin"), "<none>");
  EXPECT_EQ(ArchiveAwareOpenFileCount(), 0);
}

TEST_F(ArchiveTest, AnEntryExpandingBeyondWhatItsCodePaysForIsRefusedAtOpen) {
  SetArchiveExtension("zema");
  // Real codes of runs that decompress to what they state: 20,000 runs make
  // an 80,010-byte code, which pays for 1024 times its length + 64 MiB.
  constexpr uint32_t kRuns = 20000;
  // 1024 * 80010 + 67108864 = 149039104 bytes is the largest size this code may state.
  const uint32_t paidFor = static_cast<uint32_t>(kArchiveMaxExpansion * (10 + 4 * kRuns) + kArchiveExpansionAllowance);
  struct Case {
    uint32_t size;
    bool opens;
  };
  // Exactly the bound opens, one byte more is refused, and 64 MiB lies well inside it.
  for (const Case c : {Case{paidFor, true}, Case{paidFor + 1, false}, Case{64u << 20, true}}) {
    ArchiveWriter writer;
    // AddCode places the code as given, without the writer compressing anything.
    writer.AddCode("runs.bin", ArchiveRunCode(c.size, kRuns));
    writer.AddFile("fine.txt", "fine", true);
    dir.Write("Data.zema", writer.Build());
    ResetArchiveState();
    const FileHandle file = FileOpenRead("Data\\runs.bin", 0);
    EXPECT_EQ(file != 0, c.opens) << c.size;
    if (file) FileCloseRead(file);
    EXPECT_EQ(ReadThrough("Data\\fine.txt"), "fine");
    // Under 1 MiB tracked: the run lengths are summed, not expanded, when the entry opens.
    EXPECT_LT(TrackedTotalSize(), 1 << 20) << "the runs are checked, not decompressed, at open";
  }
  EXPECT_EQ(ArchiveAwareOpenFileCount(), 0);
}

// A blank bitmap is the densest real data: the writer packs it close to the
// code's own limit, and the bound still lets it through up to 128 MiB.
TEST_F(ArchiveTest, ABlankBitmapPacksBelowTheExpansionBound) {
  // 4 MiB of zero bytes behind a "BM" mark.
  std::string bitmap(4u << 20, '\0');
  std::memcpy(bitmap.data(), "BM", 2);
  const std::string code = CompressArchiveData(bitmap);
  const double ratio = static_cast<double>(bitmap.size()) / static_cast<double>(code.size());
  EXPECT_GT(ratio, 1024) << "the writer packs blanks densely";
  // Below twice the expansion bound, so the writer's density stays within reach of the allowance.
  EXPECT_LT(ratio, 2 * kArchiveMaxExpansion);
  // Packed as densely, 128 MiB of blank is still paid for.
  const uint64_t blank = uint64_t{128} << 20;
  // ArchiveExpansionAllowed takes the uncompressed size and the code length; 128 MiB of blank at
  // the same ratio must pass.
  EXPECT_TRUE(ArchiveExpansionAllowed(blank, static_cast<uint64_t>(static_cast<double>(blank) / ratio)));
}

}  // namespace
