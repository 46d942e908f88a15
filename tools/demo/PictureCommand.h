#pragma once
// The flag words the rooms show pictures with (the command's code is in
// CommandCodes.h).

#include <cstdint>

#include "tools/demo/CommandCodes.h"

namespace demo {

// What a picture shows: a file, a text, a window frame drawn from a file.
enum PictureSource : int32_t { kFile = 0, kText = 2, kWindowFrame = 3 };
// The command acts on a range of picture numbers.
constexpr int32_t kRange = 0x1000000;
// The picture keeps its place on the map, not on the screen.
constexpr int32_t kFollowMap = 0x2000000;
// Picture colours are (R + 100) x 65536 + (G + 100) x 256 + (B + 100): this
// one leaves the picture's own colours.
constexpr int32_t kNeutralColour = 0x646464;

}  // namespace demo
