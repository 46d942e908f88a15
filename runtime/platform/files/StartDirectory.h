#pragma once
// The directory the layer started in (the game folder): read at
// initialisation, gone back to at the end. Its game path, read through the
// installed file access table, is for showing; going back uses the host's
// own bytes, so that a folder whose name has no Shift-JIS form is found too.

// Reads the current directory into gPlatform.startDirectory and
// gPlatform.startFolder. 0, or -1 when the game path cannot be had.
int ReadStartDirectory();
// Changes back to gPlatform.startFolder. 0, or -1 when it was never read or
// cannot be entered.
int RestoreStartDirectory();
