/*
 * Records the start folder at initialisation, both as a held folder for going back and as
 * game-path text for showing, and later returns to the held folder.
 */
#include "runtime/platform/files/StartDirectory.h"

#include "runtime/host/files/HeldFolder.h"
#include "runtime/platform/files/FileAccessTable.h"
#include "runtime/platform/files/FolderReturn.h"
#include "runtime/platform/system/PlatformState.h"

static_assert(sizeof(PlatformState::startDirectory) >= kFilePathSize, "the table's get-directory fills kFilePathSize bytes");

int ReadStartDirectory() {
  gPlatform.startFolder = HostHoldCurrentFolder();
  if (GetDirVia(gPlatform.startDirectory) == 0) return 0;
  gPlatform.startDirectory[0] = '\0';
  return -1;
}

int RestoreStartDirectory() {
  if (!gPlatform.startFolder) return -1;
  ReturnToFolderOrEnd(gPlatform.startFolder);
  return 0;
}
