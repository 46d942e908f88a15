#pragma once
// The image of a WAVE file in memory, as the speech library hands it out.

#include <cstddef>
#include <cstdint>

// A RIFF WAVE image of 16-bit mono PCM samples at the rate, allocated with
// malloc (free gives it back); its size in bytes goes to *size. Null when
// the image would not fit in 2^31 bytes or there is no memory.
unsigned char* MakeWaveImage(const int16_t* samples, size_t count, int sampleRate, int32_t* size);
