#pragma once
// Folders the player comes back to (the start folder, the folders graphics
// were read in, the program's own folder), kept open as directory
// descriptors and entered again by them: any name, any length of path and a
// rename while the folder is held make no difference. A folder is one
// descriptor (its device and inode), shared by everything that holds it and
// closed when the last one lets it go.

#include <memory>
#include <string>

struct HostFolderHold;
using HeldFolder = std::shared_ptr<const HostFolderHold>;

// The current folder; null when it cannot be opened.
HeldFolder HostHoldCurrentFolder();
// The folder at the host path; null when no folder opens there.
HeldFolder HostHoldFolder(const std::string& hostPath);

// Makes the folder current. False (errno set) when it cannot be entered, or
// for null.
bool HostEnterHeldFolder(const HeldFolder& folder);
// The descriptor, for calls relative to the folder; -1 for null.
int HeldFolderDescriptor(const HeldFolder& folder);
// A path that leads to the folder through its descriptor, for calls that
// take only a path (dlopen): its length does not follow the folder's path.
// Empty for null.
std::string HeldFolderPath(const HeldFolder& folder);
// The folder's host path as it is now (after a rename, the new one), for
// messages; where that cannot be told, the path it had when first held, or
// its device and inode.
std::string HeldFolderShownName(const HeldFolder& folder);

// Test seam: while set, every entry fails (EACCES), as into a folder whose
// search permission was taken away, which root would pass.
void SetHeldFolderEntriesFailing(bool failing);
