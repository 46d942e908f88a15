#pragma once
// Descriptors 0, 1 and 2 kept taken. A program started with one of them
// closed (`2>&-`, as some launchers do) would otherwise hand that number to
// the next file or connection it opens, and whatever a library writes to
// stderr would land in the X connection or a save file.

// Opens each of the three that is closed on /dev/null. Runs once before any
// static object of the program is made; calling it again does no harm.
void HostKeepStandardStreamsOpen();
