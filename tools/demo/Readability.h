#pragma once
// What makes the demo easy to read: a dark band behind every message (the
// message window draws only its text), messages that close by themselves
// staying up long enough to be read, and names for the game's variables in
// the variable dump of test play.

#include <cstdint>
#include <string>

#include "tests/support/GameFolderWriter.h"

namespace demo {

// The picture that lies behind the message text: over the map and the
// pictures of the lower layers, under the message window.
inline constexpr int32_t kMessageBackdropPicture = 99990;
// Its colour inside a thin light edge, and how opaque it is over the map.
inline constexpr uint32_t kMessageBandColour = 0x101828;
inline constexpr int32_t kMessageBandOpacity = 190;

// About three seconds of pause (16 frames a code), put before a message's
// self-closing code so that it stays up long enough to be read.
inline constexpr const char* kReadingPause = "\\.\\.\\.\\.\\.\\.\\.\\.\\.\\.";
inline constexpr int64_t kReadingPauseFrames = 10 * 16;

// The band behind the message text, shown by a common event running in
// parallel while a message is open, everywhere but in the gallery (whose
// show moves its message beside the table).
void AddMessageBackdrop(GameFolderContent& game);

// Names the normal variables the demo uses, for the variable dump (F9).
void NameDemoVariables(GameFolderContent& game);

}  // namespace demo
