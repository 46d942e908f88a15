#include "runtime/host/speech/JapaneseVoice.h"

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>

namespace {

// The largest number of samples a WAVE image of 2^31 bytes holds.
constexpr size_t kMaxSamples = (INT32_MAX - 44) / 2;

// Keeps espeak-ng loaded for the rest of the run, whatever unloads this
// library: memory that espeak-ng and the libraries it brings keep from their
// own loading would be lost at every unload.
void KeepEspeakLoaded() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&espeak_Initialize), &info) == 0 || !info.dli_fname) return;
  dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// espeak-ng is started on the first text spoken (loading the library costs
// nothing until then) and ended when the library is unloaded.
class Voice {
 public:
  ~Voice() {
    if (started_) espeak_Terminate();
  }

  // The sample rate, or 0 when the voice cannot be had.
  int Start() {
    if (!started_) {
      started_ = true;
      KeepEspeakLoaded();
      // Synchronous: the samples come to the callback, nothing is played.
      const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      if (rate > 0 && espeak_SetVoiceByName("ja") == EE_OK) {
        espeak_SetSynthCallback(Collect);
        sampleRate_ = rate;
      }
    }
    return sampleRate_;
  }

 private:
  static int Collect(short* samples, int count, espeak_EVENT* events) {
    auto& out = *static_cast<std::vector<int16_t>*>(events->user_data);
    if (!samples || count <= 0) return 0;
    if (out.size() + static_cast<size_t>(count) > kMaxSamples) return 1;  // stops the synthesis
    out.insert(out.end(), samples, samples + count);
    return 0;
  }

  bool started_ = false;
  int sampleRate_ = 0;
};

Voice gVoice;

// Words a minute: 100 is the voice's normal rate, others in proportion, held
// to the rates the voice can speak at.
int VoiceRateForSpeed(int32_t speed) {
  const int64_t rate = int64_t{speed} * espeakRATE_NORMAL / 100;
  return static_cast<int>(std::clamp<int64_t>(rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM));
}

}  // namespace

bool SpeakJapanese(const std::string& utf8, int32_t speed, SpokenText* spoken) {
  const int sampleRate = gVoice.Start();
  if (sampleRate == 0) return false;
  spoken->samples.clear();
  spoken->sampleRate = sampleRate;
  espeak_SetParameter(espeakRATE, VoiceRateForSpeed(speed), 0);
  const espeak_ERROR result = espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                           nullptr, &spoken->samples);
  return result == EE_OK && !spoken->samples.empty();
}
