#pragma once
// Where the running program lies.

#include <string>

// The host path of the folder that holds the running program, without a
// final '/'; empty when it cannot be told.
std::string HostExecutableFolder();
