#pragma once
// The window images of the system database (type 10): data 0 the message
// wait cursor, 1 the choice window's skin, 2 its cursor; item 0 the file,
// item 1 the frame count. Read quietly: a game without them draws its
// windows without those images.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/data/database/Databases.h"

enum WindowImage : int32_t { kWaitCursorImage = 0, kChoiceSkinImage = 1, kChoiceCursorImage = 2 };

constexpr int32_t kWindowImageType = 10;

inline bool HasWindowImage(int32_t data) {
  return SystemDatabase.GetTypeCount() > kWindowImageType && SystemDatabase.GetDataCount(kWindowImageType) > data &&
         SystemDatabase.GetItemCount(kWindowImageType) > 0;
}

inline std::string WindowImageFile(int32_t data) {
  return HasWindowImage(data) ? SystemDatabase.GetString(kWindowImageType, data, 0) : std::string();
}

// At least 1 (an item the type lacks reads -1 without an error).
inline int32_t WindowImageFrames(int32_t data) {
  return HasWindowImage(data) ? std::max(SystemDatabase.GetInt(kWindowImageType, data, 1), 1) : 1;
}

// Frames each cell of an animated cursor shows.
constexpr int32_t kFramesPerCursorCell = 5;

// A cursor's animation counter one frame on, running through frame count x 5
// frames. The frame count comes from the game's database at any size, so
// the period is reckoned wide (and kept within the counter's range).
inline int32_t NextCursorCount(int32_t count, int32_t frames) {
  const int64_t period =
      std::min<int64_t>(int64_t{frames} * kFramesPerCursorCell, std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>((int64_t{count} + 1) % period);
}
