#pragma once
// The panorama and fog images of the demo (system database type 13): the
// field's drifting mist and the night sky under the gallery's floor.

#include <cstdint>

#include "tests/support/GameFolderWriter.h"

namespace demo {

inline constexpr int32_t kImageLayerType = 13;
inline constexpr int32_t kFieldMistImage = 0;
inline constexpr int32_t kNightSkyImage = 1;

void AddImageLayers(GameFolderContent& game);

}  // namespace demo
