#include "runtime/platform/files/FolderReturn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/host/files/GamePath.h"
#include "runtime/host/files/HostDirectory.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/system/LayerLifeCycle.h"

namespace {

// Set while the layer ends for a lost folder: its own way back to the start
// folder, failing too, says nothing more and lets the end go on.
bool gEndingForLostFolder = false;

}  // namespace

void ReturnToFolderOrEnd(const HeldFolder& folder) {
  const int holdError = errno;  // why a null folder could not be held
  if (HostEnterHeldFolder(folder) || gEndingForLostFolder) return;
  const int error = folder ? errno : holdError;
  const std::string name = folder ? HeldFolderShownName(folder) : HostCurrentFolder();
  const std::string line = "cannot go back to the folder '" + name + "' (" + std::strerror(error) +
                           "); ending, so that no file is read or written in another folder";
  std::fprintf(stderr, "movan-player: %s\n", line.c_str());
  LogWrite((GamePathFromHostPath(line) + "\n").c_str());
  // Put back however the end leaves (a test's exit hook throws).
  struct Ending {
    Ending() { gEndingForLostFolder = true; }
    ~Ending() { gEndingForLostFolder = false; }
  } ending;
  EndLayerAndExit(1);
}
