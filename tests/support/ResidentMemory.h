#pragma once
// The resident memory of this process, as the kernel counts it.

#include <cstdint>

// Bytes resident now; -1 when they cannot be read.
int64_t ResidentBytes();

// Under ThreadSanitizer every byte the program touches adds several bytes
// of shadow: resident bytes then say little about the program's own.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kResidentBytesAreTheProgramsOwn = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kResidentBytesAreTheProgramsOwn = false;
#else
inline constexpr bool kResidentBytesAreTheProgramsOwn = true;
#endif
#else
inline constexpr bool kResidentBytesAreTheProgramsOwn = true;
#endif
