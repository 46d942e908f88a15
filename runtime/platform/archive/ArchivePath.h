#pragma once
// Paths as the archive lookup compares them: absolute, '\' separated, no
// trailing separator, no empty, "." or ".." elements. Letter case is kept so
// that the path still names the files on disk; comparisons raise it.

#include <cstddef>

// Relative paths start from the current directory. A leading '\' or '/' (one
// or more) starts at the root, and so does a drive ("C:"), since the host has
// no drives. ".." never leaves the root. False when the result does not fit
// in size bytes.
//
// A current directory that no game path can name (a name without a Shift-JIS
// form) is stood for by an anchor that names no file: '?', its device, ':'
// and its inode. The rest of such a result is relative to the current
// directory; a ".." that would leave it gives false. *anchorLength receives
// the anchor's length, 0 for a result that starts at the root.
bool NormalizeArchivePath(const char* path, char* result, size_t size, size_t* anchorLength = nullptr);
