/*
 * Hands keeping the standard streams open straight to the host.
 */
#include "runtime/Movan.h"
#include "runtime/host/system/StandardStreams.h"

void KeepStandardStreamsOpen() { HostKeepStandardStreamsOpen(); }
