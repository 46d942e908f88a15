// The sound commands on the manual-clock mixer: music, background sound and
// sound effects by entry, by variable and by file name, and speech.

#include <string>
#include <vector>

#include "engine/data/database/Databases.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/services/EngineRandom.h"
#include "engine/services/StartupSettings.h"
#include "engine/sound/SoundEntries.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SpeechLibrary.h"
#include "runtime/Movan.h"
#include "tests/engine/events/InterpreterTestFixture.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/ManualClockSound.h"
#include "tests/support/SoundDatabase.h"
#include "tests/support/TestDirectory.h"
#include "tests/support/WaveWriter.h"

namespace {

// Action, kind, source and the entry of the flags word.
int32_t Flags(int32_t action, int32_t kind, int32_t source, int32_t entry = 0) {
  // Worked values: Flags(0, 0, 0, 1) is 0x100, Flags(0, 0, 0, 0xFFFF) is 0xFFFF00, and Flags(1, 2,
  // 1) is 0x1000021.
  return action | kind << 4 | entry << 8 | source << 24;
}

std::string Tone(uint32_t ms) {
  // Builds a mono 16-bit 22050 Hz file holding a 440 Hz sine of 22050 * ms / 1000 samples.
  // Tone(1000) is 22050 samples, which is one second, and the length test reads it back as 1000.
  return WaveFile(PcmFormatChunk(1, 22050, 16), PcmBytes(SineSamples(22050 * ms / 1000, 1, 22050, 440, 12000)));
}

class SoundCommandTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // Every name used below is written as a one-second tone under Data/ in the temporary folder.
    // The spare-entry tests also load s7.wav and song.wav from here.
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "song.wav", "s7.wav"}) {
      dir_.Write(std::string("Data/") + name, Tone(1000));
    }
    // Kind 0 (music) gets two entries, a.wav and b.wav. Kinds 1 and 2 get one each. A file played
    // by name therefore goes into music entry 2, and speech goes into effect entry 1.
    WriteSoundTypes(SystemDatabase, {{"a.wav"}, {"b.wav"}}, {{"c.wav"}}, {{"d.wav"}});
    SoundEntryCounts = SoundEntries();
    // The base counts are stored before the tables are sized, so GameSounds sees the database's
    // own entries. TearDown resets these globals for the next test.
    SoundEntryCounts.StoreBaseRecordCounts();
    GameSounds = SoundManager();
    GameSounds.ResizeTables();
  }
  void TearDown() override {
    GameSounds = SoundManager();
    SoundEntryCounts = SoundEntries();
    SetSpeechLibraryFile(nullptr);
    UnloadSpeechDll();
    SetExecutableFolder(nullptr);
    InterpreterTest::TearDown();
  }
  // The appended marker sets V(0) to 1, so V(0) == 1 shows that the list went on after the sound
  // command.
  void Run(CommandListBuilder list) { RunPlain(list.Variable(2000000, 1, 0, 0, 0).Build()); }

  TestDirectory dir_;
  // Members are built in declaration order, so the folder exists before it becomes the current
  // directory and is left only after cwd_ is destroyed.
  ScopedCurrentDirectory cwd_{dir_.Path()};
  ManualClockSound sound_;
};

TEST_F(SoundCommandTest, EntryBitsPlayAndAllOnesStop) {
  // Entry bits 1 of kind 0 play music entry 1. Entry 0xFFFF stops the kind, resets
  // currentMusicEntry to -1 and leaves the handle not playing.
  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 1), 0, 0}));
  EXPECT_EQ(V(0), 1) << "goes on in the same call";
  EXPECT_EQ(RootRunner.currentMusicEntry, 1);
  const int handle = GameSounds.HandleOf(0, 1);
  EXPECT_EQ(IsSoundPlaying(handle), 1);
  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 0xFFFF), 0, 0}));
  EXPECT_EQ(RootRunner.currentMusicEntry, -1);
  EXPECT_EQ(IsSoundPlaying(handle), -1) << "stopped without a fade";
}

TEST_F(SoundCommandTest, AnEntryFromAVariableLoadsAndReleases) {
  V(3) = 0;
  // Source 1 reads the entry from variable 2000003, which is V(3). Action 1 loads without playing
  // and action 2 releases.
  Run(CommandListBuilder().Add({140, Flags(1, 2, 1), 0, 2000003}));
  const int handle = GameSounds.HandleOf(2, 0);
  EXPECT_EQ(IsSoundPlaying(handle), 0) << "loaded only";
  V(3) = -1;
  Run(CommandListBuilder().Add({140, Flags(2, 2, 1), 0, 2000003}));
  EXPECT_EQ(IsSoundPlaying(handle), 0) << "release of -1 does nothing";
  V(3) = 0;
  Run(CommandListBuilder().Add({140, Flags(2, 2, 1), 0, 2000003}));
  EXPECT_EQ(IsSoundPlaying(handle), -1);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SoundCommandTest, APositionIsTakenOnlyFromACommandThatHasOne) {
  // The fifth argument, 600, starts the background at about 600 ms. The music command has only
  // four arguments and starts at 0.
  Run(CommandListBuilder().Add({140, Flags(0, 1, 0, 0), 0, 0, 600}));
  EXPECT_NEAR(GetSoundPlayTime(GameSounds.HandleOf(1, 0)), 600, 30);
  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 0), 0, 0}));
  EXPECT_NEAR(GetSoundPlayTime(GameSounds.HandleOf(0, 0)), 0, 30);
}

TEST_F(SoundCommandTest, TheVariableOperationPlusReadsThePositionsAndLengthsOfTheSoundsPlaying) {
  // Items 3-6 of the other information: positions, then lengths.
  const auto read = [&](int32_t item) {
    RunPlain(CommandListBuilder().Add({124, 2000005, 3 << 12, item, 0}).Build());
    return V(5);
  };
  // Item 3 is the music position, 4 the background position, 5 the music length and 6 the
  // background length. All four read 0 while nothing plays.
  for (int32_t item = 3; item <= 6; ++item) EXPECT_EQ(read(item), 0) << "nothing plays: " << item;
  Run(CommandListBuilder().Add({140, Flags(0, 1, 0, 0), 0, 0, 600}));
  EXPECT_NEAR(read(4), 600, 30);
  EXPECT_EQ(read(6), 1000);
  EXPECT_EQ(read(3), 0) << "no music";
  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 0), 0, 0}));
  EXPECT_NEAR(read(3), 0, 30);
  EXPECT_EQ(read(5), 1000);
}

TEST_F(SoundCommandTest, AFilePlaysFromItsSpareEntryAndTheSameFileIsOnlyAdjusted) {
  V(3) = 7;
  // The name's references are replaced: s\v[3].wav is s7.wav.
  Run(CommandListBuilder().Add({140, Flags(0, 0, 2), 4, 0, 0, 80, 100, 250}, {"s\\v[3].wav"}));
  EXPECT_EQ(RootRunner.currentMusicEntry, 2);
  EXPECT_EQ(SystemDatabase.GetString(1, 2, 0), "Data\\s7.wav");
  EXPECT_EQ(SystemDatabase.GetInt(1, 2, 3), 250);
  EXPECT_EQ(GameSounds.fades[0].length, 5);
  EXPECT_EQ(GameSounds.fades[0].target, 80);
  const int handle = GameSounds.HandleOf(0, 2);
  EXPECT_EQ(IsSoundPlaying(handle), 1);

  // The same file does not get a second spare entry. fileCount stays 1, the same handle keeps
  // playing, and only the fade target and percent change.
  Run(CommandListBuilder().Add({140, Flags(0, 0, 2), 0, 0, 0, 40, 120, 0}, {"s7.wav"}));
  EXPECT_EQ(V(0), 1);
  EXPECT_EQ(GameSounds.fades[0].target, 40);
  EXPECT_EQ(GameSounds.fades[0].percent, 120);
  EXPECT_EQ(RootRunner.currentMusicEntry, 2);
  EXPECT_EQ(SoundEntryCounts.fileCount[0], 1);
  EXPECT_EQ(IsSoundPlaying(handle), 1);
}

TEST_F(SoundCommandTest, RandomNumberArgumentsDrawInTheOrderTheyAreRead) {
  // The entry is read before the frames; a file's frames are read for the
  // file and again for the play, after its loop start and volume.
  constexpr uint32_t kState = 12345;
  // The four values that follow the seed are recorded first, so each argument can be matched to
  // the draw it used.
  EngineRandom(kRandomSet, kState);
  std::vector<uint32_t> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(EngineRandom(kRandomStep));

  EngineRandom(kRandomSet, kState);
  // An argument of 80000NN draws a random value mod NN+1: 8000001 gives draws[0] % 2 for the
  // entry, and 8000099 gives draws[1] % 100 for the frames, plus 1.
  Run(CommandListBuilder().Add({140, Flags(0, 0, 1), 8000099, 8000001}));
  EXPECT_EQ(RootRunner.currentMusicEntry, static_cast<int32_t>(draws[0] % 2));
  EXPECT_EQ(GameSounds.fades[0].length, static_cast<int32_t>(draws[1] % 100) + 1);
  EXPECT_EQ(EngineRandom(kRandomRead), draws[1]) << "two draws";

  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 0xFFFF), 0, 0}));
  EngineRandom(kRandomSet, kState);
  // Here the frames argument is drawn first for the file (draws[0]). The loop start takes draws[1]
  // % 1000, the volume draws[2] % 91, and the play's frames draws[3] % 100 + 1.
  Run(CommandListBuilder().Add({140, Flags(0, 0, 2), 8000099, 0, 0, 8000090, 100, 8000999}, {"song.wav"}));
  EXPECT_EQ(RootRunner.currentMusicEntry, 2);
  EXPECT_EQ(SystemDatabase.GetInt(1, 2, 3), static_cast<int32_t>(draws[1] % 1000)) << "loop start";
  EXPECT_EQ(GameSounds.fades[0].target, static_cast<int32_t>(draws[2] % 91)) << "volume";
  EXPECT_EQ(GameSounds.fades[0].length, static_cast<int32_t>(draws[3] % 100) + 1) << "the play's frames";
  EXPECT_EQ(EngineRandom(kRandomRead), draws[3]) << "four draws";
}

TEST_F(SoundCommandTest, AnEmptyFileTextStopsTheKind) {
  Run(CommandListBuilder().Add({140, Flags(0, 1, 0, 0), 0, 0}));
  ASSERT_EQ(RootRunner.currentBackgroundSoundEntry, 0);
  // An empty name given as a file stops whatever the kind is playing. It sets
  // currentBackgroundSoundEntry to -1 without loading anything.
  Run(CommandListBuilder().Add({140, Flags(0, 1, 2), 0, 0, 0, 100, 100, 0}, {""}));
  EXPECT_EQ(RootRunner.currentBackgroundSoundEntry, -1);
}

TEST_F(SoundCommandTest, SpeechWithoutTheLibraryShowsTheErrorEachTimeAndGoesOn) {
  // Nothing in the program's folder to load.
  const TestDirectory programFolder;
  // The program folder points at an empty directory, so loading the speech library fails before
  // the command runs.
  SetExecutableFolder(programFolder.Path().c_str());
  EXPECT_FALSE(LoadSpeechDll());
  // Two rounds show that the error is raised on every run, not only the first. V(0) is cleared so
  // the second round checks the marker again.
  for (int round = 0; round < 2; ++round) {
    Run(CommandListBuilder().Add({141, 100, 100, 100, 0}, {"こんにちは"}));
    const std::vector<ErrorScreenLines> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line1, "【エラー】 合成音声再生コマンドが実行されましたが、");
    EXPECT_EQ(errors[0].line2, "AquesTalk.dllがないため実行できませんでした。");
    EXPECT_EQ(V(0), 1);
    V(0) = 0;
  }
}

// A fake speech function. Only the text "7" yields a 50 ms tone; any other text returns nullptr.
// The static string keeps the returned bytes valid after the call.
const unsigned char* SpeakTone(const char* text, int32_t, int32_t* size) {
  static const std::string wave = Tone(50);
  if (std::string(text) != "7") return nullptr;
  *size = static_cast<int32_t>(wave.size());
  return reinterpret_cast<const unsigned char*>(wave.data());
}

TEST_F(SoundCommandTest, SpeechPlaysAsASoundEffectAfterItsDelay) {
  static const SpeechLibraryEntries library{SpeakTone, nullptr};
  SetSpeechLibraryFile(&library);
  ASSERT_TRUE(LoadSpeechDll());
  V(3) = 7;
  // "\\v[3]" becomes "7", so a tone is made. It is put into effect entry 1 and queued with the
  // delay from the fifth argument, 2.
  Run(CommandListBuilder().Add({141, 100, 90, 100, 2}, {"\\v[3]"}));
  const int handle = GameSounds.HandleOf(2, 1);
  ASSERT_NE(handle, 0);
  ASSERT_EQ(GameSounds.queue.size(), 1u);
  EXPECT_EQ(GameSounds.queue[0].delay, 2);
  // A text that makes nothing plays nothing.
  Run(CommandListBuilder().Add({141, 100, 90, 100, 0}, {"other"}));
  EXPECT_EQ(GameSounds.queue.size(), 1u);
  EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(SoundCommandTest, SoundSystemVariablesActOnTheSoundsPlaying) {
  Run(CommandListBuilder().Add({140, Flags(0, 0, 0, 0), 0, 0}).Add({140, Flags(0, 1, 0, 0), 0, 0}));
  const int music = GameSounds.HandleOf(0, 0);
  const int background = GameSounds.HandleOf(1, 0);
  // Two updates let both sounds settle before the system variables change them.
  for (int i = 0; i < 2; ++i) GameSounds.Update();
  // Music volume 50 of the master 100 on a ramp of two frames (as a fade of
  // one: the volume it starts from, halfway, there); background speed 150.
  Run(CommandListBuilder().Variable(9000095, 50, 0, 0, 0).Variable(9000098, 150, 0, 0, 0));
  // Volume 50 with a two-frame ramp reads 100, then 75 (halfway), then 50 on the three updates.
  for (int volume : {100, 75, 50}) {
    GameSounds.Update();
    EXPECT_EQ(ManualClockSound::VolumeOf(music), ManualClockSound::VolumeToHundredthsDb(volume));
  }
  EXPECT_EQ(Variables.GetVariable(9000095), 50);
  EXPECT_EQ(Variables.GetVariable(9000098), 150);
  ManualClockSound::Mix(100);
  const int before = GetSoundPlayTime(background);
  // Speed 150 makes 200 ms of mixing advance the background by about 300 ms.
  ManualClockSound::Mix(200);
  EXPECT_NEAR(GetSoundPlayTime(background) - before, 300, 20) << "played half as fast again";
  // The music master volume ramps to what the music started with.
  Run(CommandListBuilder().Variable(9000100, 20, 0, 0, 0));
  // The master volume 20 ramps the music toward 20 over the next updates, and the third update
  // reaches it.
  for (int i = 0; i < 3; ++i) GameSounds.Update();
  EXPECT_EQ(ManualClockSound::VolumeOf(music), ManualClockSound::VolumeToHundredthsDb(20));
}

}  // namespace
