#pragma once
// Coming back to the folder the layer left for a while (to reload files
// from the folders they were read in).

#include <string>

// Enters the folder, named by the host's own bytes. Where that fails, going
// on would read and write the game's files in whatever folder is current
// instead: the program ends with a line naming the folder, status 1.
void ReturnToFolderOrEnd(const std::string& hostFolder);
