#pragma once
// The folder of the running program, where the outside libraries are
// looked for.

#include <string>

// A game path ending in '\'; empty when it cannot be told.
std::string ExecutableDirectory();
