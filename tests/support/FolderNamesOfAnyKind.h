#pragma once
// Folder names a user may give a game folder or the player's own folder, as
// the host has them (UTF-8). Some have a game path that leads back to them;
// the others hold a character without a Shift-JIS form, or a backslash,
// which a game path reads as a separator.

#include <ostream>
#include <string>
#include <vector>

struct HostFolderName {
  const char* label;  // ASCII, for test names
  std::string name;
  bool gamePathNames;  // a game path leads back to the folder
};

inline void PrintTo(const HostFolderName& folder, std::ostream* out) { *out << folder.name; }

inline std::vector<HostFolderName> HostFolderNamesOfAnyKind() {
  const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  return {
      {"Plain", "game", true},
      {"FullwidthTilde", utf8(u8"ゲーム～体験版"), true},  // U+FF5E, the Shift-JIS wave dash's own
      {"RareKanjiAndCircledDigit", utf8(u8"髙橋 ①作目"), true},
      {"AccentedLetter", utf8(u8"Démo"), false},
      {"WaveDash", utf8(u8"ゲーム〜体験版"), false},  // U+301C, as input methods type 〜
      {"MinusSign", utf8(u8"A−B"), false},            // U+2212
      {"Hangul", utf8(u8"게임"), false},
      {"Emoji", utf8(u8"game🎮"), false},
      {"SimplifiedChinese", utf8(u8"游戏简体"), false},
      {"Backslash", "we\\ird", false},
  };
}
