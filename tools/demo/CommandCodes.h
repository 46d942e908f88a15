/*
 * Gives names to the numeric codes of the event commands that the demo's builders put into command
 * lists. Each code is the first value of a command, as in the transfer that Door appends and the
 * call by name in the greeting event.
 */
#pragma once
// The codes of the event commands the demo's events are written with.

#include <cstdint>

namespace demo {

inline constexpr int32_t kShowMessage = 101;
inline constexpr int32_t kShowChoices = 102;
inline constexpr int32_t kVariableCommand = 121;
inline constexpr int32_t kStringOperation = 122;
inline constexpr int32_t kVariablePlus = 124;
// Door in DemoMaps.cpp adds this with the player, the destination x, the destination y and the
// room, in that order.
inline constexpr int32_t kTransfer = 130;
inline constexpr int32_t kSoundCommand = 140;
inline constexpr int32_t kSpeechCommand = 141;
inline constexpr int32_t kPictureCommand = 150;
inline constexpr int32_t kToneCommand = 151;
inline constexpr int32_t kSetTransition = 160;
inline constexpr int32_t kPrepareTransition = 161;
inline constexpr int32_t kRunTransition = 162;
inline constexpr int32_t kEraseEvent = 173;
inline constexpr int32_t kMapDrawingOff = 177;
inline constexpr int32_t kMapDrawingOn = 178;
inline constexpr int32_t kWait = 180;
inline constexpr int32_t kMoveRoute = 201;
inline constexpr int32_t kWaitForRoutes = 202;
inline constexpr int32_t kSaveOrLoad = 220;
inline constexpr int32_t kReadSlotValue = 221;
inline constexpr int32_t kWriteSlotValue = 222;
inline constexpr int32_t kPartyCommand = 270;
inline constexpr int32_t kShakeCommand = 280;
inline constexpr int32_t kScrollCommand = 281;
inline constexpr int32_t kEffectCommand = 290;
// The greeting adds this with the numbers 0 and 0, and with the ".common" file's path as its one
// string.
inline constexpr int32_t kCallByName = 300;

}  // namespace demo
