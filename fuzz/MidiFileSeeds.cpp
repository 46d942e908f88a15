// Starting inputs for the MIDI fuzzer, made by the project's own MIDI
// writer: a scale, a chord over two channels with programs and drums, and
// a file of one note far in.

#include "fuzz/WriteSeed.h"
#include "tests/support/MidiFileWriter.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  WriteSeed(argv, "scale.mid", MidiScale({60, 62, 64, 65, 67}));
  WriteSeed(argv, "chords.mid",
            BuildMidiFile(96, 400000,
                          {{0, 96, 0, 60, 100}, {0, 96, 0, 64, 90}, {0, 192, 1, 43, 80}, {48, 24, 9, 38, 120},
                           {96, 96, 0, 67, 100}, {96, 48, 9, 42, 70}},
                          {{0, 73}, {1, 32}}));
  WriteSeed(argv, "late-note.mid", BuildMidiFile(480, 500000, {{1920, 480, 0, 64, 110}}, {{0, 0}}));
  return 0;
}
