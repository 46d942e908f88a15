// Speech through a library that turns text into a WAV image, a test's own
// and the project's speech library beside the program: the spare
// sound-effect entries it takes, shared with sound-effect files, and how the
// library is found in the program's folder and loaded.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/database/Databases.h"
#include "engine/sound/SoundEntries.h"
#include "engine/sound/SpeechLibrary.h"
#include "runtime/Movan.h"
#include "tests/engine/sound/SoundTestFixture.h"

namespace {

// Records every synthesis call made through kLibrary and counts the images handed out against
// those freed, so SpeechTest's TearDown can require every image to be given back. SpeechTest
// installs that fake library, while SpeechStandInTest loads the project's library from
// MOVAN_SPEECH_FOLDER; both set up two sound-effect files so that the spare entries begin at entry
// 2 and run as a ring of ten, up to entry 11. SpeechLibraryTest sets the program's folder itself
// and checks that finding and loading the library leave the current folder as it was.
struct FakeSpeech {
  std::vector<std::string> texts;
  std::vector<int32_t> speeds;
  int outstanding = 0;
  bool fail = false;
  std::string wave;
};
FakeSpeech speech;

// Hands out speech.wave's own bytes, and FreeWave only lowers the count; when fail is set it
// returns null without setting size or counting an image.
const unsigned char* Synthesize(const char* text, int32_t speed, int32_t* size) {
  speech.texts.push_back(text);
  speech.speeds.push_back(speed);
  if (speech.fail) return nullptr;
  ++speech.outstanding;
  *size = static_cast<int32_t>(speech.wave.size());
  return reinterpret_cast<const unsigned char*>(speech.wave.data());
}
void FreeWave(const unsigned char*) { --speech.outstanding; }

const SpeechLibraryEntries kLibrary{Synthesize, FreeWave};

class SpeechTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    speech = FakeSpeech();
    speech.wave = Tone(30);
    SetSpeechLibraryFile(&kLibrary);
    ASSERT_TRUE(SpeechDllExists());
    ASSERT_TRUE(LoadSpeechDll());
    // Sound-effect files a.wav and b.wav fill entries 0 and 1, which is why the first speech lands
    // in entry 2.
    UseSounds({}, {}, {{"a.wav"}, {"b.wav"}});
  }
  void TearDown() override {
    UnloadSpeechDll();
    SetSpeechLibraryFile(nullptr);
    EXPECT_EQ(speech.outstanding, 0) << "every image given back";
    SoundTest::TearDown();
  }
};

TEST_F(SpeechTest, ATextBecomesASoundEffectInTheNextSpareEntry) {
  // Database row 2 of type 3 receives 80 and 50 in fields 1 and 2, with 1 in field 3, and the
  // library is given speed 100 * 100 / 50 = 200.
  const int32_t entry = GameSounds.SynthesizeSpeech("こんにちは", 100, 80, 50);
  EXPECT_EQ(entry, 2);
  EXPECT_EQ(speech.texts, std::vector<std::string>{"こんにちは"});
  EXPECT_EQ(speech.speeds, std::vector<int32_t>{200}) << "speed x 100 / tempo";
  EXPECT_EQ(SystemDatabase.GetString(3, 2, 0), "合成音声");
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 1), 80);
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 2), 50);
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 3), 1);
  EXPECT_EQ(GameSounds.speechMarks, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Played like any sound effect, and freed once it has.
  GameSounds.Play(2, entry, 0, 0);
  const int handle = GameSounds.HandleOf(2, entry);
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(handle), 1);
  // A 100-unit mix is past the 30-unit tone, so the next Update frees the sound and its handle
  // reads -1.
  ManualClockSound::Mix(100);
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(handle), -1);
}

TEST_F(SpeechTest, TempoBelowTwentyCountsAsTwenty) {
  // 0, -30 and 19 are all stored as 20, so speed 40 becomes 40 * 100 / 20 = 200.
  for (int32_t tempo : {0, -30, 19}) {
    const int32_t entry = GameSounds.SynthesizeSpeech("a", 40, 100, tempo);
    EXPECT_EQ(SystemDatabase.GetInt(3, entry, 2), 20) << tempo;
    EXPECT_EQ(speech.speeds.back(), 200) << tempo;
  }
}

TEST_F(SpeechTest, ElevenTextsReuseTheTenEntriesReleasingWhatIsHeldThere) {
  std::vector<int> handles;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(GameSounds.SynthesizeSpeech("t", 100, 100, 100), 2 + i);
    handles.push_back(GameSounds.HandleOf(2, 2 + i));
  }
  // The eleventh text wraps back to entry 2: the first handle is released (-1), while the second
  // is still loaded but not playing (0).
  EXPECT_EQ(GameSounds.SynthesizeSpeech("t", 100, 100, 100), 2);
  EXPECT_EQ(IsSoundPlaying(handles[0]), -1) << "the first sound was released";
  EXPECT_EQ(IsSoundPlaying(handles[1]), 0);
  EXPECT_NE(GameSounds.HandleOf(2, 2), handles[0]);
}

TEST_F(SpeechTest, SpeechAndSoundEffectFilesShareTheSpareEntries) {
  WriteData("tick.wav", Tone(20));
  EXPECT_EQ(GameSounds.PlayFile("tick.wav", 2, 0, 0, 100, 100), 2);
  EXPECT_EQ(GameSounds.SynthesizeSpeech("t", 100, 100, 100), 3);
  const int fileSound = GameSounds.HandleOf(2, 2);
  // Round the ring: speech takes the file's entry and releases its sound...
  for (int i = 0; i < 8; ++i) GameSounds.SynthesizeSpeech("t", 100, 100, 100);
  EXPECT_EQ(GameSounds.SynthesizeSpeech("t", 100, 100, 100), 2);
  EXPECT_EQ(IsSoundPlaying(fileSound), -1);
  // ... and a file takes a speech entry, releasing the speech held there.
  const int spoken = GameSounds.HandleOf(2, 3);
  // The ring's next slot is entry 3, so the file replaces the speech there and its speech mark
  // drops to 0.
  EXPECT_EQ(GameSounds.PlayFile("tick.wav", 2, 0, 0, 100, 100), 3);
  EXPECT_EQ(IsSoundPlaying(spoken), -1);
  EXPECT_EQ(GameSounds.speechMarks[3], 0);
  GameSounds.Play(2, 3, 0, 0);
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(GameSounds.HandleOf(2, 3)), 1) << "the file loads anew";
}

TEST_F(SpeechTest, NothingSynthesizedChangesNothing) {
  speech.fail = true;
  // -10 reports that nothing was synthesized; the entry count, the database row and the handle all
  // stay unset.
  EXPECT_EQ(GameSounds.SynthesizeSpeech("t", 100, 100, 100), -10);
  EXPECT_EQ(SoundEntryCounts.fileCount[2], 0);
  EXPECT_EQ(SystemDatabase.GetString(3, 2, 0), "");
  EXPECT_EQ(GameSounds.HandleOf(2, 2), 0);
}

// The project's speech library, loaded from the program's folder.
class SpeechStandInTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    SetExecutableFolder(MOVAN_SPEECH_FOLDER);
    ASSERT_TRUE(SpeechDllExists());
    ASSERT_TRUE(LoadSpeechDll());
    ASSERT_TRUE(SpeechAvailable());
    UseSounds({}, {}, {{"a.wav"}, {"b.wav"}});
  }
  void TearDown() override {
    UnloadSpeechDll();
    SetExecutableFolder(nullptr);
    SoundTest::TearDown();
  }
};

TEST_F(SpeechStandInTest, ItsSpeechBecomesASoundEffectFreedOnceItHasPlayed) {
  const int32_t entry = GameSounds.SynthesizeSpeech("こんにちは", 100, 80, 50);
  ASSERT_EQ(entry, 2);
  EXPECT_EQ(SystemDatabase.GetString(3, 2, 0), "合成音声");
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 1), 80);
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 2), 50);
  EXPECT_EQ(SystemDatabase.GetInt(3, 2, 3), 1);
  EXPECT_EQ(GameSounds.speechMarks, (std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // fileCount[2] follows the ring: 1 after one text, 0 after ten, and 1 again after eleven.
  EXPECT_EQ(SoundEntryCounts.fileCount[2], 1);
  const int handle = GameSounds.HandleOf(2, entry);
  ASSERT_GT(handle, 0);
  const int length = GetSoundLengthMs(handle);
  EXPECT_GT(length, 300);
  EXPECT_LT(length, 3000);
  GameSounds.Play(2, entry, 0, 0);
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(handle), 1);
  // At tempo 50 it plays for twice its length.
  ManualClockSound::Mix(static_cast<uint32_t>(length));
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(handle), 1);
  // This brings the total mixed to 2 * length + 100, past the doubled length, so the sound has
  // ended and is freed.
  ManualClockSound::Mix(static_cast<uint32_t>(length) + 100);
  GameSounds.Update();
  EXPECT_EQ(IsSoundPlaying(handle), -1) << "freed once it has played";
}

TEST_F(SpeechStandInTest, ElevenTextsGoRoundTheTenSpareEntries) {
  std::vector<int> handles;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(GameSounds.SynthesizeSpeech("あ", 200, 100, 100), 2 + i);
    handles.push_back(GameSounds.HandleOf(2, 2 + i));
    EXPECT_GT(handles.back(), 0);
  }
  EXPECT_EQ(SoundEntryCounts.fileCount[2], 0);
  EXPECT_EQ(GameSounds.SynthesizeSpeech("い", 200, 100, 100), 2);
  EXPECT_EQ(IsSoundPlaying(handles[0]), -1) << "the first sound was released";
  EXPECT_EQ(IsSoundPlaying(handles[1]), 0);
  EXPECT_GT(GameSounds.HandleOf(2, 2), 0);
  EXPECT_EQ(SoundEntryCounts.fileCount[2], 1);
}

// Finding and loading the library, from the program's folder only; the
// current folder (the game folder) is left as it was.
class SpeechLibraryTest : public SoundTest {
 protected:
  void TearDown() override {
    // Loading may change folders along the way, but it must leave the current folder as the
    // fixture set it.
    EXPECT_EQ(std::filesystem::current_path(), dir_.Path()) << "the current folder is restored";
    UnloadSpeechDll();
    SetSpeechLibraryFile(nullptr);
    SetExecutableFolder(nullptr);
    SoundTest::TearDown();
  }
  TestDirectory programFolder_;
};

TEST_F(SpeechLibraryTest, NoFileInTheProgramsFolderLoadsNothingAndSaysNothing) {
  // The game folder's own file of that name is never taken.
  std::filesystem::copy_file(MOVAN_SPEECH_FOLDER "/AquesTalk.dll", dir_.File("AquesTalk.dll"));
  SetExecutableFolder(programFolder_.Path().c_str());
  EXPECT_FALSE(SpeechDllExists());
  EXPECT_FALSE(LoadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());
  EXPECT_TRUE(boxes.empty());
  // Nor a program's folder that is gone.
  SetExecutableFolder(programFolder_.File("gone").c_str());
  EXPECT_FALSE(SpeechDllExists());
  EXPECT_FALSE(LoadSpeechDll());
}

TEST_F(SpeechLibraryTest, AFileThatIsNoLibraryHereFailsToLoadWithoutAMessage) {
  // The file exists under the library's name but cannot load as a library here, so loading fails
  // without a box.
  programFolder_.Write("AquesTalk.dll", std::string("MZ\x90\0", 4) + std::string(200, '\0'));
  SetExecutableFolder(programFolder_.Path().c_str());
  EXPECT_TRUE(SpeechDllExists());
  EXPECT_FALSE(LoadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SpeechLibraryTest, ALibraryWithoutItsSynthesisEntryPointIsReportedAndStaysLoaded) {
  SetExecutableFolder(MOVAN_SPEECH_WITHOUT_SYNTHESIS_FOLDER);
  EXPECT_TRUE(SpeechDllExists());
  // That folder's library exports only the free function, so loading fails with a box.
  EXPECT_FALSE(LoadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());
  EXPECT_EQ(boxes, (std::vector<std::string>{"AquesTalk.dllは存在しましたが、関数が読み込めませんでした。", "DLL読み込みエラー"}));
  // The library stays loaded after the missing entry point is reported, so a second load succeeds
  // without another box.
  EXPECT_TRUE(LoadSpeechDll()) << "already loaded";
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(UnloadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());
}

TEST_F(SpeechLibraryTest, TheProjectsLibraryLoadsAndUnloads) {
  SetExecutableFolder(MOVAN_SPEECH_FOLDER);
  EXPECT_TRUE(SpeechDllExists());
  EXPECT_TRUE(LoadSpeechDll());
  EXPECT_TRUE(SpeechAvailable());
  EXPECT_TRUE(UnloadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());
  int32_t size = 0;
  // After unloading, synthesis returns null.
  EXPECT_EQ(SpeechSynthesize("t", 100, &size), nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SpeechLibraryTest, TheProjectsLibraryLoadsFromAProgramFolderThatNoGamePathNamesIntoSuchAGameFolder) {
  // Program and game folders both have non-ASCII names; the library must still load while the
  // current folder stays inside the game folder.
  const std::string program = programFolder_.File(reinterpret_cast<const char*>(u8"bïn"));
  std::filesystem::create_directory(program);
  std::filesystem::copy_file(MOVAN_SPEECH_FOLDER "/AquesTalk.dll", program + "/AquesTalk.dll");
  const std::string game = dir_.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(game);
  const ScopedCurrentDirectory inside(game);
  SetExecutableFolder(program.c_str());
  EXPECT_TRUE(SpeechDllExists());
  EXPECT_TRUE(LoadSpeechDll());
  EXPECT_TRUE(SpeechAvailable());
  EXPECT_EQ(std::filesystem::current_path().string(), game);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SpeechLibraryTest, ATestsLibraryStandsInTheProgramsFolder) {
  SetExecutableFolder(programFolder_.Path().c_str());
  // The test's entries take the place of a library file in the program's folder, which is
  // otherwise empty.
  SetSpeechLibraryFile(&kLibrary);
  EXPECT_TRUE(SpeechDllExists());
  EXPECT_TRUE(LoadSpeechDll());
  EXPECT_TRUE(SpeechAvailable());
  EXPECT_TRUE(UnloadSpeechDll());
  EXPECT_FALSE(SpeechAvailable());

  // Entries without a synthesis function fail to load with the same two-string box as the real
  // library that lacks its entry point.
  const SpeechLibraryEntries withoutSynthesis{nullptr, FreeWave};
  SetSpeechLibraryFile(&withoutSynthesis);
  EXPECT_FALSE(LoadSpeechDll());
  EXPECT_EQ(boxes.size(), 2u);
}

}  // namespace
