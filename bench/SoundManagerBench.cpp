// The sound manager's update once a frame with 16 sound effects, music and
// a background sound playing, both fading, beside the layer calls that
// update makes alone; and the MIDI player's cost per second of audio (the
// mixer's pull with the synthesizer rendering into it) beside FluidSynth's
// own fluid_synth_write_float for the same tune, in the same run.

#include <benchmark/benchmark.h>

#include <fluidsynth.h>

#include <string>
#include <vector>

#include "engine/data/database/Databases.h"
#include "engine/sound/SoundEntries.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "runtime/host/midi/MidiSynth.h"
#include "runtime/host/sound/SoundDevice.h"
#include "runtime/platform/sound/SoundSystem.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ManualClockSound.h"
#include "tests/support/MidiFileWriter.h"
#include "tests/support/SoundDatabase.h"
#include "tests/support/TestDirectory.h"
#include "tests/support/WaveWriter.h"

namespace {

// Builds a complete WAV file in memory: a 16-bit PCM format chunk for the given channel count and
// rate, then a 440 sine at amplitude 9000 lasting rate * seconds samples. For example, Tone(60,
// 22050, 1) asks for 1,323,000 samples.
std::string Tone(uint32_t seconds, uint32_t rate, int channels) {
  return WaveFile(PcmFormatChunk(static_cast<uint16_t>(channels), rate, 16),
                  PcmBytes(SineSamples(rate * seconds, channels, rate, 440, 9000)));
}

// Sets up a game that is already playing sound, and tears it down again. Members are built in
// declaration order, so the folder, the working directory and the manual-clock sound all exist
// before the constructor body runs.
class PlayingGame {
 public:
  PlayingGame() {
    EnableLogOutput(0);
    // Each file is 60 seconds long, so no sound ends on its own during a run.
    dir_.Write("Data/music.wav", Tone(60, 44100, 2));
    dir_.Write("Data/rain.wav", Tone(60, 22050, 1));
    std::vector<SoundRecord> effects;
    for (int i = 0; i < 16; ++i) {
      const std::string name = "se" + std::to_string(i) + ".wav";
      dir_.Write("Data/" + name, Tone(60, 22050, 1));
      effects.push_back({name, 90, 100, 1});  // freed once played: stays queued while it plays
    }
    // The three lists fill the music, background and effect types, which Play and the fades below
    // use as kinds 0, 1 and 2.
    WriteSoundTypes(SystemDatabase, {{"music.wav"}}, {{"rain.wav"}}, effects);
    // The base record counts are stored before the fresh manager sizes its tables, and
    // ResizeTables runs before the first Play.
    SoundEntryCounts.StoreBaseRecordCounts();
    GameSounds = SoundManager();
    GameSounds.ResizeTables();
    // Starts one playback of each of the sixteen effect records.
    for (int32_t e = 0; e < 16; ++e) GameSounds.Play(2, e, 0, 0);
    // Fades longer than the run: every update sets the volumes.
    GameSounds.Play(0, 0, 1 << 30, 0);
    GameSounds.Play(1, 0, 1 << 30, 0);
    // The manager runs one update before timing starts, so the timed loop never sees the first
    // one.
    GameSounds.Update();
  }
  // Resets the global manager, sound list and database while the members are still alive. The
  // members are destroyed in reverse order after this body, so the sound layer and working
  // directory outlast it.
  ~PlayingGame() {
    GameSounds = SoundManager();
    DeleteAllSounds(0);
    SystemDatabase = Database();
  }

 private:
  // This must stay declared before cwd_, whose initializer reads its path.
  TestDirectory dir_;
  ScopedCurrentDirectory cwd_{dir_.Path()};
  ManualClockSound sound_;
};

// The queued counter is read after the loop and shows that all sixteen effects are still queued
// after every timed update.
void BM_ManagerUpdate16EffectsMusicAndBackground(benchmark::State& state) {
  PlayingGame game;
  for (auto _ : state) GameSounds.Update();
  state.counters["queued"] = static_cast<double>(GameSounds.queue.size());
}
BENCHMARK(BM_ManagerUpdate16EffectsMusicAndBackground)->Unit(benchmark::kMicrosecond);

// What that update asks of the layer, called straight.
void BM_LayerCallsOfOneUpdate(benchmark::State& state) {
  PlayingGame game;
  std::vector<int> effects;
  // Collects the layer handle (the pair's second) of each playing effect.
  for (const auto& e : GameSounds.handles[2]) effects.push_back(e.second);
  // These are the handles that the two long fades are driving.
  const int music = GameSounds.fades[0].currentHandle;
  const int rain = GameSounds.fades[1].currentHandle;
  // Each iteration makes the calls one update makes: a volume set for music and for background,
  // and a playing check per effect.
  for (auto _ : state) {
    SetSoundVolume(50, music);
    SetSoundVolume(50, rain);
    for (int handle : effects) benchmark::DoNotOptimize(IsSoundPlaying(handle));
  }
}
BENCHMARK(BM_LayerCallsOfOneUpdate)->Unit(benchmark::kMicrosecond);

// Sixteen bars of four-note chords on two channels.
const std::string& Tune() {
  // Built once on first use, so both MIDI benchmarks play exactly the same bytes.
  static const std::string tune = [] {
    std::vector<MidiNote> notes;
    for (uint32_t bar = 0; bar < 16; ++bar) {
      // A bar is 1920 ticks, four beats of 480. For bar 6 the root is 48 + 6 % 5 = 49, so the
      // chord plays notes 49, 53, 56 and 61 for 1900 ticks on channel 0.
      for (uint8_t k : {0, 4, 7, 12}) notes.push_back({bar * 1920, 1900, 0, static_cast<uint8_t>(48 + bar % 5 + k), 90});
      // Channel 1 plays note 72 on every beat for 400 ticks.
      for (uint32_t beat = 0; beat < 4; ++beat) notes.push_back({bar * 1920 + beat * 480, 400, 1, 72, 100});
    }
    // The division is 480 ticks, and the tempo of 500000 microseconds a quarter makes each bar two
    // seconds, so the whole tune lasts 32 seconds.
    return BuildMidiFile(480, 500000, notes, {{0, 0}, {1, 40}});
  }();
  return tune;
}

// This is one second of audio at 44.1 kHz. It is also used as FluidSynth's sample rate, so both
// sides render the same count.
constexpr uint32_t kSecond = 44100;

void BM_MidiPlayerOneSecondThroughTheMixer(benchmark::State& state) {
  // The manual-clock output is chosen before the device is created, so the loop below pulls the
  // mixer itself. The SDL output is set back at the end.
  HostSoundSetOutput(HostSoundOutput::kManualClock);
  HostSoundCreateDevice();
  HostSoundOpenDevice();
  std::string missing;
  // If any step fails, the benchmark is skipped with whatever name HostMidiFind left in missing.
  if (!HostMidiFind(missing) || !HostMidiOpen() ||
      !HostMidiReadList(1, reinterpret_cast<const unsigned char*>(Tune().data()), Tune().size()) ||
      !HostMidiWaitForSoundFont()) {
    state.SkipWithError(("MIDI player missing: " + missing).c_str());
    return;
  }
  HostMidiPlay(1, 0);
  // Holds one pull of 1024 interleaved stereo frames.
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    // The last pull starts at 43 * 1024 = 44032, so each iteration makes 44 pulls, which is 45,056
    // frames, just over a second.
    for (uint32_t done = 0; done < kSecond; done += 1024) HostSoundMixManual(out.data(), 1024);
  }
  HostMidiClose();
  HostSoundCloseDevice();
  HostSoundSetOutput(HostSoundOutput::kSdl);
}
BENCHMARK(BM_MidiPlayerOneSecondThroughTheMixer)->Unit(benchmark::kMillisecond);

void BM_FluidSynthWriteFloatOneSecond(benchmark::State& state) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kSecond);
  // With sample timing, the player advances with the frames rendered rather than with wall time.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  char font[1024] = {};
  // The load uses whatever default SoundFont path the settings hold. A failed load skips the
  // benchmark.
  fluid_settings_copystr(settings, "synth.default-soundfont", font, sizeof font);
  if (fluid_synth_sfload(synth, font, 1) == FLUID_FAILED) {
    state.SkipWithError("no SoundFont");
    return;
  }
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, Tune().data(), Tune().size());
  // A loop count of -1 repeats the tune without end, so it keeps playing for the whole run.
  fluid_player_set_loop(player, -1);
  fluid_player_play(player);
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    for (uint32_t done = 0; done < kSecond; done += 1024) {
      // Left starts at offset 0 and right at offset 1, both with stride 2, so the two channels
      // interleave in one buffer of 2048 floats, the same shape as the mixer's output.
      fluid_synth_write_float(synth, 1024, out.data(), 0, 2, out.data(), 1, 2);
    }
  }
  // Teardown goes in reverse order of creation: player, then synth, then settings.
  fluid_player_stop(player);
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}
BENCHMARK(BM_FluidSynthWriteFloatOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
