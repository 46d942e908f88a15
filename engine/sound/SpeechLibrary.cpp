#include "engine/sound/SpeechLibrary.h"

#include <string>

#include "engine/services/ExecutableDirectory.h"
#include "runtime/Movan.h"

namespace {

constexpr const char* kLibraryFile = "AquesTalk.dll";

const SpeechLibraryEntries* gTestLibrary = nullptr;
bool gLoaded = false;
// The loaded file; 0 while none is (or a test's library stands in).
uintptr_t gModule = 0;
SpeechLibraryEntries gSlots{};

// Runs f with the program's folder current, then goes back. Nothing runs
// when the current folder cannot be remembered or the program's folder
// entered: a file of the game folder must never be taken for the library.
template <typename F>
void InExecutableDirectory(F f) {
  char current[4096];
  if (GetCurrentFolder(current, sizeof current) != 0) return;
  const std::string folder = ExecutableDirectory();
  if (folder.empty() || SetCurrentFolder(folder.c_str()) != 0) return;
  f();
  SetCurrentFolder(current);
}

template <typename Slot>
void Resolve(const char* name, Slot& slot) {
  slot = reinterpret_cast<Slot>(FindLibraryEntry(gModule, name));
}

}  // namespace

void SetSpeechLibraryFile(const SpeechLibraryEntries* library) { gTestLibrary = library; }

bool SpeechDllExists() {
  if (gTestLibrary) return true;
  bool readable = false;
  InExecutableDirectory([&] { readable = IsPlainFileReadable(kLibraryFile) == 1; });
  return readable;
}

bool LoadSpeechDll() {
  if (gLoaded) return true;
  if (gTestLibrary) {
    gSlots = *gTestLibrary;
  } else {
    InExecutableDirectory([] { gModule = LoadSharedLibrary(kLibraryFile); });
    if (!gModule) return false;
    Resolve("AquesTalk_Synthe", gSlots.synthesize);
    Resolve("AquesTalk_FreeWave", gSlots.freeWave);
  }
  gLoaded = true;
  if (!gSlots.synthesize) {
    ShowMessageBox("AquesTalk.dllは存在しましたが、関数が読み込めませんでした。", "DLL読み込みエラー");
    return false;
  }
  return true;
}

bool UnloadSpeechDll() {
  if (gModule) FreeSharedLibrary(gModule);
  gModule = 0;
  gLoaded = false;
  gSlots = SpeechLibraryEntries{};
  return true;
}

bool SpeechAvailable() { return gSlots.synthesize != nullptr; }

const unsigned char* SpeechSynthesize(const char* text, int32_t speed, int32_t* size) {
  return gSlots.synthesize ? gSlots.synthesize(text, speed, size) : nullptr;
}

void SpeechFreeWave(const unsigned char* wave) {
  if (gSlots.freeWave) gSlots.freeWave(wave);
}
