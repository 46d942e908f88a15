// A MIDI file from any bytes, as the sound manager hands a game's music to
// the MIDI player: kept when its chunks lie whole, then played by
// FluidSynth from the start and from a later tick, a few blocks each. The
// player reads the file when it first renders, so the synthesizer's own
// reader sees every input that passes ours.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "runtime/host/midi/MidiSynth.h"
#include "runtime/host/sound/SoundDevice.h"

// The SoundFont loads from the first file kept (seconds under the
// sanitizers): waited for once here, outside any input's time limit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HostSoundSetOutput(HostSoundOutput::kManualClock);
  std::string missing;
  if (!HostMidiFind(missing)) {
    std::fprintf(stderr, "midi_file: not installed: %s\n", missing.c_str());
    std::abort();
  }
  // A header and one empty track.
  static const unsigned char kEmptyTune[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                             'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  if (!HostSoundCreateDevice() || !HostSoundOpenDevice() || !HostMidiOpen() ||
      !HostMidiReadList(1, kEmptyTune, sizeof kEmptyTune) || !HostMidiWaitForSoundFont()) {
    std::fprintf(stderr, "midi_file: the synthesizer did not start\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!HostMidiReadList(1, data, size)) return 0;
  for (int32_t tick : {0, 960}) {
    HostMidiPlay(1, tick);
    HostSoundMixManual(nullptr, 2048);
  }
  HostMidiStop();
  HostMidiDeleteList(1);
  return 0;
}
