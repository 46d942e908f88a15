/*
 * Keeps one shared font cache: GetFont maps a face, an edge flag and a pixel size to a handle,
 * creates the font on the first request, and falls back to a fixed face when creation fails.
 * SetUpFonts must run first; it takes up to four face names from the game settings, sets each
 * face's character set by whether the installed list holds its name, picks the font types and
 * clears the cache. Once more than kMaxCreations fonts have been made, the next GetFont clears
 * every table, so any handle kept from before then is stale.
 */
#include "engine/presentation/text/TextResources.h"

#include <algorithm>
#include <cstring>

#include "engine/data/GameInfo.h"
#include "engine/services/ErrorScreen.h"
#include "runtime/Movan.h"

TextResources TextResourcesHub;

const char* const kFallbackFaceName = "ＭＳ ゴシック";

namespace {

constexpr int32_t kFontNameBytes = 64;

// A face outside the list gets the fallback name; a negative face is included, because the cast
// makes it huge.
const std::string& FaceName(const std::vector<std::string>& names, int32_t face) {
  static const std::string fallback = kFallbackFaceName;
  return static_cast<size_t>(face) < names.size() ? names[static_cast<size_t>(face)] : fallback;
}

}  // namespace

int32_t TextResources::GetFont(int32_t face, int32_t pixelSize, int32_t thickness, int32_t edge) {
  face = std::clamp(face, 0, 3);
  edge = edge != 0 ? 1 : 0;
  // The snap keeps sizes inside the tables; anything else draws with the
  // largest size they hold rather than indexing past them.
  if (pixelSize < 0 || pixelSize >= kTableSize) pixelSize = kTableSize - 1;
  // The default face is set to face 0's name on every call, before any lookup.
  SetDefaultFontFace(FaceName(faceNames, 0).c_str(), -1);
  // Empty tables mean first use, so the same reset builds them.
  if (createdCount > kMaxCreations || fontTables[0].empty()) ResetFontCache();
  // There are eight tables, one for each face and edge pair: face 2 with edge is table 5. A zero
  // entry means the font was not created yet.
  int32_t& entry = fontTables[static_cast<size_t>(face * 2 + edge)][static_cast<size_t>(pixelSize)];
  if (entry != 0) return entry;
  const int32_t type = fontTypes[static_cast<size_t>(edge)];
  int32_t font = CreateFontToHandle(FaceName(faceNames, face).c_str(), pixelSize, thickness, type,
                                    charsets[static_cast<size_t>(face)], -1, 0, -1, -1);
  ++createdCount;
  if (font == -1) {
    ShowErrorScreen(FaceName(faceNames, face) + "のフォントがありせんでした", "", "");
    // The list is padded to four names so that the face index can be written.
    if (faceNames.size() < 4) faceNames.resize(4, kFallbackFaceName);
    // Only the name is changed for good: later sizes keep the face's own
    // character set.
    faceNames[static_cast<size_t>(face)] = kFallbackFaceName;
    font = CreateFontToHandle(kFallbackFaceName, pixelSize, thickness, type, -1, -1, 0, -1, -1);
    ++createdCount;
  }
  entry = font;
  return font;
}

void TextResources::ResetFontCache() {
  ResetFonts();
  createdCount = 0;
  // Every table is refilled with kTableSize zeros, so each size is created again on demand.
  for (std::vector<int32_t>& table : fontTables) table.assign(kTableSize, 0);
}

void SetUpFonts(const GameInfo& info) {
  TextResources& r = TextResourcesHub;
  const int count = ListFontNames(nullptr, 0, 1);
  // Names come in fixed 64-byte slots, and the first call, given no buffer, returns how many there
  // are.
  std::vector<char> installed(static_cast<size_t>(std::max(count, 0)) * kFontNameBytes);
  const int listed = count > 0 ? ListFontNames(installed.data(), count, 1) : 0;
  r.faceNames.assign(4, kFallbackFaceName);
  for (int32_t face = 0; face < 4; ++face) {
    const size_t index = static_cast<size_t>(GameInfo::kFirstFontFace + face);
    if (index < info.settingStrings.size() && !info.settingStrings[index].empty()) {
      r.faceNames[static_cast<size_t>(face)] = info.settingStrings[index];
    }
    r.charsets[static_cast<size_t>(face)] = 0;
    for (int i = 0; i < listed; ++i) {
      if (std::strncmp(&installed[static_cast<size_t>(i) * kFontNameBytes], r.faceNames[static_cast<size_t>(face)].c_str(),
                       kFontNameBytes) == 0) {
        // A face found among the installed names gets -1, and any other face gets 0.
        r.charsets[static_cast<size_t>(face)] = -1;
        break;
      }
    }
  }
  const bool plain = static_cast<size_t>(GameInfo::kPlainFonts) < info.settingBytes.size() &&
                     info.settingBytes[GameInfo::kPlainFonts] != 0;
  // Indexed by edge: the second entry of the pair is used for edged text.
  r.fontTypes = plain ? std::array<int32_t, 2>{0, 1} : std::array<int32_t, 2>{2, 3};
  r.ResetFontCache();
}
