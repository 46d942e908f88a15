/*
 * Fetches the program's folder into a fixed buffer; a nonzero result gives empty text.
 */
#include "engine/services/ExecutableDirectory.h"

#include "runtime/Movan.h"

std::string ExecutableDirectory() {
  char folder[4096];
  return GetExecutableFolder(folder, sizeof folder) == 0 ? std::string(folder) : std::string();
}
