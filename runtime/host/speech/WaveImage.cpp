/*
 * Builds a 44-byte RIFF WAVE header for 16-bit mono PCM, followed by the samples, in one malloc
 * block whose total size goes to *size. Every field is written little-endian, whatever the host's
 * byte order.
 */
#include "runtime/host/speech/WaveImage.h"

#include <cstdlib>
#include <cstring>

#include "runtime/LittleEndian.h"

namespace {

constexpr size_t kHeaderSize = 44;

}  // namespace

unsigned char* MakeWaveImage(const int16_t* samples, size_t count, int sampleRate, int32_t* size) {
  // The count is capped so that header plus data stays within INT32_MAX and fits the int32_t size.
  if (sampleRate <= 0 || count > (static_cast<size_t>(INT32_MAX) - kHeaderSize) / 2) return nullptr;
  const uint32_t dataSize = static_cast<uint32_t>(count * 2);
  const size_t total = kHeaderSize + dataSize;
  auto* image = static_cast<uint8_t*>(std::malloc(total));
  if (!image) return nullptr;
  std::memcpy(image, "RIFF", 4);
  WriteLe32(image + 4, static_cast<uint32_t>(total - 8));
  std::memcpy(image + 8, "WAVEfmt ", 8);
  WriteLe32(image + 16, 16);
  WriteLe16(image + 20, 1);  // PCM
  WriteLe16(image + 22, 1);  // mono
  WriteLe32(image + 24, static_cast<uint32_t>(sampleRate));
  // The byte rate and block align follow from mono 16-bit samples, at 2 bytes per frame.
  WriteLe32(image + 28, static_cast<uint32_t>(sampleRate) * 2);
  WriteLe16(image + 32, 2);
  WriteLe16(image + 34, 16);
  std::memcpy(image + 36, "data", 4);
  WriteLe32(image + 40, dataSize);
  // Each sample is written byte by byte through WriteLe16, so no alignment or host byte order
  // matters.
  for (size_t i = 0; i < count; ++i) WriteLe16(image + kHeaderSize + 2 * i, static_cast<uint16_t>(samples[i]));
  *size = static_cast<int32_t>(total);
  return image;
}
