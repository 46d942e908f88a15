#pragma once
// The looping field east of the town: twenty by fifteen tiles that wrap on
// both axes, under a drifting mist. Entering it shakes the screen, scrolls
// the view away and back, zooms in and out, pins a signpost picture to the
// map, brings two friends who follow the hero at a spacing of two steps and
// plays the field's music by its file name; a parallel event keeps the
// terrain tag under the hero in a variable. Its door leads back to the town
// and takes the mist, the signpost and the friends away.

#include <cstdint>

#include "tests/support/GameFolderWriter.h"

namespace demo {

inline constexpr int32_t kFieldWidth = 20;
inline constexpr int32_t kFieldHeight = 15;
// Where the hero arrives from the town; the door back is one step below.
inline constexpr int32_t kFieldEntranceX = 10;
inline constexpr int32_t kFieldEntranceY = kFieldHeight - 3;

// A path crosses the whole field on this row (it wraps at both ends), and
// a bed of flowers lies north of the entrance.
inline constexpr int32_t kFieldPathRow = 9;
inline constexpr int32_t kFlowerBedX = 8;
inline constexpr int32_t kFlowerBedY = 5;
inline constexpr int32_t kFlowerBedWidth = 5;
inline constexpr int32_t kFlowerBedHeight = 3;
// Terrain tags of the field's tiles (grass has none).
inline constexpr int32_t kFlowerTag = 1;
inline constexpr int32_t kPathTag = 2;
// The terrain tag under the hero, kept by the field's parallel event.
inline constexpr int32_t kTerrainTagVariable = 2000054;

inline constexpr int32_t kFieldSignPicture = 30;
inline constexpr int32_t kFieldSignX = 160;  // map pixels
inline constexpr int32_t kFieldSignY = 96;
inline constexpr int32_t kFollowerSpacing = 2;
inline constexpr const char* kFieldMusicFile = "BGM\\field.ogg";

void AddField(GameFolderContent& game);

}  // namespace demo
