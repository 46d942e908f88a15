#pragma once
// The MIDI player stand-in: Standard MIDI Files played by FluidSynth with a
// General MIDI SoundFont, without an audio driver of FluidSynth's own. The
// synthesizer renders on the mixing thread as a generator of the sound
// device; everything else runs on the main thread. The lock between the two
// is held only for short steps, never while a file or the SoundFont loads,
// and never around a call into the sound device. The SoundFont loads on a
// thread of its own.

#include <cstddef>
#include <cstdint>
#include <string>

// Test seams: the shared object and the SoundFont looked for (null: the
// installed defaults).
void HostMidiSetLibraryName(const char* name);
void HostMidiSetSoundFont(const char* path);

// True when FluidSynth opens and the SoundFont file can be read; otherwise
// false with the path of what is missing.
bool HostMidiFind(std::string& missing);
// Makes the synthesizer, still without a SoundFont. False when it cannot be
// made; true when it exists already.
bool HostMidiOpen();
// Keeps a copy of a Standard MIDI File as list `list`, replacing the one
// there. The first list starts loading the SoundFont (a second or more) on
// the loader thread, which joins the mixer when it is in. False for bytes
// that are not a Standard MIDI File, before HostMidiOpen, or once the
// SoundFont failed to load.
bool HostMidiReadList(int32_t list, const unsigned char* bytes, size_t size);
// Waits until the SoundFont load started by the first list has ended; true
// when it is loaded.
bool HostMidiWaitForSoundFont();
void HostMidiDeleteList(int32_t list);
// Plays the list from startTick, looping, on a fresh player; whatever
// played before stops. While the SoundFont loads, the latest request waits
// and starts once it is in. False for an unknown list, or when the
// SoundFont failed to load.
bool HostMidiPlay(int32_t list, int32_t startTick);
// Stops the player with all notes off; their release dies away.
void HostMidiStop();
// Gain of the output as 10^(hundredthsDb / 2000); 0 and above full,
// -10000 and below silent.
void HostMidiSetVolume(int32_t hundredthsDb);
// The files' own tempo times factor, clamped to 0.001..1000; kept for the
// players to come.
void HostMidiSetTempo(double factor);
// Leaves the mixer and frees the player, the synthesizer and every list.
void HostMidiClose();
