/*
 * Reads the input method state kept in gPlatform.textInput and the kept candidate list. It turns
 * them into the vectors and strings that the tests compare and print.
 */
#include "tests/support/KeptImeState.h"

#include <cstring>

#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/system/PlatformState.h"

std::vector<int32_t> KeptClauseOffsets() {
  const TextInputState& t = gPlatform.textInput;
  // Only the first clauseCount entries are copied; the rest of the array is ignored.
  return std::vector<int32_t>(t.clauseOffsets, t.clauseOffsets + t.clauseCount);
}

std::string KeptCandidate(int index) {
  int room = 0;
  const char* text = KeptCandidateText(index, &room);
  // strnlen stops at the room the list reports, so a text that fills it without a terminator is
  // cut there. A null text gives an empty string.
  return text ? std::string(text, strnlen(text, static_cast<size_t>(room))) : std::string();
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on chains of + here.
std::string DescribeKeptImeState() {
  const TextInputState& t = gPlatform.textInput;
  std::string state = "open ";
  state += std::to_string(t.imeOpen);
  state += ", composition \"";
  state += t.composition;
  state += "\", cursor ";
  state += std::to_string(t.compositionCursor);
  state += ", clauses";
  for (const int32_t offset : KeptClauseOffsets()) {
    state += ' ';
    state += std::to_string(offset);
  }
  state += ", candidates ";
  state += std::to_string(KeptCandidateCount());
  if (KeptCandidateCount() > 0) {
    state += " from \"";
    state += KeptCandidate(0);
    state += "\", selection ";
    state += std::to_string(KeptCandidateSelection());
  }
  return state;
}
