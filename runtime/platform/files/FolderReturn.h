#pragma once
// Coming back to a folder the layer left for a while (to reload files from
// the folders they were read in, or at the end).

#include "runtime/host/files/HeldFolder.h"

// Enters the held folder. Where that fails, going on would read and write
// the game's files in whatever folder is current instead: the program ends
// in order, with a line naming the folder on stderr and in the log, the
// layer ended as by the fatal exit, status 1. Null (the current folder could
// not be held before leaving it) ends the same way, naming the current
// folder.
void ReturnToFolderOrEnd(const HeldFolder& folder);
