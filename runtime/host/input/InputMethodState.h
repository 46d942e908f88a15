#pragma once
// Inside runtime/host/input only: the input method's kept state, which the
// IBus context and the window system's editing events update. Every change
// queues the message that announces it.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/host/window/WindowMessages.h"

// A composition (UTF-8) with its cursor in characters and its clause
// boundaries in characters (0 and the end included, ascending). Empty
// text ends the composition.
void ImeSetComposition(const std::string& utf8, int cursorChars, const std::vector<int>& clauseChars);
void ImeCommit(const std::string& utf8);
// Candidates (UTF-8) with the selected one; shown false closes the list.
void ImeSetCandidates(const std::vector<std::string>& utf8, int selection, int pageSize, bool shown);
void ImeOpenStatusMayHaveChanged();
// A key the engine gave back to the window, to be typed as it is.
void ImeForwardKey(uint32_t keyval, uint32_t state);
// Drops the composition and the list without a message (the context is
// gone or was reset).
void ImeForget();
