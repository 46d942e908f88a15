#pragma once
// The outside speech synthesis library, looked for in the program's own
// folder (the build puts the project's own speech library there). Without
// its file nothing loads, no message shows, and the speech command reports
// that it cannot speak. Tests may put a library of their own in its place
// through the seam below.

#include <cstdint>

struct SpeechLibraryEntries {
  // Text as the game holds it and a speed: the image of a sound file and its
  // size in bytes, or null.
  const unsigned char* (*synthesize)(const char* text, int32_t speed, int32_t* size);
  // Gives an image back.
  void (*freeWave)(const unsigned char* wave);
};

// Test seam: a library with these entry points (a null one is not exported)
// stands in the program's folder instead of whatever file lies there; null:
// the folder decides again.
void SetSpeechLibraryFile(const SpeechLibraryEntries* library);

// Whether the library's file is in the program's folder.
bool SpeechDllExists();
// Loads the library from the program's folder; true when loaded now or
// already. A library without its synthesis entry point shows a message box,
// stays loaded and leaves speech unavailable.
bool LoadSpeechDll();
// Always true.
bool UnloadSpeechDll();
// Whether speech can be synthesized: the synthesis entry point is filled.
bool SpeechAvailable();

// The entry points; null, and nothing, while not filled.
const unsigned char* SpeechSynthesize(const char* text, int32_t speed, int32_t* size);
void SpeechFreeWave(const unsigned char* wave);
