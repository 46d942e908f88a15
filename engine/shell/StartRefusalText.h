#pragma once
// What the program tells the terminal when the player cannot start: the
// step that refused, in words a player can act on.

#include "runtime/Movan.h"

// One line of English text (no line end); a generic line for a start that
// failed without a known step.
const char* StartRefusalText(StartRefusal refusal);
