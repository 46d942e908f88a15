#pragma once
// The demo's common events of each start kind, and one kept in a ".common"
// file that is called by its name:
// - parallel always: keeps the id of the room the hero is in in a variable;
// - automatic start while a variable is 1: the field asks for it on each
//   visit; it calls the ".common" file's event, which counts the visits,
//   and sets the variable to 2 so that it ends;
// - parallel while a condition holds: the gallery's clock (Gallery.cpp).

#include <cstdint>

#include "tests/support/GameFolderWriter.h"

namespace demo {

inline constexpr int32_t kCurrentRoomVariable = 2000053;
inline constexpr int32_t kFieldGreetingRequest = 2000051;
inline constexpr int32_t kFieldVisitsVariable = 2000052;
inline constexpr const char* kVisitCounterFile = "Data\\Event\\visits.common";

void AddDemoCommonEvents(GameFolderContent& game);

}  // namespace demo
