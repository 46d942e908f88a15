/*
 * Shows a three-line error through a replaceable handler after noting the first line as the error
 * shown; until a handler is set, the lines go to the log.
 */
#include "engine/services/ErrorScreen.h"

#include "engine/services/ErrorEnding.h"
#include "runtime/Movan.h"

namespace {

void LogErrorLines(const std::string& line1, const std::string& line2, const std::string& line3) {
  LogPrintf("%s\n%s\n%s\n", line1.c_str(), line2.c_str(), line3.c_str());
}

ErrorScreenHandler gHandler = LogErrorLines;

}  // namespace

void ShowErrorScreen(const std::string& line1, const std::string& line2, const std::string& line3) {
  NoteErrorShown(line1);
  gHandler(line1, line2, line3);
}

// A null handler brings back the logging default, so gHandler is never null when called.
void SetErrorScreenHandler(ErrorScreenHandler handler) { gHandler = handler ? handler : LogErrorLines; }
