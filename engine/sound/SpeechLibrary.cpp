#include "engine/sound/SpeechLibrary.h"

#include "runtime/Movan.h"

namespace {

constexpr const char* kLibraryFile = "AquesTalk.dll";

const SpeechLibraryEntries* gTestLibrary = nullptr;
bool gLoaded = false;
// The loaded file; 0 while none is (or a test's library stands in).
uintptr_t gModule = 0;
SpeechLibraryEntries gSlots{};

template <typename Slot>
void Resolve(const char* name, Slot& slot) {
  slot = reinterpret_cast<Slot>(FindLibraryEntry(gModule, name));
}

}  // namespace

void SetSpeechLibraryFile(const SpeechLibraryEntries* library) { gTestLibrary = library; }

// The library is looked for in the program's folder only, never in the game
// folder, and without leaving the game folder: nothing depends on finding
// the way back to it.
bool SpeechDllExists() { return gTestLibrary || IsExecutableFolderFileReadable(kLibraryFile) == 1; }

bool LoadSpeechDll() {
  if (gLoaded) return true;
  if (gTestLibrary) {
    gSlots = *gTestLibrary;
  } else {
    gModule = LoadExecutableFolderLibrary(kLibraryFile);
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
