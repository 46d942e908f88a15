// The MIDI library binding over the layer's MIDI player, and MIDI music in
// the sound manager: with FluidSynth and its SoundFont installed, and with
// either hidden.

#include <string>
#include <vector>

#include "engine/services/StartupSettings.h"
#include "engine/sound/MidiLibrary.h"
#include "engine/sound/RunnerSounds.h"
#include "runtime/Movan.h"
#include "tests/engine/sound/SoundTestFixture.h"
#include "tests/support/MidiFileWriter.h"

namespace {

// Drives the MIDI binding both directly (MidiSetDevice, MidiReadList, MidiPlay and the rest) and
// through GameSounds, with the SoundTest fixture supplying the game data, the recorded message
// boxes and errors, and a mixer whose output is judged by ManualClockSound::Peak. StartMidi has to
// run before any play that should sound; the failure cases instead point the player at a library
// name or SoundFont that is not there before MidiSetDevice runs. In every test, a tune sounding
// means a peak above 1000 and silence means a peak of 0.
const std::string kTune = MidiScale({60, 64, 67, 72, 67, 64, 60, 64});

class MidiBindingTest : public SoundTest {
 protected:
  // The library started as start-up starts it.
  static void StartMidi() {
    // MidiSetDevice(-1, 0) returns 0 only when the library and the SoundFont load; otherwise the
    // test stops here with the hint.
    ASSERT_EQ(MidiSetDevice(-1, 0), 0) << "FluidSynth and its SoundFont must be installed";
    MidiAvailable = 1;
  }
};

// Each case hides exactly one of the two, either the library by a name that cannot load or the
// SoundFont by a path that does not exist, and the message names the one that is missing.
TEST_F(MidiBindingTest, WithoutTheLibraryEveryCallDoesNothingAfterOneMessage) {
  const struct {
    const char* library;
    const char* soundFont;
    std::string missing;
  } cases[] = {
      {"libmovan-no-synth.so", nullptr, "libmovan-no-synth.so"},
      {nullptr, "/no/such/font.sf2", "/no/such/font.sf2"},
  };
  for (const auto& c : cases) {
    SetMidiPlayerLibraryName(c.library);
    SetMidiPlayerSoundFont(c.soundFont);
    // Cleared per case so that each case must produce exactly one box of its own.
    boxes.clear();
    EXPECT_EQ(MidiSetDevice(-1, 0), -1);
    EXPECT_FALSE(MidiLibraryLoaded());
    EXPECT_EQ(MidiReadList(kTune.data(), static_cast<int32_t>(kTune.size()), 1, 1), -1);
    EXPECT_EQ(MidiPlay(1, 1, 0), -1);
    MidiMasterVolume(0);
    MidiTempoDepth(10);
    MidiStop();
    MidiDeleteList(1);
    MidiShutdown();
    // Only MidiSetDevice's failure shows the box (text, then title); none of the calls after it
    // adds another.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "GuruGuruSMF.dllがロードできませんでした。\n" + c.missing + "\n\nMIDI再生なしで起動します。",
                         "エラー"}));
    EXPECT_EQ(ManualClockSound::Peak(100), 0);
  }
}

TEST_F(MidiBindingTest, MusicEntryZeroIsListOneAndSoundsThroughTheMixer) {
  WriteData("tune.mid", kTune);
  UseSounds({{"tune.mid", 100, 150}}, {}, {});
  StartMidi();
  GameSounds.Play(0, 0, 0, 0);
  // The SoundFont loads in the background, so no sound can be expected before this wait returns 0.
  ASSERT_EQ(MidiPlayerWaitForSoundFont(), 0);
  EXPECT_EQ(GameSounds.midiMarks[0], 1);
  EXPECT_EQ(GameSounds.currentIsMidi, 1);
  EXPECT_EQ(GameSounds.HandleOf(0, 0), 0) << "MIDI has no sound handle";
  EXPECT_EQ(LiveRunnerSounds().values[0][1], 150);
  Updates(2);
  EXPECT_GT(ManualClockSound::Peak(600), 1000);
  // Entry 0 took list 1 (midiMarks[0] == 1), and entry 1 was never read, so its list is empty.
  EXPECT_EQ(MidiPlay(1, MidiListOf(1), 0), -1) << "nothing in list 2";
  EXPECT_EQ(MidiPlay(1, MidiListOf(0), 0), 0);

  // Stopped with a fade, the piece plays on until the fade ends.
  GameSounds.Play(0, -1, 2, 0);
  Updates(3);
  EXPECT_GT(ManualClockSound::Peak(300), 0);
  Updates(1);
  // Mixing a long stretch after the fade drains what was still queued, so the next peak reads
  // silence.
  ManualClockSound::Mix(4000);
  EXPECT_EQ(ManualClockSound::Peak(300), 0);
}

// The second piece replaces the first with a fade of 3; ten updates on, the second piece must
// still be sounding.
TEST_F(MidiBindingTest, APieceFollowingAnotherPlaysOnAfterTheFade) {
  WriteData("one.mid", kTune);
  WriteData("two.mid", MidiScale({72, 71, 69, 67, 65, 64, 62, 60}));
  UseSounds({{"one.mid"}, {"two.mid"}}, {}, {});
  StartMidi();
  GameSounds.Play(0, 0, 0, 0);
  ASSERT_EQ(MidiPlayerWaitForSoundFont(), 0);
  Updates(2);
  GameSounds.Play(0, 1, 3, 0);
  Updates(10);
  EXPECT_GT(ManualClockSound::Peak(600), 1000);
}

// Before StartMidi the scan is not counted, so the missing file is reported only once MIDI is up,
// and it is marked -1 so no play is attempted.
TEST_F(MidiBindingTest, AMissingMidiFileIsMarkedAndNeverPlayed) {
  UseSounds({{"gone.mid"}, {""}}, {}, {});
  GameSounds.Play(0, 1, 0, 0);
  EXPECT_EQ(GameSounds.scanned, 0) << "without MIDI the scan runs again at the next play";
  StartMidi();
  GameSounds.Play(0, 0, 0, 0);
  EXPECT_EQ(GameSounds.scanned, 1);
  EXPECT_EQ(GameSounds.midiMarks[0], -1);
  EXPECT_EQ(errors, (std::vector<std::string>{"MIDI読み込みエラー", "MIDIファイル Type1-0:Data\\gone.mid が見つかりません\n", ""}));
  EXPECT_EQ(GameSounds.currentIsMidi, 0);
}

// Once MidiShutdown has run, playing and reading return -1, the rest do nothing, and no box is
// shown.
TEST_F(MidiBindingTest, AfterShutdownEveryCallDoesNothing) {
  StartMidi();
  ASSERT_EQ(MidiReadList(kTune.data(), static_cast<int32_t>(kTune.size()), 1, 1), 0);
  ASSERT_EQ(MidiPlay(1, 1, 0), 0);
  ASSERT_EQ(MidiPlayerWaitForSoundFont(), 0);
  EXPECT_GT(ManualClockSound::Peak(600), 1000);
  MidiShutdown();
  EXPECT_FALSE(MidiLibraryLoaded());
  MidiStop();
  MidiDeleteList(1);
  MidiTempoDepth(10);
  MidiMasterVolume(-100);
  EXPECT_EQ(MidiPlay(1, 1, 0), -1);
  EXPECT_EQ(MidiReadList(kTune.data(), static_cast<int32_t>(kTune.size()), 1, 1), -1);
  EXPECT_EQ(ManualClockSound::Peak(100), 0);
  EXPECT_TRUE(boxes.empty());
}

// Above 100 the depth is (percent - 100) / 2, so 150 gives 25, 300 gives 100 and 101 truncates to
// 0; below 100 it is (percent - 100) * 2, so 50 gives -100 and -10 gives -220.
TEST(MidiTempoDepthTest, TempoPercentToDepth) {
  const int32_t cases[][2] = {{100, 0}, {101, 0}, {150, 25}, {300, 100}, {99, -2}, {50, -100}, {0, -200}, {-10, -220}};
  for (const auto& c : cases) EXPECT_EQ(MidiTempoDepthOf(c[0]), c[1]) << c[0];
}

}  // namespace
