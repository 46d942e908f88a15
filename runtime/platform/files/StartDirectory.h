#pragma once
// The directory the layer started in (the game folder): read at
// initialisation, gone back to at the end. Its game path, read through the
// installed file access table, is for showing; the folder itself is held
// (HeldFolder.h), so that going back works whatever its name, the length of
// its path or a rename while the game runs.

// Reads the current directory into gPlatform.startDirectory and holds it
// as gPlatform.startFolder. 0, or -1 when the game path cannot be had.
int ReadStartDirectory();
// Changes back to gPlatform.startFolder; where it cannot be entered the
// program ends (ReturnToFolderOrEnd). 0, or -1 when none is held.
int RestoreStartDirectory();
