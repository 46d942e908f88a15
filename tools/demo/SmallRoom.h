#pragma once
// The small room north of the town: a save crystal, a guest book kept in a
// save slot of its own, a screen that plays the shipped replay, and MIDI
// music over a humming background sound.

#include <cstdint>
#include <string>

#include "tests/support/GameFolderWriter.h"

class PlayHarness;

namespace demo {

inline constexpr int32_t kSmallRoomWidth = 20;
inline constexpr int32_t kSmallRoomHeight = 15;
// Where the hero arrives from the town; the door back is one step below.
inline constexpr int32_t kSmallRoomEntranceX = 10;
inline constexpr int32_t kSmallRoomEntranceY = kSmallRoomHeight - 3;

// The crystal saves the game in this slot; the hero stands below it and
// faces up to use it.
inline constexpr int32_t kCrystalId = 2;
inline constexpr int32_t kCrystalX = kSmallRoomEntranceX;
inline constexpr int32_t kCrystalY = kSmallRoomEntranceY - 3;
inline constexpr int32_t kCrystalSlot = 1;
// The saves so far, carried by the saved game; the crystal reads the count
// back from its slot (into kReadBackVariable) to tell whether the save took.
inline constexpr int32_t kSaveCountVariable = 2000026;
inline constexpr int32_t kReadBackVariable = 2000027;
// The guest book counts its visitors in normal variable 0 of its own slot,
// through normal variable kGuestCountVariable of the game, and reads the
// count back to tell whether the slot took it.
inline constexpr int32_t kGuestBookId = 3;
inline constexpr int32_t kGuestBookX = kSmallRoomEntranceX - 4;
inline constexpr int32_t kGuestBookY = kCrystalY;
inline constexpr int32_t kGuestBookSlot = 50;
inline constexpr int32_t kGuestCountVariable = 2000010;
inline constexpr int32_t kGuestCountInSlot = 2000000;
// The variable database's one cell (type 0, data 0, item 0), which a save
// carries: the times the town's elder has been spoken to.
inline constexpr int32_t kElderTalksCell = 1100000000;
// The screen plays the replay saved in this slot.
inline constexpr int32_t kReplayScreenId = 4;
inline constexpr int32_t kReplayScreenX = kSmallRoomEntranceX + 4;
inline constexpr int32_t kReplayScreenY = kCrystalY;
inline constexpr int32_t kReplaySlot = 90;
// The room's music (a MIDI file) and background sound, entries after the
// town's in their sound types.
inline constexpr const char* kRoomMusicFile = "BGM\\room.mid";
inline constexpr const char* kRoomHumFile = "BGS\\hum.wav";

// What the crystal and the book say (Shift-JIS).
std::string CrystalMessage();
std::string CrystalFailedMessage();
std::string GuestBookMessage();
std::string GuestBookFailedMessage();
std::string ReplayWarning();

void AddSmallRoom(GameFolderContent& game);
// The room's music and background sound, added to the sound types once the
// town's are written.
void AddSmallRoomSounds(GameFolderContent& game);
// Plays the demo headless from its start along a short walk, recording the
// input, and saves the log in the replay slot of the game in folder. The
// walk is recorded in the game given (a variant's), else in the demo game.
bool MakeShippedReplay(const std::string& folder);
bool MakeShippedReplay(const std::string& folder, const GameFolderContent& game);

// The walk the shipped replay holds, as keys held from given frames: from
// the start to the villager, a word with him, and a few steps away.
inline constexpr int64_t kVillagerVisitFrames = 320;
void HoldVillagerVisit(PlayHarness& play);

}  // namespace demo
