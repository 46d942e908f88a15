#pragma once
// The gallery south of the town. The curator in front of the entrance,
// spoken to, runs a show of the pictures: every kind of picture on each of
// the four picture layers, among visitors, their effects, the screen's tone
// and flash, a transition, the map drawing held still and let go, a spoken
// welcome (the speech command) and a message under the top row. At its end
// the pictures fade.
// A window in the floor looks down on a night sky (the map's panorama).

#include <cstdint>

#include "tests/support/GameFolderWriter.h"

namespace demo {

inline constexpr int32_t kGalleryWidth = 20;
inline constexpr int32_t kGalleryHeight = 15;
// Where the hero arrives from the town; the door back is one step below.
inline constexpr int32_t kGalleryEntranceX = 10;
inline constexpr int32_t kGalleryEntranceY = kGalleryHeight - 3;

// The show is a table: a row of pictures on each layer, from the back:
// behind the map (seen through the floor's window), between the floor and
// the characters, over the characters, over the message window. Each row
// holds one picture of every kind, numbered from the row's base plus 1 to
// kRowPictures, the same kind at the same offset in every row.
inline constexpr int32_t kRowBases[] = {-100100, -100, 0, 100000};
inline constexpr int32_t kRowPictures = 8;
// Over everything, the show's caption.
inline constexpr int32_t kTopPicture = 100000;
// The clock in the corner: a text picture that a common event, parallel
// while the hero is in the gallery, writes the frame counter into every
// frame.
inline constexpr int32_t kClockPicture = 99;

void AddGallery(GameFolderContent& game);

}  // namespace demo
