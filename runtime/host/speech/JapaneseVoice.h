#pragma once
// Japanese speech from espeak-ng, rendered into memory: nothing is ever
// played (espeak-ng only looks for a sound server as it starts, and works
// without one).

#include <cstdint>
#include <string>
#include <vector>

struct SpokenText {
  std::vector<int16_t> samples;  // mono
  int sampleRate = 0;
};

// Speaks UTF-8 text with the Japanese voice at the speed: 100 is the
// voice's normal rate, others in proportion, held to the rates the voice can
// speak at. False when the voice cannot be had or nothing was made.
bool SpeakJapanese(const std::string& utf8, int32_t speed, SpokenText* spoken);
