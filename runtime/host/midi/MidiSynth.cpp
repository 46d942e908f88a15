#include "runtime/host/midi/MidiSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "runtime/host/files/ReadOpen.h"
#include "runtime/host/midi/FluidSynthLibrary.h"
#include "runtime/host/sound/SoundDevice.h"

namespace {

constexpr const char* kDefaultLibrary = "libfluidsynth.so.3";
// Rendered on after the last voice ended, so that the reverb dies away
// instead of sounding again at the next play.
constexpr uint32_t kTailFrames = 2 * kHostMixRate;
// Debian's General MIDI SoundFont, where FluidSynth's settings name none.
constexpr const char* kDebianSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

struct MidiSynth {
  std::string libraryName = kDefaultLibrary;
  std::string soundFontOverride;
  bool soundFontOverridden = false;

  const FluidSynthLibrary* fluid = nullptr;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::string soundFont;
  // Loads the SoundFont and then joins the mixer. Until it has, the main
  // thread leaves the synthesizer alone and keeps a play request aside.
  std::thread loader;
  bool mixing = false;
  std::map<int32_t, std::vector<unsigned char>> lists;  // main thread only

  // Shared with the mixing thread and the loader.
  std::mutex mutex;
  enum class Font { kNotLoaded, kLoading, kLoaded, kFailed } font = Font::kNotLoaded;
  bool playPending = false;
  std::vector<unsigned char> pendingFile;
  int32_t pendingStart = 0;
  fluid_player_t* player = nullptr;
  bool playing = false;
  uint32_t tail = 0;
  float gain = 1.0f;
  double tempo = 1.0;

  ~MidiSynth() {
    // A player ended without closing the MIDI player: the load cannot be
    // cut short, only waited for.
    if (loader.joinable()) loader.join();
  }
};

MidiSynth& Midi() {
  static MidiSynth midi;
  return midi;
}

uint32_t ReadBe32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// A variable-length number of at most four bytes at pos, moved past.
bool ReadVariableLength(const unsigned char* p, uint64_t size, uint64_t& pos, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 4 && pos < size; ++i) {
    const unsigned char b = p[pos++];
    value = value << 7 | (b & 0x7Fu);
    if (!(b & 0x80)) return true;
  }
  return false;
}

// A track's events up to its end event: false when one runs past the end
// of the track, or when the track ends without an end event. FluidSynth
// reads on into the next chunk's bytes there and allocates whatever length
// it finds, and allocates a meta or system-exclusive length before reading
// it. Running status follows FluidSynth, which carries meta and
// system-exclusive status too. A status it cannot read ends the walk: it
// gives up on those itself.
bool TrackEventsFit(const unsigned char* p, uint64_t size) {
  uint64_t pos = 0;
  unsigned status = 0;
  while (pos < size) {
    uint64_t delta = 0;
    if (!ReadVariableLength(p, size, pos, delta) || pos >= size) return false;
    if (p[pos] & 0x80) {
      status = p[pos++];
    } else if (status == 0) {
      return true;
    }
    if (status == 0xFF || status == 0xF0 || status == 0xF7) {
      unsigned type = 0;
      if (status == 0xFF) {
        if (pos >= size) return false;
        type = p[pos++];
      }
      uint64_t length = 0;
      if (!ReadVariableLength(p, size, pos, length)) return false;
      if (length > size - pos) return false;
      if (status == 0xFF && type == 0x2F) return true;
      pos += length;
    } else if (status > 0xF0) {
      return true;
    } else {
      const uint64_t data = (status & 0xE0) == 0xC0 ? 1 : 2;
      if (data > size - pos) return false;
      pos += data;
    }
  }
  return false;
}

// A header chunk of at least six bytes, then chunks that each lie whole
// inside the bytes, one of them a track, and every track's events whole
// inside it up to its end event.
bool IsStandardMidiFile(const unsigned char* bytes, size_t size) {
  if (!bytes || size < 14 || std::string_view(reinterpret_cast<const char*>(bytes), 4) != "MThd") return false;
  const uint64_t headerLength = ReadBe32(bytes + 4);
  if (headerLength < 6) return false;
  uint64_t pos = 8 + headerLength;
  bool track = false;
  while (pos + 8 <= size) {
    const uint64_t length = ReadBe32(bytes + pos + 4);
    if (pos + 8 + length > size) return false;
    if (std::string_view(reinterpret_cast<const char*>(bytes + pos), 4) == "MTrk") {
      if (!TrackEventsFit(bytes + pos + 8, length)) return false;
      track = true;
    }
    pos += 8 + length;
  }
  return track && pos == size;
}

// The mixing thread's pull.
uint32_t Render(void* context, float* out, uint32_t frames) {
  MidiSynth& m = *static_cast<MidiSynth*>(context);
  std::lock_guard<std::mutex> lock(m.mutex);
  // Stopped and died away: nothing to render.
  if (m.playing || m.fluid->activeVoices(m.synth) > 0) {
    m.tail = kTailFrames;
  } else {
    if (m.tail == 0) return 0;
    m.tail -= std::min(m.tail, frames);
  }
  m.fluid->writeFloat(m.synth, static_cast<int>(frames), out, 0, 2, out, 1, 2);
  if (m.gain != 1.0f) {
    for (uint32_t i = 0; i < 2 * frames; ++i) out[i] *= m.gain;
  }
  return frames;
}

std::string InstalledSoundFont(const FluidSynthLibrary& fluid) {
  std::string path;
  if (fluid_settings_t* s = fluid.newSettings()) {
    char name[1024] = {};
    if (fluid.copyStr(s, "synth.default-soundfont", name, sizeof name) == FLUID_OK) path = name;
    fluid.deleteSettings(s);
  }
  return path.empty() ? kDebianSoundFont : path;
}

bool Readable(const std::string& path) {
  const int fd = HostOpenForReading(path.c_str());
  if (fd < 0) return false;
  close(fd);
  return true;
}

void DeletePlayer(MidiSynth& m) {
  if (!m.player) return;
  m.fluid->stop(m.player);
  m.fluid->deletePlayer(m.player);
  m.player = nullptr;
}

// Played after the game's file in the player's loop: one tick (15
// microseconds) that FluidSynth can always read. Its loop reloads files
// within one step until one of them takes time, so a file of no ticks, or
// one it cannot read, looped alone would hold the mixer for ever.
constexpr unsigned char kOneTick[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x7F, 0xFF,
                                      'M', 'T', 'r', 'k', 0, 0, 0, 4, 1, 0xFF, 0x2F, 0};

// A fresh player of the file from startTick, looping (the caller holds the
// lock). False when FluidSynth takes nothing.
bool StartPlayer(MidiSynth& m, const std::vector<unsigned char>& file, int32_t startTick) {
  DeletePlayer(m);
  m.player = m.fluid->newPlayer(m.synth);
  if (!m.player) return false;
  // The player keeps its own copies of the files.
  if (m.fluid->addMemory(m.player, file.data(), file.size()) != FLUID_OK ||
      m.fluid->addMemory(m.player, kOneTick, sizeof kOneTick) != FLUID_OK) {
    DeletePlayer(m);
    return false;
  }
  m.fluid->setLoop(m.player, -1);
  m.fluid->setTempo(m.player, FLUID_PLAYER_TEMPO_INTERNAL, m.tempo);
  if (startTick > 0) m.fluid->seek(m.player, startTick);
  return m.fluid->play(m.player) == FLUID_OK;
}

// The loader thread: a General MIDI SoundFont takes a second or more to
// load, so the game does not wait for it. The piece asked for meanwhile
// starts once the SoundFont is in.
void LoadSoundFont(MidiSynth* midi) {
  MidiSynth& m = *midi;
  const bool loaded = m.fluid->loadSoundFont(m.synth, m.soundFont.c_str(), 1) != FLUID_FAILED;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.font = loaded ? MidiSynth::Font::kLoaded : MidiSynth::Font::kFailed;
    if (loaded && m.playPending) {
      m.playing = StartPlayer(m, m.pendingFile, m.pendingStart);
      if (!m.playing) DeletePlayer(m);
    }
    m.playPending = false;
    m.pendingFile.clear();
  }
  // Outside our lock: the mixing thread takes the device's lock before ours.
  if (loaded) m.mixing = HostSoundAddGenerator(Render, &m);
}

// Whether the main thread may use the synthesizer (the caller holds the
// lock).
bool FontLoaded(const MidiSynth& m) { return m.font == MidiSynth::Font::kLoaded; }

}  // namespace

void HostMidiSetLibraryName(const char* name) { Midi().libraryName = name ? name : kDefaultLibrary; }

void HostMidiSetSoundFont(const char* path) {
  Midi().soundFontOverridden = path != nullptr;
  Midi().soundFontOverride = path ? path : "";
}

bool HostMidiFind(std::string& missing) {
  MidiSynth& m = Midi();
  if (m.synth) return true;
  m.fluid = OpenFluidSynth(m.libraryName.c_str());
  if (!m.fluid) {
    missing = m.libraryName;
    return false;
  }
  m.soundFont = m.soundFontOverridden ? m.soundFontOverride : InstalledSoundFont(*m.fluid);
  if (!Readable(m.soundFont)) {
    missing = m.soundFont;
    return false;
  }
  return true;
}

bool HostMidiOpen() {
  MidiSynth& m = Midi();
  if (m.synth) return true;
  if (!m.fluid) return false;
  m.settings = m.fluid->newSettings();
  if (!m.settings) return false;
  m.fluid->setNum(m.settings, "synth.sample-rate", kHostMixRate);
  // The player advances with the rendered samples, not a timer thread.
  m.fluid->setStr(m.settings, "player.timing-source", "sample");
  m.fluid->setInt(m.settings, "synth.lock-memory", 0);
  // A General MIDI SoundFont is larger than the rest of the player: only the
  // samples of the instruments the channels have chosen are kept in memory.
  m.fluid->setInt(m.settings, "synth.dynamic-sample-loading", 1);
  m.synth = m.fluid->newSynth(m.settings);
  if (!m.synth) {
    m.fluid->deleteSettings(m.settings);
    m.settings = nullptr;
    return false;
  }
  return true;
}

bool HostMidiReadList(int32_t list, const unsigned char* bytes, size_t size) {
  MidiSynth& m = Midi();
  if (!m.synth || !IsStandardMidiFile(bytes, size)) return false;
  bool startLoading = false;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.font == MidiSynth::Font::kFailed) return false;
    if (m.font == MidiSynth::Font::kNotLoaded) {
      m.font = MidiSynth::Font::kLoading;
      startLoading = true;
    }
  }
  if (startLoading) m.loader = std::thread(LoadSoundFont, &m);
  m.lists[list].assign(bytes, bytes + size);
  return true;
}

bool HostMidiWaitForSoundFont() {
  MidiSynth& m = Midi();
  if (m.loader.joinable()) m.loader.join();
  std::lock_guard<std::mutex> lock(m.mutex);
  return FontLoaded(m);
}

void HostMidiDeleteList(int32_t list) { Midi().lists.erase(list); }

bool HostMidiPlay(int32_t list, int32_t startTick) {
  MidiSynth& m = Midi();
  auto it = m.lists.find(list);
  if (!m.synth || it == m.lists.end()) return false;
  std::lock_guard<std::mutex> lock(m.mutex);
  if (m.font == MidiSynth::Font::kLoading) {
    m.playPending = true;
    m.pendingFile = it->second;
    m.pendingStart = startTick;
    return true;
  }
  if (!FontLoaded(m)) return false;
  m.playing = false;
  m.fluid->allNotesOff(m.synth, -1);
  m.playing = StartPlayer(m, it->second, startTick);
  if (!m.playing) DeletePlayer(m);
  return m.playing;
}

void HostMidiStop() {
  MidiSynth& m = Midi();
  if (!m.synth) return;
  std::lock_guard<std::mutex> lock(m.mutex);
  m.playPending = false;
  m.pendingFile.clear();
  if (!FontLoaded(m)) return;
  if (m.player) m.fluid->stop(m.player);
  m.playing = false;
  m.fluid->allNotesOff(m.synth, -1);
}

void HostMidiSetVolume(int32_t hundredthsDb) {
  const float gain = hundredthsDb >= 0 ? 1.0f
                     : hundredthsDb <= -10000
                         ? 0.0f
                         : static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
  MidiSynth& m = Midi();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.gain = gain;
}

void HostMidiSetTempo(double factor) {
  MidiSynth& m = Midi();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.tempo = std::clamp(factor, 0.001, 1000.0);
  if (m.player) m.fluid->setTempo(m.player, FLUID_PLAYER_TEMPO_INTERNAL, m.tempo);
}

void HostMidiClose() {
  MidiSynth& m = Midi();
  if (m.loader.joinable()) m.loader.join();
  // Not under the lock: the device takes its own, and the mixing thread
  // takes the device's before ours.
  if (m.mixing) HostSoundRemoveGenerator(Render, &m);
  m.mixing = false;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    DeletePlayer(m);
    m.playing = false;
    m.gain = 1.0f;
    m.tempo = 1.0;
    m.font = MidiSynth::Font::kNotLoaded;
  }
  if (m.synth) m.fluid->deleteSynth(m.synth);
  if (m.settings) m.fluid->deleteSettings(m.settings);
  m.synth = nullptr;
  m.settings = nullptr;
  m.lists.clear();
}
