#pragma once
// The picture command's code and the flag words the rooms show pictures with.

#include <cstdint>

namespace demo {

constexpr int32_t kPictureCommand = 150;
// The command acts on a range of picture numbers.
constexpr int32_t kRange = 0x1000000;
// The picture keeps its place on the map, not on the screen.
constexpr int32_t kFollowMap = 0x2000000;
// Picture colours are (R + 100) x 65536 + (G + 100) x 256 + (B + 100): this
// one leaves the picture's own colours.
constexpr int32_t kNeutralColour = 0x646464;

}  // namespace demo
