/*
 * Keeps the last error text shown and whether the game ends on it, in two file-scope values;
 * ClearErrorEnding resets both, and ExitOnError records the text, prints it and exits.
 */
#include "engine/services/ErrorEnding.h"

#include "runtime/Movan.h"

namespace {

std::string gLastError;
bool gEnded = false;

}  // namespace

void NoteErrorShown(const std::string& text) { gLastError = text; }

void EndOnError() { gEnded = true; }

bool EndedOnError() { return gEnded; }

const std::string& LastErrorShown() { return gLastError; }

void ClearErrorEnding() {
  gLastError.clear();
  gEnded = false;
}

void ExitOnError(const std::string& text) {
  NoteErrorShown(text);
  // Prints the kept copy, so LastErrorShown and stderr agree.
  PrintErrorLine(gLastError.c_str());
  ExitProgram(1);
}
