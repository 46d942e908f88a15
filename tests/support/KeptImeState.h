#pragma once
// What the layer keeps of the input method's composition and candidates,
// read the way the input-method tests compare and report it.

#include <cstdint>
#include <string>
#include <vector>

// The kept composition's clause offsets (CP932 bytes).
std::vector<int32_t> KeptClauseOffsets();
// A kept candidate's text (CP932), bounded by the room the list gives it;
// empty past the list.
std::string KeptCandidate(int index);
// The whole kept state in one line, for a wait that ran out (CP932 text):
// the open status, the composition with its cursor and clauses, and the
// candidates with the first and the selection.
std::string DescribeKeptImeState();
