/*
 * Loads image files from the data folder as graphics, cuts each into equal pieces and keeps them
 * by name in the global CachedGraphics. A name maps to an index into three parallel lists: the
 * column counts, the row counts and the piece lists. In each piece list, entry 0 is the whole
 * image and entries 1 onward are its cells, row by row. LoadGraphic adds a name once, IndexOf,
 * PieceCount and Piece read entries with bounds checks, ReLoadGraphic rebuilds each entry from its
 * file and stored counts, and ClearGraphicCache deletes everything and empties the cache;
 * LoadGraphicSP loads without caching.
 */
#include "engine/presentation/GraphicCache.h"

#include <cstdio>

#include "engine/data/file/FileBuffer.h"
#include "engine/services/DataFolder.h"
#include "runtime/Movan.h"

GraphicCache CachedGraphics;

namespace {

constexpr char kMissingFileTitle[] = "ファイル読み込みエラー";

// snprintf cuts the message to the 1200-byte buffer, and the box's answer is not read.
void ReportMissing(const char* format, const std::string& path, int32_t a, int32_t b) {
  char text[1200];
  std::snprintf(text, sizeof text, format, path.c_str(), a, b);
  ShowMessageBox(text, kMissingFileTitle, kMessageBoxOkCancel);
}

// The whole image of a file as a graphic, or -1 when the file cannot be read
// or its bytes make no graphic (both count as a missing file).
int32_t GraphicFromFile(const std::string& path) {
  FileBuffer file;
  if (!file.Load(path.c_str()) || file.Size() <= 0) return -1;
  return CreateGraphicFromImage(file.Data(), static_cast<uint32_t>(file.Size()), nullptr, 0, 1, 0);
}

// The whole graphic followed by its columns x rows pieces, row by row. A cut
// finer than a pixel, or one that would fill the layer's graphic table,
// makes no pieces: their numbers then name nothing.
std::vector<int32_t> CutIntoPieces(int32_t whole, int32_t columns, int32_t rows) {
  // Example: 4 columns and 2 rows on a 128x64 image give 32x32 pieces and a list of 9, where piece
  // 5 is column 0 of row 1.
  std::vector<int32_t> list{whole};
  int width = 0;
  int height = 0;
  GetGraphicSize(whole, &width, &height);
  const int32_t pieceWidth = columns > 0 ? width / columns : 0;
  const int32_t pieceHeight = rows > 0 ? height / rows : 0;
  if (pieceWidth < 1 || pieceHeight < 1) return list;
  // The product is widened to 64 bits so it cannot overflow, and the limit counts the graphics
  // already made plus those about to be made.
  if (int64_t{columns} * rows + GetGraphicCount() >= kMaxGraphicCount) return list;
  list.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows) + 1);
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      list.push_back(DeriveGraphic(j * pieceWidth, i * pieceHeight, pieceWidth, pieceHeight, whole));
    }
  }
  return list;
}

void DeleteAll(const std::vector<int32_t>& graphics) {
  for (const int32_t graphic : graphics) {
    if (graphic >= 0) DeleteGraphic(graphic);
  }
}

}  // namespace

int32_t GraphicCache::IndexOf(const std::string& name) const {
  const auto found = indexByName.find(name);
  return found == indexByName.end() ? -1 : found->second;
}

int32_t GraphicCache::PieceCount(int32_t index) const {
  if (index < 0 || index >= EntryCount()) return 0;
  return static_cast<int32_t>(pieces[static_cast<size_t>(index)].size());
}

int32_t GraphicCache::Piece(int32_t index, int32_t piece) const {
  if (piece < 0 || piece >= PieceCount(index)) return -1;
  return pieces[static_cast<size_t>(index)][static_cast<size_t>(piece)];
}

bool LoadGraphic(const std::string& name, int32_t x, int32_t y, int32_t mode) {
  GraphicCache& cache = CachedGraphics;
  // A cached name returns true before x and y are checked, so a second call never reloads or
  // recuts.
  if (cache.indexByName.count(name)) return true;
  if (name.empty()) return true;
  if (x <= 0 || y <= 0) return false;
  const std::string path = DataFolder() + name;
  const int32_t whole = GraphicFromFile(path);
  if (whole < 0) {
    ReportMissing("■LoadGraphic error:ファイル %s が見つかりません\n", path, 0, 0);
    return false;
  }
  // Mode 1 reads x and y as piece sizes in pixels: a 256x128 image with 32 and 32 gives 8 columns
  // and 4 rows.
  int32_t columns = x;
  int32_t rows = y;
  if (mode == 1) {
    int width = 0;
    int height = 0;
    GetGraphicSize(whole, &width, &height);
    columns = width / x;
    rows = height / y;
  }
  // The count is taken before the three pushes, so the name's index is the position they fill.
  cache.indexByName.emplace(name, cache.EntryCount());
  cache.columns.push_back(columns);
  cache.rows.push_back(rows);
  cache.pieces.push_back(CutIntoPieces(whole, columns, rows));
  return true;
}

int32_t LoadGraphicSP(const std::string& name, int32_t columns, int32_t rows, std::vector<int32_t>* pieces,
                      bool quiet) {
  if (name.empty()) return -1;
  const std::string path = DataFolder() + name;
  const int32_t whole = GraphicFromFile(path);
  if (whole < 0) {
    if (!quiet) ReportMissing("■LoadGraphicSP error:ファイル %s (分割 %d,%d)が見つかりません\n", path, columns, rows);
    return -1;
  }
  // Only a cut into more than one piece writes the list; otherwise the list is left as it was. The
  // returned graphic is not cached.
  if (pieces && (columns > 1 || rows > 1)) *pieces = CutIntoPieces(whole, columns, rows);
  return whole;
}

bool ReLoadGraphic() {
  GraphicCache& cache = CachedGraphics;
  // The name map is ordered by the names' bytes.
  for (const auto& [name, index] : cache.indexByName) {
    if (name.empty()) continue;
    const std::string path = DataFolder() + name;
    const int32_t whole = GraphicFromFile(path);
    if (whole < 0) {
      char text[1200];
      std::snprintf(text, sizeof text, "■ReLoadGraphic error:ファイル %s が見つかりません\n%s", path.c_str(),
                    name.c_str());
      ShowMessageBox(text, kMissingFileTitle, kMessageBoxOkCancel);
      // Entries before this one are already rebuilt, and the rest keep their old graphics.
      return false;
    }
    // Element 0 is the old whole graphic, so DeleteAll frees it along with the pieces.
    std::vector<int32_t>& list = cache.pieces[static_cast<size_t>(index)];
    DeleteAll(list);
    list = CutIntoPieces(whole, cache.columns[static_cast<size_t>(index)], cache.rows[static_cast<size_t>(index)]);
  }
  return true;
}

void ClearGraphicCache() {
  GraphicCache& cache = CachedGraphics;
  for (const std::vector<int32_t>& list : cache.pieces) DeleteAll(list);
  cache = GraphicCache();
}
