#pragma once
// The resident memory of this process, as the kernel counts it.

#include <cstdint>

// Bytes resident now; -1 when they cannot be read.
int64_t ResidentBytes();
