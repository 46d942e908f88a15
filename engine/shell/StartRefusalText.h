#pragma once
// What the program tells the terminal when the player cannot start: the
// step that refused, in words a player can act on.

#include <string>

#include "runtime/Movan.h"

// One line of English text (no line end), with the cause the refusing step
// gave where the line has room for one; a generic line for a start that
// failed without a known step.
std::string StartRefusalText(StartRefusal refusal, const std::string& detail);
