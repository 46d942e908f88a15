#include "tools/demo/DemoVariants.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/data/GameInfo.h"
#include "runtime/ShiftJis.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/ImageLibraryFixtures.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/CommandCodes.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/PictureCommand.h"

namespace demo {

namespace {

// ---- Pictures: the demo's own BMP files, read back to be changed ----

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// A 24-bit uncompressed BMP, as Canvas writes them; false for any other.
bool ReadBmp(const std::string& bytes, Canvas* out) {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint32_t offset = Le(bytes, 10, 4);
  const auto width = static_cast<int32_t>(Le(bytes, 18, 4));
  const auto height = static_cast<int32_t>(Le(bytes, 22, 4));
  if (Le(bytes, 28, 2) != 24 || Le(bytes, 30, 4) != 0 || width < 1 || height == 0 || width > 4096 ||
      height < -4096 || height > 4096) {
    return false;
  }
  const int rows = height < 0 ? -height : height;
  const size_t pitch = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  if (offset > bytes.size() || bytes.size() - offset < pitch * static_cast<size_t>(rows)) return false;
  Canvas c(width, rows);
  for (int y = 0; y < rows; ++y) {
    const size_t row = offset + pitch * static_cast<size_t>(height < 0 ? y : rows - 1 - y);
    for (int x = 0; x < width; ++x) c.Set(x, y, Le(bytes, row + static_cast<size_t>(x) * 3, 3));
  }
  *out = c;
  return true;
}

// An 8-bit RGB PNG without transparency, as Canvas writes them; false for
// any other.
bool ReadPng(const std::string& bytes, Canvas* out) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 33 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  const auto Be = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  const uint32_t width = Be(16);
  const uint32_t height = Be(20);
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return false;
  bool alpha = false;
  const std::string rows = DecodePngWithLibrary(bytes, &alpha);
  if (alpha || rows.size() != size_t{width} * height * 3) return false;
  Canvas c(static_cast<int>(width), static_cast<int>(height));
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = (size_t{y} * width + x) * 3;
      c.Set(static_cast<int>(x), static_cast<int>(y),
            static_cast<uint32_t>(static_cast<uint8_t>(rows[at])) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(rows[at + 1])) << 8 | static_cast<uint8_t>(rows[at + 2]));
    }
  }
  *out = c;
  return true;
}

// Every second pixel of every second row: nearest, so that the
// transparent colour stays exact.
Canvas Halved(const Canvas& in) {
  Canvas out(std::max(1, in.Width() / 2), std::max(1, in.Height() / 2));
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, in.Get(2 * x, 2 * y));
  }
  return out;
}

void Blit(const Canvas& from, int fx, int fy, int width, int height, Canvas& to, int tx, int ty) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) to.Set(tx + x, ty + y, from.Get(fx + x, fy + y));
  }
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Columns per direction row of a four-direction sheet of p patterns, by the
// layout the file name chooses (only PNG names are marked); 1 for a single
// picture.
int SheetColumns(const std::string& name, int p) {
  if (EndsWith(name, "$.png")) return 1;
  if (EndsWith(name, "TX.png")) return 2 * p;
  if (EndsWith(name, "T.png")) return p + 1;
  return p;
}

// The column of a three-pattern row that a column of a five-pattern row
// shows: a "T" row's standing cell stays first, its walking cells and a
// "TX" row's two halves are each stretched on their own.
int SourceColumn(const std::string& name, int column) {
  if (EndsWith(name, "TX.png")) return column / 5 * 3 + column % 5 * 3 / 5;
  if (EndsWith(name, "T.png")) return column == 0 ? 0 : 1 + (column - 1) * 3 / 5;
  return column * 3 / 5;
}

// A sheet of three patterns by four directions (down, left, right, up) as
// one of five patterns with the diagonal directions in the right half of
// each row, at half size: each new column takes the old column at the same
// place along the row; down-left and up-left take the left row, down-right
// and up-right the right row.
Canvas EightDirectionSheet(const Canvas& sheet, const std::string& name) {
  const int from = SheetColumns(name, 3);
  if (from == 1) return Halved(sheet);
  const int to = SheetColumns(name, 5);
  const Canvas half = Halved(sheet);
  const int cellW = half.Width() / from;
  const int cellH = half.Height() / 4;
  Canvas out(cellW * to * 2, cellH * 4);
  const int diagonalRows[4] = {1, 2, 1, 2};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < to; ++column) {
      const int source = SourceColumn(name, column);
      Blit(half, source * cellW, row * cellH, cellW, cellH, out, column * cellW, row * cellH);
      Blit(half, source * cellW, diagonalRows[row] * cellH, cellW, cellH, out, (to + column) * cellW, row * cellH);
    }
  }
  return out;
}

// A soft dark oval for each cell of a sheet of ten columns by four rows (the
// extra image's layout for five patterns and eight directions).
std::string ShadowSheet() {
  constexpr int kCellW = 16;
  constexpr int kCellH = 8;
  Canvas c(kCellW * 10, kCellH * 4);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 10; ++column) {
      c.FillEllipse(column * kCellW + kCellW / 2, row * kCellH + kCellH / 2, kCellW / 2 - 2, kCellH / 2 - 1, 0x202020);
    }
  }
  return c.Bmp();
}

// ---- Routes: jumps are counted in steps ----

constexpr uint8_t kJumpStep = 21;

bool HasJump(const EventCommandList& list) {
  for (const EventCommand command : list) {
    for (const MoveRoute& route : command.routes) {
      for (const MoveRouteStepView step : route.steps) {
        if (step.code == kJumpStep) return true;
      }
    }
  }
  return false;
}

// With whole steps a step is a tile: every jump of the main game's routes
// is halved so that it lands on the same tile (the demo's jumps are even).
void HalveJumps(EventCommandList& list) {
  if (!HasJump(list)) return;
  EventCommandList halved;
  for (const EventCommand command : list) {
    CommandRecord record(command);
    for (MoveRoute& route : record.routes) {
      MoveRouteSteps steps;
      for (MoveRouteStep step : route.steps) {
        if (step.code == kJumpStep) {
          for (int32_t& offset : step.arguments) offset /= 2;
        }
        steps.push_back(step);
      }
      route.steps = std::move(steps);
    }
    halved.push_back(record);
  }
  list = std::move(halved);
}

// ---- The screen: 320 x 240 game pixels, shown at twice the size ----

// The message window's and the choice window's places (x, y each).
constexpr int32_t kFirstWindowPlace = 9000001;
constexpr int32_t kLastWindowPlace = 9000004;

// A value given in pixels, halved; values past the literal range (the
// picture command's "keep", references to variables) stay as they are.
void HalvePixels(int32_t& value) {
  if (value > -1000000 && value < 1000000) value /= 2;
}

// The text's font size codes ("\\f[n]"), halved. Shift-JIS: a trail byte
// may be a backslash, so the text is read character by character.
std::string HalveFontSizes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "\\f[") == 0) {
      const size_t close = text.find(']', i + 3);
      const std::string digits = close == std::string::npos ? "" : text.substr(i + 3, close - i - 3);
      if (!digits.empty() && digits.size() < 6 && digits.find_first_not_of("0123456789") == std::string::npos) {
        out += "\\f[" + std::to_string(std::max(1, std::stoi(digits) / 2)) + "]";
        i = close + 1;
        continue;
      }
    }
    // An escaped backslash is one character.
    const size_t n = text.compare(i, 2, "\\\\") == 0
                         ? 2
                         : static_cast<size_t>(ShiftJisCharLengthIn(text.data() + i, text.size() - i));
    out.append(text, i, n);
    i += n;
  }
  return out;
}

// Every place and size in game pixels of the command, halved: a picture's
// place (on the screen or on the map) and a window frame's size, the pixel
// arguments of an effect, a window's place, the font sizes of a message,
// choices and a text picture. The file a picture shows is added to
// pictureFiles.
void HalvePixelsOf(CommandRecord& record, std::set<std::string>& pictureFiles) {
  std::vector<int32_t>& a = record.arguments;
  if (a.empty()) return;
  if (a[0] == kShowMessage || a[0] == kShowChoices) {
    for (std::string& text : record.strings) text = HalveFontSizes(text);
  } else if (a[0] == kPictureCommand && a.size() >= 10) {
    const int32_t operation = a[1] & 0xF;
    const int32_t source = a[1] >> 4 & 0xF;
    constexpr int32_t kShow = 0, kMove = 1;
    if (operation == kShow || operation == kMove) {
      HalvePixels(a[8]);
      HalvePixels(a[9]);
      if (source == kWindowFrame) {
        HalvePixels(a[4]);
        HalvePixels(a[5]);
      }
      if (operation == kShow && !record.strings.empty()) {
        if (source == kFile || source == kWindowFrame) pictureFiles.insert(record.strings[0]);
        if (source == kText) record.strings[0] = HalveFontSizes(record.strings[0]);
      }
    }
  } else if (a[0] == kEffectCommand && a.size() >= 7) {
    // On pictures: the offset, the shake's amplitudes, the zoom's centre;
    // on a character: its shake; on the screen: the zoom's centre.
    const int32_t target = a[1] & 0xF;
    const int32_t kind = a[1] >> 4 & 0xF;
    if ((target == 0 && kind >= 2 && kind <= 4) || (target == 1 && kind == 1) || (target == 2 && kind == 0)) {
      HalvePixels(a[5]);
      HalvePixels(a[6]);
    }
  } else if (a[0] == kVariableCommand && a.size() >= 5 && a[1] >= kFirstWindowPlace && a[1] <= kLastWindowPlace &&
             a[2] >= 0 && a[3] == 0 && a[4] == 0) {
    HalvePixels(a[2]);  // a place set, not "the default" (-1)
  }
}

void HalvePixelArguments(EventCommandList& list, std::set<std::string>& pictureFiles) {
  EventCommandList halved;
  for (const EventCommand command : list) {
    CommandRecord record(command);
    HalvePixelsOf(record, pictureFiles);
    halved.push_back(record);
  }
  list = std::move(halved);
}

// The picture file of a game path ("Picture\\sun.bmp"), halved as the map
// pictures are.
void HalvePictureFile(GameFolderContent& game, std::string gamePath) {
  std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
  for (auto& [path, file] : game.files) {
    if (path != "Data/" + gamePath) continue;
    Canvas picture(1, 1);
    if (ReadBmp(file, &picture)) {
      file = Halved(picture).Bmp();
    } else if (ReadPng(file, &picture)) {
      file = Halved(picture).Png();
    }
  }
}

// The demo places its pictures, effects and windows in the pixels of the
// 640 x 480 screen and 32-pixel tiles, and sizes its fonts for them: at half
// the pixels they stand where they stood, and the pictures they show,
// halved, and their text look as they looked.
void HalveScreenPlaces(GameFolderContent& game) {
  std::set<std::string> pictureFiles;
  for (auto& [name, map] : game.maps) {
    for (MapEvent& event : map.events) {
      for (EventPage& page : event.pages) HalvePixelArguments(page.commands, pictureFiles);
    }
  }
  for (CommonEvent& event : game.commonEvents) HalvePixelArguments(event.commands, pictureFiles);
  for (const std::string& file : pictureFiles) HalvePictureFile(game, file);
}

GameFolderContent SmallTiles(GameFolderContent game) {
  std::vector<uint8_t>& bytes = game.gameDat.settingBytes;
  if (bytes.size() < 18) bytes.resize(18, 0);
  bytes[GameInfo::kTileSize] = 16;
  bytes[GameInfo::kSheetDirections] = 8;
  bytes[GameInfo::kMoveDirections] = 8;
  bytes[GameInfo::kExtraImages] = 1;
  bytes[GameInfo::kSheetPatterns] = 5;
  bytes[GameInfo::kWholeTileSteps] = 1;

  // Extra image 0, which every character has unless told otherwise.
  constexpr int32_t kExtraImageType = 9;
  if (game.systemDatabase.GetTypeCount() <= kExtraImageType ||
      !game.systemDatabase.SetString(kExtraImageType, 0, 0, kShadowFile)) {
    SetDatabaseType(game.systemDatabase, kExtraImageType, "影", {2000}, {"ファイル名"}, 1);
    game.systemDatabase.SetString(kExtraImageType, 0, 0, kShadowFile);
  }
  game.files.emplace_back("Data/System/shadow.bmp", ShadowSheet());

  for (auto& [name, map] : game.maps) {
    for (MapEvent& event : map.events) {
      for (EventPage& page : event.pages) HalveJumps(page.commands);
    }
  }
  HalveScreenPlaces(game);

  for (auto& [path, file] : game.files) {
    const bool tiles = path.rfind("Data/MapChip/", 0) == 0;
    const bool sheet = path.rfind("Data/Chara/", 0) == 0;
    Canvas picture(1, 1);
    if (!tiles && !sheet) continue;
    if (ReadBmp(file, &picture)) {
      file = tiles ? Halved(picture).Bmp() : EightDirectionSheet(picture, path).Bmp();
    } else if (sheet && ReadPng(file, &picture)) {
      file = EightDirectionSheet(picture, path).Png();
    }
  }
  return game;
}

// ---- The archive ----

std::string GamePath(const std::filesystem::path& relative) {
  std::string path = relative.generic_string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool IconName(const std::string& name) {
  return name.size() == 11 && name.compare(0, 4, "icon") == 0 && EndsWith(name, ".png");
}

void PackDataFolder(const std::string& folder, const std::string& key) {
  const std::filesystem::path data = std::filesystem::path(folder) / "Data";
  ArchiveWriter writer;
  writer.SetKeyString(key.c_str());
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::string icons;
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path relative = file.lexically_relative(data);
    const std::string name = relative.filename().string();
    if (relative.parent_path() == "BasicData" && IconName(name)) icons += name + "\r\n";
    // Pictures and data compressed, sounds and movies stored as they are.
    const std::string ext = relative.extension().string();
    const bool compressed = ext == ".bmp" || ext == ".dat" || ext == ".mps" || ext == ".project";
    writer.AddFile(GamePath(relative), ReadWholeFile(file.string()), compressed);
  }
  writer.AddFile("BasicData\\EncodedIconList.xxxxx", icons);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  WriteWholeFile(folder + "/Data.zema", writer.Build());
}

}  // namespace

bool DemoVariantByName(const std::string& name, DemoVariant* variant) {
  for (DemoVariant v : {DemoVariant::kMain, DemoVariant::kSmall, DemoVariant::kArchive}) {
    if (name == DemoVariantName(v)) {
      *variant = v;
      return true;
    }
  }
  return false;
}

const char* DemoVariantName(DemoVariant variant) {
  switch (variant) {
    case DemoVariant::kSmall:
      return "small";
    case DemoVariant::kArchive:
      return "archive";
    case DemoVariant::kMain:
      break;
  }
  return "main";
}

GameFolderContent InVariant(GameFolderContent game, DemoVariant variant) {
  switch (variant) {
    case DemoVariant::kSmall:
      return SmallTiles(std::move(game));
    case DemoVariant::kArchive:
      // The key scrambles the archive; the game reads it from Game.dat.
      if (game.gameDat.archiveKey.empty()) game.gameDat.archiveKey = "MovanDemoKey";
      break;
    case DemoVariant::kMain:
      break;
  }
  return game;
}

void WriteGameInVariant(const std::string& folder, const GameFolderContent& game, DemoVariant variant) {
  WriteGameFolder(folder, game);
  if (variant == DemoVariant::kArchive) PackDataFolder(folder, game.gameDat.archiveKey);
}

bool WriteDemoVariant(const std::string& folder, DemoVariant variant) {
  const GameFolderContent game = InVariant(DemoGame(), variant);
  WriteGameInVariant(folder, game, variant);
  return MakeShippedReplay(folder, game);
}

}  // namespace demo
