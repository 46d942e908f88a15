// Time and peak memory of the readers on the worst game folders we know how
// to make: folders sharing one entry range in an archive, an entry stating
// 4 GB (a compression bomb), an entry of 1 MB really decompressing to 2 GB,
// an entry of 64 MiB packed into a few KB,
// databases of types whose records hold nothing, a map one tile high, a map
// of millions of events, a database of millions of definitions, 64 MB
// command lists (of the smallest commands, of empty strings, of routes of
// the most steps), save files, map scene records and picture records whose
// counts say 65535 or the most their fields allow, and the largest save
// filled by one list of the smallest entries; and for every image format a
// header stating the largest size the format allows over a few bytes, and
// the largest image the reader's check on its bytes admits.
//
// Every case runs in a fresh process (this program again, with --run), so
// that its peak resident memory is its own. Each row shows the input size N,
// the time (wall, and CPU since a shared machine stretches the wall time; the
// bound is on wall time), the peak resident memory above the process's start,
// and the bound the case keeps; the program fails when a case passes its
// bound.
//
// Usage: hostile_input_resources [case...]   (no case: every case)
// Each case runs three times (the fastest time and the largest peak count);
// HOSTILE_INPUT_RUNS=n asks for n runs.

#include <sys/wait.h>
#include <zlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/data/CommonEventList.h"
#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/data/database/Database.h"
#include "engine/data/file/FileBuffer.h"
#include "engine/data/map/MapData.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/pictures/PictureList.h"
#include "engine/saves/SavePath.h"
#include "engine/saves/SaveSlotCache.h"
#include "runtime/Movan.h"
#include "runtime/platform/archive/ArchiveFormat.h"
#include "runtime/graphics/imagefile/LoadImageFile.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/BgraFileWriter.h"
#include "tests/support/BmpFileWriter.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/DdsFileWriter.h"
#include "tests/support/ImageLibraryFixtures.h"
#include "tests/support/MapFileWriter.h"
#include "tests/support/TestDirectory.h"
#include "tests/support/TgaFileWriter.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// The aim for any file of n bytes: 100 ms per MB, 8 n + 64 MiB; 10 ms more
// for opening the files whatever their size.
double AimSeconds(double n) { return 0.010 + 0.1 * n / 1e6; }
double AimBytes(double n) { return 8 * n + 64 * kMiB; }

struct Bound {
  double seconds;
  double bytes;
  const char* stated;
};

struct Case {
  const char* name;
  const char* file;      // the input, under the game folder
  const char* what;
  bool expectLoaded;     // else the reader must refuse it
  std::function<bool()> read;
  std::function<Bound(double n)> bound;
};

// ---- inputs ---------------------------------------------------------------

std::string NameRecord(const std::string& name) {
  const size_t units = (name.size() + 4) / 4;
  ByteWriter out;
  uint32_t sum = 0;
  for (unsigned char c : name) sum += c;
  out.U16(static_cast<uint16_t>(units)).U16(static_cast<uint16_t>(sum));
  std::string padded = name;
  padded.resize(4 * units, '\0');
  out.Raw(padded).Raw(padded);  // the name is upper case already
  return out.Bytes();
}

// One stored file F.TXT and folders named D, all listing the same range:
// every entry of the root, the folders themselves included.
std::string OverlappingFolderArchive(uint32_t entries) {
  const std::string data = "hello";
  const std::string fileName = NameRecord("F.TXT");
  const std::string names = fileName + NameRecord("D");
  ByteWriter table;
  table.Raw(names);
  const uint32_t folderName = static_cast<uint32_t>(fileName.size());
  for (uint32_t i = 0; i < entries; ++i) {
    const bool folder = i > 0;
    table.U32(folder ? folderName : 0).U32(folder ? kArchiveDirectoryAttribute : 0x20).U64(0).U64(0).U64(0);
    table.U32(folder ? static_cast<uint32_t>(i * kArchiveDirectoryRecordSize) : 0);
    table.U32(folder ? 0 : static_cast<uint32_t>(data.size())).U32(folder ? 0 : kArchiveStored);
  }
  for (uint32_t i = 0; i < entries; ++i) table.U32(0).U32(i == 0 ? kArchiveNoParent : 0).U32(entries).U32(0);
  const uint32_t entryTable = static_cast<uint32_t>(names.size());
  ByteWriter out;
  out.Raw("MV").U16(3).U32(static_cast<uint32_t>(table.Size())).U32(kArchiveHeaderSize);
  out.U32(static_cast<uint32_t>(kArchiveHeaderSize + data.size())).U32(entryTable);
  out.U32(entryTable + entries * static_cast<uint32_t>(kArchiveEntrySize));
  out.Raw(data).Raw(table.Bytes());
  ArchiveXor(&out.Bytes(), ArchiveWriter().Key());
  return out.Bytes();
}

// A compressed entry of noise (the code as long as the data) whose entry
// and code head state 4 GB less 16 bytes: within what a code of its length
// could make, far beyond what the loader takes.
std::string BombArchive() {
  std::string noise(2200000, '\0');
  std::mt19937 random(9);
  for (char& c : noise) c = static_cast<char>(random());
  ArchiveWriter writer;
  writer.AddFile("BOMB.BIN", noise, true);
  std::string bytes = writer.Build();
  const ArchiveWriter::Layout& layout = writer.LastLayout();
  ArchiveXor(&bytes, writer.Key());
  const uint32_t stated = 0xFFFFFFF0u;
  std::memcpy(bytes.data() + layout.tableOffset + layout.entryTableOffset + kEntrySize, &stated, 4);
  std::memcpy(bytes.data() + kArchiveHeaderSize, &stated, 4);
  ArchiveXor(&bytes, writer.Key());
  return bytes;
}

// An entry of about 1 MB of code that really decompresses to the cap:
// runs of zeros, about 2048 bytes out for each byte in.
std::string RunsArchive() {
  ArchiveWriter writer;
  writer.AddCode("RUNS.BIN", ArchiveRunCode(static_cast<uint32_t>(kMaxWholeFileSize), 262144));
  return writer.Build();
}

std::string PackedArchive(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; i += 4096) text[i] = static_cast<char>('a' + i / 4096 % 26);
  ArchiveWriter writer;
  writer.AddFile("BIG.BIN", text, true);
  return writer.Build();
}

// Types of 8 bytes each (item count 0, a record count): records without
// values cost the file nothing.
std::string EmptyTypesDatabase(int32_t types, int32_t recordsEach) {
  ByteWriter body;
  body.U8(0xC1).I32(types);
  for (int32_t t = 0; t < types; ++t) body.I32(0).I32(recordsEach);
  body.U8(0xC1);
  return FrameDataFile(body.Bytes(), 10, {0x11, 0x22, 0x33});
}

// One common event holding the commands; commandBytes is one command record.
std::string CommandListFile(const std::string& commandRecord, int32_t count, int32_t statedCount) {
  ByteWriter body;
  body.U8(0x8F).I32(1);
  body.U8(0x8E).I32(0).U8(0).I32(0).I32(0).U8(0).U8(0).Text("big");
  body.I32(statedCount);
  std::string& bytes = body.Bytes();
  bytes.reserve(bytes.size() + commandRecord.size() * static_cast<size_t>(count) + 16);
  for (int32_t i = 0; i < count; ++i) bytes += commandRecord;
  body.I32(0).U8(0x8E).U8(0x8F);
  return FrameDataFile(body.Bytes(), 10, {0x44, 0x55, 0x66});
}

std::string TypicalCommand() {
  ByteWriter out;
  out.U8(4).I32(101).I32(1).I32(2000003).I32(0).U8(2).U8(1).Text("Hello there").U8(0);
  return out.Bytes();
}

constexpr int32_t kCommandListBytes = 64 << 20;

// A map one tile high and columns wide, every cell set.
std::string OneRowMap(int32_t columns) {
  MapData map;
  map.header.width = columns;
  map.header.height = 1;
  map.ResizeLayers(true, 0, 0);
  for (auto& layer : map.layers) {
    for (int32_t x = 0; x < columns; ++x) layer[static_cast<size_t>(x)][0] = x % 4000;
  }
  return WriteMapFile(map);
}

// A map of one tile whose events fill the file, each of the smallest
// record: no name, pages or extra bytes.
std::string EventsMap(int32_t bytes) {
  ByteWriter event;
  event.U8(111).I32(12345).I32(0).Text("").I32(0).I32(0).I32(0).I32(0).U8(112);
  const int32_t count = bytes / event.Size();
  ByteWriter body;
  body.I32(100).U8(0x65).Text("").I32(0).I32(1).I32(1).I32(count).I32(0).I32(0).I32(0);
  std::string& out = body.Bytes();
  out.reserve(out.size() + static_cast<size_t>(event.Size()) * static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) out += event.Bytes();
  body.U8(0x66);
  return FrameDataFile(body.Bytes(), 20, MapFileOptions().seeds);
}

// Definitions of the names-only layout, 17 bytes each (an empty type name
// with its NUL, no items, no data names, an empty memo); the .dat holds no
// types and sets that layout.
std::string DefinitionsProject(int32_t definitions) {
  ByteWriter out;
  out.I32(definitions);
  std::string& bytes = out.Bytes();
  bytes.reserve(bytes.size() + 17 * static_cast<size_t>(definitions));
  for (int32_t i = 0; i < definitions; ++i) out.I32(1).U8(0).I32(0).I32(0).I32(0);
  return out.Bytes();
}

// The most a project may hold: every definition, item name and data name
// its bounds allow, all empty.
std::string FullestProject() {
  using Definition = DatabaseTypeDefinition;
  const int32_t definitions = Definition::kMaxDefinitionsPerFile;
  const int32_t items = static_cast<int32_t>(Definition::kMaxItemNamesPerFile / definitions);
  ByteWriter out;
  out.I32(definitions);
  for (int32_t i = 0; i < definitions; ++i) {
    out.I32(1).U8(0).I32(items);
    for (int32_t k = 0; k < items; ++k) out.I32(0);
    const int32_t dataNames = i == 0 ? static_cast<int32_t>(Definition::kMaxDataNamesPerFile) : 0;
    out.I32(dataNames);
    for (int32_t k = 0; k < dataNames; ++k) out.I32(0);
    out.I32(0);
  }
  return out.Bytes();
}

// A save's replay section of runs of one frame each: two bytes an entry.
std::string RunsOfOneReplay(int32_t entries) {
  ByteWriter out;
  out.U8(1).I32(entries);
  std::string& bytes = out.Bytes();
  bytes.reserve(bytes.size() + 2 * static_cast<size_t>(entries));
  for (int32_t i = 0; i < entries; ++i) out.U8(1).U8(static_cast<uint8_t>(i));
  return out.Bytes();
}

// Save records: every count 65535 (or every count at the most its field
// allows), each list's entries missing, in a megabyte of zero bytes.
constexpr size_t kRecordFiller = 1 << 20;
const std::string kHostileTitle = "hostile";

std::string SceneWithCounts(bool most) {
  ByteWriter out;
  out.I32(0).I32(0).I32(0);
  if (most) {
    // The largest map side both ways, a few tiles given.
    out.I32(MapScene::kMaxSide).I32(MapScene::kMaxSide);
  } else {
    out.I32(0).I32(0);
    for (int i = 0; i < 8; ++i) out.Text("");
    // 65535 tile flags are there; 65535 events and reserved entries not.
    out.I32(65535).Raw(std::string(65535 * 4, '\0')).I32(65535);
  }
  out.Raw(std::string(kRecordFiller, '\0'));
  return out.Bytes();
}

std::string PicturesWithCounts(bool most) {
  ByteWriter out;
  out.U16(most ? 0x7FFF : 0xFFFF);
  // The first record with the longest text, the rest missing.
  out.I32(1).U8(0).U8(0).U16(0).U8(0).U8(0).U16(0x7FFF);
  out.Raw(std::string(kRecordFiller, 'x'));
  return out.Bytes();
}

// A plain save (seeds 0) of the hostile title around a body.
std::string PlainSave(const std::string& body, uint16_t version = 111) {
  ByteWriter out;
  out.Raw(std::string(20, '\0')).U8(0x19);
  out.U16(static_cast<uint16_t>(kHostileTitle.size() + 1)).Raw(kHostileTitle).U8(0).U16(version);
  out.Raw(body).U8(0x19);
  return out.Bytes();
}

// The parts of a save body as a fresh game writes them, each on its own, so
// that a case may put a part of its own in one's place.
struct SaveParts {
  std::string scene, runner, variables, hero, pictures, rest;
  std::string Body() const { return scene + runner + variables + hero + pictures + rest; }
};

SaveParts FreshSaveParts() {
  const auto bytes = [](const SaveBuffer& out) {
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
  };
  SaveParts parts;
  SaveBuffer scene, runner, variables, hero, pictures, rest;
  MapScene().SaveState(scene);
  RootEventRunner().WriteState(runner);
  VariableStore().SaveVariables(variables);
  Hero().Save(hero);
  PictureList().Write(pictures);
  Database none;
  WriteVariableDatabase(rest, none);
  rest.WriteU8(0);  // no replay
  parts.scene = bytes(scene);
  parts.runner = bytes(runner);
  parts.variables = bytes(variables);
  parts.hero = bytes(hero);
  parts.pictures = bytes(pictures);
  parts.rest = bytes(rest);
  return parts;
}

// The most bytes a save's body may hold, less the fresh parts around the
// one that fills it.
constexpr int64_t kFullSaveBody = SaveBuffer::kBodyLimit - (64 << 10);

// Entries of the smallest record, as many as fit in the largest save (or
// the most the list may hold).
std::string Repeated(const std::string& entry, int32_t& count, int64_t most = INT32_MAX) {
  count = static_cast<int32_t>(std::min(most, kFullSaveBody / static_cast<int64_t>(entry.size())));
  std::string bytes;
  bytes.reserve(entry.size() * static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) bytes += entry;
  return bytes;
}

// A variable store of a random state and its five lists, each given whole
// (count and entries).
std::string VariableStoreRecord(const std::string& maps, const std::string& strings, const std::string& commonStrings) {
  const std::string none = ByteWriter().I32(0).Bytes();
  return ByteWriter().I32(0).Raw(maps.empty() ? none : maps).Raw(none).Raw(strings.empty() ? none : strings)
      .Raw(none).Raw(commonStrings.empty() ? none : commonStrings).Bytes();
}

// The body of the largest save, one of its lists filled with entries of the
// smallest record (or, for common self strings, lists of the most strings).
std::string FullSaveBody(const std::string& which) {
  SaveParts parts = FreshSaveParts();
  int32_t count = 0;
  if (which == "scene-events") {
    // Characters without a name, route steps or list.
    ByteWriter event;
    event.I32(0).I32(0).I32(0).I32(0).U8(0).I32(0).U16(1).U8(0);
    for (int k = 0; k < 4; ++k) event.U16(0);
    event.U8(0).U8(0);
    for (int route = 0; route < 2; ++route) event.Raw(std::string(6, '\0')).I32(0);
    for (int k = 0; k < 4; ++k) event.U16(0);
    event.U16(0).U16(0).U8(0).U8(0).U8(0).I32(0);
    const std::string events = Repeated(event.Bytes(), count);
    // The fresh scene ends in its event count and an empty reserved list.
    parts.scene.resize(parts.scene.size() - 8);
    parts.scene += ByteWriter().I32(count).Raw(events).I32(0).Bytes();
  } else if (which == "self-variables") {
    // One map of events without slots: a byte each.
    const std::string events = Repeated(std::string(1, '\0'), count);
    parts.variables = VariableStoreRecord(ByteWriter().I32(1).I32(count).Raw(events).Bytes(), "", "");
  } else if (which == "string-variables" || which == "old-string-variables") {
    // Empty strings: a length (4 bytes, before version 111 2) and the NUL.
    const std::string empty = which == "string-variables" ? ByteWriter().I32(1).U8(0).Bytes() : ByteWriter().U16(1).U8(0).Bytes();
    const std::string strings = Repeated(empty, count, VariableStore::kStringVariableLimit);
    parts.variables = VariableStoreRecord("", ByteWriter().I32(count).Raw(strings).Bytes(), "");
  } else if (which == "common-self-strings") {
    // Common events of their five empty strings (version 110: 3 bytes a
    // string).
    ByteWriter list;
    list.U8(VariableStore::kCommonSelfStrings);
    for (int k = 0; k < VariableStore::kCommonSelfStrings; ++k) list.U16(1).U8(0);
    const std::string lists = Repeated(list.Bytes(), count, CommonEventList::kMaxCount);
    parts.variables = VariableStoreRecord("", "", ByteWriter().I32(count).Raw(lists).Bytes());
  }
  return parts.Body();
}

SaveBuffer FileInSaveBuffer(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return SaveBuffer(std::move(bytes));
}

bool ReadSceneRecord(const char* path) {
  SaveBuffer in = FileInSaveBuffer(path);
  return MapScene().LoadState(in, 111);
}

bool ReadPictureRecord(const char* path) {
  SaveBuffer in = FileInSaveBuffer(path);
  return PictureList().Read(in, 111);
}

// Through the save-slot cache, as a read of another slot's variable does.
bool ReadSaveSlot() {
  GameInformation.settingStrings.assign(1, kHostileTitle);
  return SaveSlots.LoadSaveSlot(1, false, false, kSaveSlotPrefix);
}

bool ReadReplaySection(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  SaveBuffer section(std::move(bytes));
  ReplayLog log = ReplayLog::Blank();
  return log.Read(section);
}

std::string NoTypesDatabase() {
  ByteWriter body;
  body.U8(0xC0).I32(0).U8(0xC0);
  return FrameDataFile(body.Bytes(), 10, {0x11, 0x22, 0x33});
}

// ---- images ----------------------------------------------------------------

// The largest image any reader makes: 2^26 pixels, 8192 on a side.
constexpr uint32_t kImageSide = 8192;

void PutBe(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// A small PNG whose header is made to state width x height, its check sum redone.
std::string PngStating(uint32_t width, uint32_t height) {
  PngFixtureFields s;
  s.width = 1, s.height = 1, s.colourType = 6;
  s.rows = std::string(4, '\x40');
  std::string file = EncodePngFixture(s);
  PutBe(file, 16, width, 4);
  PutBe(file, 20, height, 4);
  const auto* header = reinterpret_cast<const Bytef*>(file.data() + 12);
  PutBe(file, 29, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), header, 17)), 4);
  return file;
}

// A small JPEG whose frame header is made to state width x height.
std::string JpegStating(uint32_t width, uint32_t height) {
  std::string file = EncodeJpegFixture(8, 8, 1, std::string(64, '\x40'));
  const size_t frame = file.find("\xFF\xC0");
  PutBe(file, frame + 5, height, 2);
  PutBe(file, frame + 7, width, 2);
  return file;
}

// 8192 x 8192 grey blocks of one colour, cut where the blocks stop being
// paid for: 8 blocks a byte and 4096 more.
std::string JpegCutAtItsBound() {
  const std::string file = EncodeJpegFixture(kImageSide, kImageSide, 1, std::string(size_t{kImageSide} * kImageSide, '\x40'), 50);
  const size_t blocks = size_t{kImageSide / 8} * (kImageSide / 8);
  return file.substr(0, (blocks - 4096) / 8);
}

// The most compressible PNG: 1-bit indices of two colours with transparency,
// widened to 4 bytes a pixel, in rows of zeros at the best compression.
std::string PngMostCompressed() {
  PngFixtureFields s;
  s.width = kImageSide, s.height = kImageSide, s.colourType = 3, s.bitDepth = 1;
  s.palette = {0x102030, 0x405060};
  s.paletteAlpha = {0x80, 0xFF};
  s.rows = std::string(size_t{kImageSide / 8} * kImageSide, '\0');
  s.compressionLevel = 9;
  return EncodePngFixture(s);
}

std::string BmpFileOf(int32_t width, int32_t height, int bitCount, uint32_t compression, std::string data) {
  BmpFileFields s;
  s.width = width, s.height = height, s.bitCount = bitCount, s.compression = compression;
  if (bitCount <= 8) s.palette.assign(size_t{1} << bitCount, 0x336699);
  s.data = std::move(data);
  return BmpFile(s);
}

// Run-length rows of nothing but their line ends: 2 bytes a row.
std::string BmpLineEndsOnly() {
  BmpRunLength rle(false);
  for (uint32_t y = 1; y < kImageSide; ++y) rle.EndOfLine();
  return BmpFileOf(kImageSide, kImageSide, 8, 1, rle.Bytes());
}

std::string TgaOf(uint8_t type, uint8_t descriptor, std::string data, bool mapped) {
  TgaFileFields s;
  s.type = type, s.width = kImageSide, s.height = kImageSide, s.descriptor = descriptor;
  s.pixelDepth = mapped ? 8 : 32;
  if (mapped) s.mapType = 1, s.mapLength = 256, s.mapEntryBits = 32, s.map = std::string(1024, '\x33');
  s.data = std::move(data);
  return TgaFile(s);
}

std::string DxtOf(uint32_t width, uint32_t height, std::string data) {
  DdsFileFields s;
  s.width = width, s.height = height, s.formatFlags = 0x4, s.fourCc = "DXT1";
  s.data = std::move(data);
  return DdsFile(s);
}

std::string Times(const std::string& part, size_t times) {
  std::string out;
  out.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) out += part;
  return out;
}

// The image input of a case, or empty when the case is not an image's.
std::string ImageInput(const std::string& name) {
  const size_t pixels = size_t{kImageSide} * kImageSide;
  if (name == "bmp-stated-most") return OversizedBitFieldsBmp();
  if (name == "bmp-largest") return BmpFileOf(kImageSide, kImageSide, 1, 0, std::string(pixels / 8, '\x5A'));
  if (name == "bmp-runs-stated-most") return BmpFileOf(32767, 2048, 8, 1, BmpRunLength(false).Run(255, 1).Bytes());
  if (name == "bmp-runs-largest") return BmpLineEndsOnly();
  if (name == "jpeg-stated-most") return JpegStating(32767, 2048);
  if (name == "jpeg-largest") return JpegCutAtItsBound();
  if (name == "png-stated-most") return PngStating(32767, 2048);
  if (name == "png-largest") return PngMostCompressed();
  if (name == "bgra-stated-most") return BgraFile(kBgraSixteenBit, 32767, 2048, std::string(8, '\x7F'));
  if (name == "bgra-largest") return BgraFile(kBgraEightBit, kImageSide, kImageSide, std::string(pixels * 4, '\x7F'));
  if (name == "tga-stated-most") return TgaOf(10, 0x10, TgaRepeatPacket(128, "\x01\x02\x03\x04"), false);
  if (name == "tga-largest") return TgaOf(9, 0x10, Times(TgaRepeatPacket(128, "\x01"), pixels / 128), true);
  if (name == "dds-stated-most") return DxtOf(32767, 2048, DxtColourBlock(0xF800, 0x001F, 0x1B1B1B1B));
  if (name == "dds-largest") return DxtOf(kImageSide, kImageSide, Times(DxtColourBlock(0xF800, 0x001F, 0x1B1B1B1B), pixels / 16));
  return "";
}

bool LoadImage(const char* path) {
  GraphImage image{};
  const bool loaded = LoadImageFile(path, nullptr, 0, 0, 0, &image) == 0;
  FreeGraphImage(&image);
  return loaded;
}

// The image and its companion "_a" file, mirrored: true when the companion was read.
bool LoadWithCompanion(const char* path) {
  GraphImage image{}, alpha{};
  const int result = LoadImageFileWithAlpha(path, nullptr, 0, 0, nullptr, 0, 0, &image, &alpha, 1);
  FreeGraphImage(&image);
  FreeGraphImage(&alpha);
  return result == 0;
}

// ---- cases ----------------------------------------------------------------

bool LoadWhole(const char* path) {
  FileBuffer file;
  return file.Load(path);
}

std::vector<Case> Cases() {
  const auto aim = [](double n) { return Bound{AimSeconds(n), AimBytes(n), "aim: 10 ms + 100 ms/MB, 8N + 64 MiB"}; };
  const auto unmade = [](double) { return Bound{0.010, kMiB, "refused unmade: 10 ms, 1 MiB"}; };
  // An image larger than its file: its bytes S count for N where they are more.
  const auto image = [](double s) {
    return [s](double n) {
      return Bound{AimSeconds(std::max(n, s)), std::max(AimBytes(n), s + 2 * n + 64 * kMiB),
                   "aim on N, or 10 ms + 100 ms/MB of S, S + 2N + 64 MiB"};
    };
  };
  const double argb = 4.0 * kImageSide * kImageSide, rgb = 3.0 * kImageSide * kImageSide;
  const double bytePixels = 1.0 * kImageSide * kImageSide;
  const auto load = [] { return LoadImage("Image.img"); };
  return {
      {"bmp-stated-most", "Image.img", "BMP 14592 x 2349 16-bit bit fields over 69 bytes (135 bytes)", false, load,
       unmade},
      {"bmp-largest", "Image.img", "BMP 8192 x 8192 at 1 bit, made 24-bit", true, load, image(rgb)},
      {"bmp-runs-stated-most", "Image.img", "BMP run-length 32767 x 2048 over one run", false, load, unmade},
      {"bmp-runs-largest", "Image.img", "BMP run-length 8192 x 8192 of line ends only", true, load,
       image(bytePixels)},
      {"jpeg-stated-most", "Image.img", "JPEG 32767 x 2048 grey over one block", false, load, unmade},
      {"jpeg-largest", "Image.img", "JPEG 8192 x 8192 grey cut at 8 blocks a byte", true, load, image(bytePixels)},
      {"png-stated-most", "Image.img", "PNG 32767 x 2048 RGBA over one pixel's data", false, load, unmade},
      {"png-largest", "Image.img", "PNG 8192 x 8192 1-bit with transparency, zeros, made ARGB", true, load,
       image(argb)},
      {"bgra-stated-most", "Image.img", "BGRA 32767 x 2048 16-bit over 8 bytes", false, load, unmade},
      {"bgra-largest", "Image.img", "BGRA 8192 x 8192 8-bit", true, load, aim},
      {"tga-stated-most", "Image.img", "TGA run-length 8192 x 8192 over one packet", false, load, unmade},
      {"tga-largest", "Image.img", "TGA run-length colour-mapped 8192 x 8192, bottom-up right to left", true, load,
       image(argb)},
      {"dds-stated-most", "Image.img", "DDS DXT1 32767 x 2048 over one block", false, load, unmade},
      {"dds-largest", "Image.img", "DDS DXT1 8192 x 8192", true, load, aim},
      {"alpha-companion-stated-most", "Image_a.img", "a 3 x 1 BMP whose companion is bmp-stated-most, mirrored",
       false, [] { return LoadWithCompanion("Image.img"); }, unmade},
      {"archive-overlap", "Data.MVA", "60,000 entries, every folder listing them all", true,
       [] { return LoadWhole("Data\\D\\F.TXT"); }, aim},
      {"archive-bomb", "Data.MVA", "entry stating 4 GB in 2.2 MB of code", false,
       [] { return LoadWhole("Data\\BOMB.BIN"); },
       [](double n) { return Bound{0.010, 64 * kMiB, "refused in 10 ms, 64 MiB"}; }},
      {"archive-runs", "Data.MVA", "1 MB entry decompressing to 2 GB (runs)", false,
       [] { return LoadWhole("Data\\RUNS.BIN"); },
       [](double n) { return Bound{0.010, 64 * kMiB, "refused in 10 ms, 64 MiB"}; }},
      {"archive-packed", "Data.MVA", "64 MiB entry packed small, loaded whole", true,
       [] { return LoadWhole("Data\\BIG.BIN"); },
       [](double n) {
         // Here the file read is the entry: its stated size S counts for N.
         const double s = 64 * kMiB;
         return Bound{AimSeconds(s), s + 2 * n + 64 * kMiB, "10 ms + 100 ms/MB of S, S + 2N + 64 MiB (S = 64 MiB)"};
       }},
      {"db-empty-types", "Data/BasicData/DataBase.dat", "10,000 types stating 1,000,000 empty records each", false,
       [] { return Database().Load("BasicData\\DataBase"); }, aim},
      {"db-empty-types-allowed", "Data/BasicData/DataBase.dat", "10,000 types x 200 empty records (the allowance)",
       true, [] { return Database().Load("BasicData\\DataBase"); }, aim},
      {"map-one-row", "Data/MapData/Wide.mps", "a map 1 tile high and 5,000,000 wide", true,
       [] { return MapData().LoadMapData("MapData\\Wide.mps"); }, aim},
      {"map-events", "Data/MapData/Events.mps", "a map of 64 MB of events of the smallest record", true,
       [] { return MapData().LoadMapData("MapData\\Events.mps"); }, aim},
      {"project-definitions", "Data/BasicData/DataBase.project", "4,000,000 definitions, no types in the .dat",
       false, [] { return Database().Load("BasicData\\DataBase"); }, aim},
      {"project-fullest", "Data/BasicData/DataBase.project", "10,000 definitions, 100,000 item and 1M data names",
       true, [] { return Database().Load("BasicData\\DataBase"); }, aim},
      {"replay-runs-of-one", "Replay.bin", "a replay section of 32M runs of one frame", true,
       [] { return ReadReplaySection("Replay.bin"); }, aim},
      {"commands-smallest", "Data/BasicData/CommonEvent.dat", "64 MB of 4-byte commands (16M commands)", true,
       [] { return CommonEventList().LoadCommonEvents("BasicData\\CommonEvent.dat"); },
       aim},
      {"commands-typical", "Data/BasicData/CommonEvent.dat", "64 MB of 37-byte commands (4 args, 1 string)", true,
       [] { return CommonEventList().LoadCommonEvents("BasicData\\CommonEvent.dat"); }, aim},
      {"commands-empty-strings", "Data/BasicData/CommonEvent.dat",
       "64 MB of commands of 127 empty strings (16M strings)", true,
       [] { return CommonEventList().LoadCommonEvents("BasicData\\CommonEvent.dat"); }, aim},
      {"commands-routes", "Data/BasicData/CommonEvent.dat", "64 MB of commands each moving by 65536 3-byte steps",
       true, [] { return CommonEventList().LoadCommonEvents("BasicData\\CommonEvent.dat"); }, aim},
      {"commands-count-lies", "Data/BasicData/CommonEvent.dat", "16M commands stated, the file holds 2", false,
       [] { return CommonEventList().LoadCommonEvents("BasicData\\CommonEvent.dat"); }, aim},
      {"scene-counts-65535", "Scene.bin", "a map scene record: 65535 flags, events and reserved entries", false,
       [] { return ReadSceneRecord("Scene.bin"); }, aim},
      {"scene-counts-most", "Scene.bin", "a map scene record of 32767 x 32767 tiles", false,
       [] { return ReadSceneRecord("Scene.bin"); }, aim},
      {"pictures-65535", "Pictures.bin", "a picture record of 65535 pictures", false,
       [] { return ReadPictureRecord("Pictures.bin"); }, aim},
      {"pictures-most", "Pictures.bin", "a picture record of 32767 pictures, texts of 32767 bytes", false,
       [] { return ReadPictureRecord("Pictures.bin"); }, aim},
      {"save-counts-65535", "Save/SaveData01.sav", "a save whose scene says 65535 of everything", false,
       ReadSaveSlot, aim},
      {"save-counts-most", "Save/SaveData01.sav", "a save of 32767 x 32767 tiles", false, ReadSaveSlot, aim},
      {"save-pictures-most", "Save/SaveData01.sav", "a save of 32767 pictures, texts of 32767 bytes", false,
       ReadSaveSlot, aim},
      {"save-scene-events", "Save/SaveData01.sav", "the largest save: map events of the smallest record", true,
       ReadSaveSlot, aim},
      {"save-self-variables", "Save/SaveData01.sav", "the largest save: map events without self variables", true,
       ReadSaveSlot, aim},
      {"save-string-variables", "Save/SaveData01.sav", "a save of the most string variables, empty", true,
       ReadSaveSlot, aim},
      {"save-old-string-variables", "Save/SaveData01.sav",
       "a save of version 110: the most string variables, empty (3 bytes each)", true, ReadSaveSlot, aim},
      {"save-common-self-strings", "Save/SaveData01.sav",
       "a save of version 110: the most common events, each of five empty self strings", true, ReadSaveSlot, aim},
  };
}

void MakeInput(const std::string& name, const TestDirectory& dir) {
  if (name == "alpha-companion-stated-most") {
    dir.Write("Image.img", BmpFileOf(3, 1, 24, 0, std::string(12, '\x10')));
    dir.Write("Image_a.img", OversizedBitFieldsBmp());
  }
  const std::string image = ImageInput(name);
  if (!image.empty()) dir.Write("Image.img", image);
  if (name == "archive-overlap") dir.Write("Data.MVA", OverlappingFolderArchive(60000));
  if (name == "archive-bomb") dir.Write("Data.MVA", BombArchive());
  if (name == "archive-runs") dir.Write("Data.MVA", RunsArchive());
  if (name == "archive-packed") dir.Write("Data.MVA", PackedArchive(64u << 20));
  if (name == "db-empty-types" || name == "db-empty-types-allowed") {
    dir.Write("Data/BasicData/DataBase.dat", EmptyTypesDatabase(10000, name == "db-empty-types" ? 1000000 : 200));
    dir.Write("Data/BasicData/DataBase.project", ByteWriter().I32(0).Bytes());
  }
  if (name == "map-one-row") dir.Write("Data/MapData/Wide.mps", OneRowMap(5000000));
  if (name == "map-events") dir.Write("Data/MapData/Events.mps", EventsMap(kCommandListBytes));
  if (name == "project-fullest") {
    dir.Write("Data/BasicData/DataBase.dat", NoTypesDatabase());
    dir.Write("Data/BasicData/DataBase.project", FullestProject());
  }
  if (name == "project-definitions") {
    dir.Write("Data/BasicData/DataBase.dat", NoTypesDatabase());
    dir.Write("Data/BasicData/DataBase.project", DefinitionsProject(4000000));
  }
  if (name == "replay-runs-of-one") dir.Write("Replay.bin", RunsOfOneReplay(kCommandListBytes / 2 - 8));
  if (name == "commands-smallest") {
    const std::string smallest(4, '\0');
    dir.Write("Data/BasicData/CommonEvent.dat",
              CommandListFile(smallest, kCommandListBytes / 4, kCommandListBytes / 4));
  }
  if (name == "commands-typical") {
    const std::string command = TypicalCommand();
    const int32_t count = kCommandListBytes / static_cast<int32_t>(command.size());
    dir.Write("Data/BasicData/CommonEvent.dat", CommandListFile(command, count, count));
  }
  if (name == "commands-empty-strings") {
    // No arguments, 127 strings of length 0, no route: 512 bytes.
    ByteWriter command;
    command.U8(0).U8(0).U8(127);
    for (int k = 0; k < 127; ++k) command.I32(0);
    command.U8(0);
    const int32_t count = kCommandListBytes / static_cast<int32_t>(command.Bytes().size());
    dir.Write("Data/BasicData/CommonEvent.dat", CommandListFile(command.Bytes(), count, count));
  }
  if (name == "commands-routes") {
    // No arguments or strings; a route of the most steps, each a code with
    // no arguments and no text.
    ByteWriter command;
    command.U8(0).U8(0).U8(0).U8(1).Raw(std::string(6, '\0')).I32(MoveRoute::kMaxSteps);
    command.Raw(std::string(3 * static_cast<size_t>(MoveRoute::kMaxSteps), '\0'));
    const int32_t count = kCommandListBytes / static_cast<int32_t>(command.Bytes().size());
    dir.Write("Data/BasicData/CommonEvent.dat", CommandListFile(command.Bytes(), count, count));
  }
  if (name == "scene-counts-65535" || name == "scene-counts-most") {
    dir.Write("Scene.bin", SceneWithCounts(name == "scene-counts-most"));
  }
  if (name == "pictures-65535" || name == "pictures-most") {
    dir.Write("Pictures.bin", PicturesWithCounts(name == "pictures-most"));
  }
  if (name == "save-counts-65535" || name == "save-counts-most") {
    dir.Write("Save/SaveData01.sav", PlainSave(SceneWithCounts(name == "save-counts-most")));
  }
  if (name.rfind("save-", 0) == 0 && name.find("counts") == std::string::npos &&
      name.find("pictures") == std::string::npos) {
    const bool old = name.find("old") != std::string::npos || name.find("common") != std::string::npos;
    dir.Write("Save/SaveData01.sav", PlainSave(FullSaveBody(name.substr(5)), old ? 110 : 111));
    dir.Write("Data/BasicData/CDataBase.project", ByteWriter().I32(0).Bytes());
  }
  if (name == "save-pictures-most") {
    SaveParts parts = FreshSaveParts();
    parts.pictures = PicturesWithCounts(true);
    parts.rest.clear();
    dir.Write("Save/SaveData01.sav", PlainSave(parts.Body()));
  }
  if (name == "commands-count-lies") {
    // The first command carries a string of almost all the bytes.
    ByteWriter big;
    big.U8(1).I32(101).U8(0).U8(1).Text(std::string(kCommandListBytes - 64, 'x')).U8(0);
    dir.Write("Data/BasicData/CommonEvent.dat", CommandListFile(big.Bytes(), 1, (kCommandListBytes - 64) / 4));
  }
}

double Clock(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Now() { return Clock(CLOCK_MONOTONIC); }
double CpuNow() { return Clock(CLOCK_PROCESS_CPUTIME_ID); }

int64_t StatusField(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::atoll(line.c_str() + length) * 1024;
  }
  return -1;
}

// In the child: reads the input once and writes "n seconds cpu peak loaded".
int RunCase(const Case& c) {
  SetMessageBoxHook([](const char*, const char*) {});
  SetExitProgramHook([](int code) { std::_Exit(100 + code); });
  std::ifstream in(c.file, std::ios::binary | std::ios::ate);
  const double n = static_cast<double>(in.tellg());
  const int64_t before = StatusField("VmRSS:");
  const double start = Now();
  const double cpuStart = CpuNow();
  const bool loaded = c.read();
  const double seconds = Now() - start;
  const double cpu = CpuNow() - cpuStart;
  const double peak = static_cast<double>(StatusField("VmHWM:") - before);
  std::printf("%.0f %.9f %.9f %.0f %d\n", n, seconds, cpu, peak, loaded ? 1 : 0);
  return 0;
}

struct Measure {
  double n = 0, seconds = 1e30, cpu = 1e30, peak = 0;
  bool loaded = false;
  bool ran = false;
};

// Runs the case in a fresh process in the folder; the fastest time and the
// largest peak of the runs.
void Measure1(const std::string& self, const std::string& name, const std::string& folder, Measure& m) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], 1);
    if (chdir(folder.c_str()) != 0) std::_Exit(3);
    execl("/proc/self/exe", self.c_str(), "--run", name.c_str(), static_cast<char*>(nullptr));
    std::_Exit(4);
  }
  close(pipeEnds[1]);
  char line[256] = {};
  size_t got = 0;
  ssize_t r;
  while (got + 1 < sizeof line && (r = read(pipeEnds[0], line + got, sizeof line - 1 - got)) > 0) got += static_cast<size_t>(r);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  double n, seconds, cpu, peak;
  int loaded;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line, "%lf %lf %lf %lf %d", &n, &seconds, &cpu, &peak, &loaded) != 5) {
    return;
  }
  m.ran = true;
  m.n = n;
  m.seconds = std::min(m.seconds, seconds);
  m.cpu = std::min(m.cpu, cpu);
  m.peak = std::max(m.peak, peak);
  m.loaded = loaded != 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Case> cases = Cases();
  if (argc == 3 && std::strcmp(argv[1], "--run") == 0) {
    for (const Case& c : cases) {
      if (c.name == std::string(argv[2])) return RunCase(c);
    }
    return 2;
  }
  std::vector<std::string> chosen;
  for (int i = 1; i < argc; ++i) chosen.push_back(argv[i]);
  if (chosen.empty()) {
    for (const Case& c : cases) chosen.push_back(c.name);
  }
  std::printf("%-26s %8s %8s %8s %9s %7s %8s  %s\n", "case", "N MiB", "ms", "cpu ms", "peak MiB", "peak/N", "result",
              "bound");
  std::fflush(stdout);
  int failures = 0;
  for (const std::string& name : chosen) {
    const Case* c = nullptr;
    for (const Case& each : cases) {
      if (each.name == name) c = &each;
    }
    if (!c) {
      std::printf("%-26s no such case\n", name.c_str());
      ++failures;
      continue;
    }
    TestDirectory dir;
    MakeInput(name, dir);
    Measure m;
    const char* runsText = std::getenv("HOSTILE_INPUT_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 3;
    for (int run = 0; run < runs; ++run) Measure1(argv[0], name, dir.Path(), m);
    if (!m.ran) {
      std::printf("%-26s did not run\n", name.c_str());
      ++failures;
      continue;
    }
    const Bound bound = c->bound(m.n);
    const bool ok = m.loaded == c->expectLoaded && m.seconds <= bound.seconds && m.peak <= bound.bytes;
    if (!ok) ++failures;
    std::printf("%-26s %8.2f %8.1f %8.1f %9.1f %7.2f %8s  %s%s\n", c->name, m.n / kMiB, m.seconds * 1000,
                m.cpu * 1000, m.peak / kMiB,
                m.n > 0 ? m.peak / m.n : 0.0, m.loaded ? "read" : "refused", ok ? "" : "OVER ", bound.stated);
    std::printf("%-26s   (%s; bound %.1f ms, %.1f MiB)\n", "", c->what, bound.seconds * 1000, bound.bytes / kMiB);
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
