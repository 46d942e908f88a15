// The speech library that the player loads from its own folder: the game's
// Shift-JIS text spoken by espeak-ng's Japanese voice, handed out as the
// image of a WAVE file.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/host/speech/JapaneseVoice.h"
#include "runtime/host/speech/WaveImage.h"
#include "runtime/host/system/TextConversion.h"

#define SPEECH_ENTRY_POINT extern "C" __attribute__((visibility("default")))

// The text as the game holds it and a speed (100 the voice's normal rate):
// the image and its size in bytes, or null for an empty text or when
// nothing could be spoken.
SPEECH_ENTRY_POINT const unsigned char* AquesTalk_Synthe(const char* text, int32_t speed, int32_t* size) {
  if (!text || !*text || !size) return nullptr;
  SpokenText spoken;
  if (!SpeakJapanese(Cp932ToUtf8(text), speed, &spoken)) return nullptr;
  return MakeWaveImage(spoken.samples.data(), spoken.samples.size(), spoken.sampleRate, size);
}

// Gives back an image of AquesTalk_Synthe.
SPEECH_ENTRY_POINT void AquesTalk_FreeWave(const unsigned char* wave) {
  std::free(const_cast<unsigned char*>(wave));
}
