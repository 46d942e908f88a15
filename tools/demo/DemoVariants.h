#pragma once
// The demo game in its three variants, each made from the game DemoGame
// assembles:
// - main: 32-pixel tiles, four directions, three patterns, half steps;
// - small: 16-pixel tiles at window scale 2, eight directions, five
//   patterns, whole steps and shadows under the characters; the map
//   pictures are halved and the character sheets laid out again for it,
//   and the routes' jumps halved so that they land on the same tiles; its
//   screen is 320 x 240 game pixels shown at twice the size, so the places
//   the events give in pixels (pictures, effects, the message window), the
//   pictures they show and their font sizes are halved too;
// - archive: the main game with its Data folder packed into the layer's
//   archive, the icons named by a list inside it.

#include <string>

#include "tests/support/GameFolderWriter.h"

namespace demo {

enum class DemoVariant { kMain, kSmall, kArchive };

// "main", "small" or "archive"; false for any other name.
bool DemoVariantByName(const std::string& name, DemoVariant* variant);
const char* DemoVariantName(DemoVariant variant);

// The shadow drawn under every character of the small variant.
inline constexpr const char* kShadowFile = "System\\shadow.bmp";

// The game in the variant's settings and pictures (the archive variant's
// content is the main one's: only its packing differs).
GameFolderContent InVariant(GameFolderContent game, DemoVariant variant);

// Writes the game into folder (created when missing); for the archive
// variant the Data folder becomes Data.zema, scrambled with the game's
// archive key, with BasicData\EncodedIconList.xxxxx naming its icons.
void WriteGameInVariant(const std::string& folder, const GameFolderContent& game, DemoVariant variant);

// The demo game in the variant, with the shipped replay (false when it could
// not be made).
bool WriteDemoVariant(const std::string& folder, DemoVariant variant);

}  // namespace demo
