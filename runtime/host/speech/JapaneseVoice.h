#pragma once
// Japanese speech from espeak-ng, rendered into memory: no sound device is
// ever opened.

#include <cstdint>
#include <string>
#include <vector>

struct SpokenText {
  std::vector<int16_t> samples;  // mono
  int sampleRate = 0;
};

// The voice's rate in words a minute for a speed: 100 is the voice's normal
// rate, others in proportion, held to the rates the voice can speak at.
int VoiceRateForSpeed(int32_t speed);

// Speaks UTF-8 text with the Japanese voice at the speed. False when the
// voice cannot be had or nothing was made.
bool SpeakJapanese(const std::string& utf8, int32_t speed, SpokenText* spoken);
