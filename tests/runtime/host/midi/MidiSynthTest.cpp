// The MIDI player stand-in under the manual clock: FluidSynth with the
// installed General MIDI SoundFont renders a generated tune into the mixer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "runtime/host/midi/MidiSynth.h"
#include "runtime/host/sound/SoundDevice.h"
#include "tests/support/MidiFileWriter.h"
#include "tests/support/ResidentMemory.h"

namespace {

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class MidiSynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSoundSetOutput(HostSoundOutput::kManualClock);
    ASSERT_TRUE(HostSoundCreateDevice());
    ASSERT_TRUE(HostSoundOpenDevice());
    HostMidiSetLibraryName(nullptr);
    HostMidiSetSoundFont(nullptr);
  }
  void TearDown() override {
    HostMidiClose();
    HostSoundCloseDevice();
    HostSoundSetOutput(HostSoundOutput::kSdl);
    HostMidiSetLibraryName(nullptr);
    HostMidiSetSoundFont(nullptr);
  }

  // Opens the player; the tests stop here when FluidSynth or the SoundFont
  // is not installed.
  static void OpenPlayer() {
    std::string missing;
    ASSERT_TRUE(HostMidiFind(missing)) << "not installed: " << missing;
    ASSERT_TRUE(HostMidiOpen());
  }

  // The loudest sample of the next ms milliseconds of output.
  static int Peak(uint32_t ms) {
    std::vector<int16_t> out(ms * 44100 / 1000 * 2);
    HostSoundMixManual(out.data(), static_cast<uint32_t>(out.size() / 2));
    int peak = 0;
    for (int16_t s : out) peak = std::max(peak, std::abs(int{s}));
    return peak;
  }
};

// A C major scale, one note every half second.
const std::string kScale = MidiScale({60, 62, 64, 65, 67, 69, 71, 72});

TEST_F(MidiSynthTest, ATuneSoundsInTheMixerAndStopsToSilence) {
  OpenPlayer();
  EXPECT_EQ(Peak(100), 0) << "nothing loaded";
  ASSERT_TRUE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  EXPECT_EQ(Peak(100), 0) << "loaded, not playing";
  EXPECT_FALSE(HostMidiPlay(2, 0)) << "no such list";
  ASSERT_TRUE(HostMidiPlay(1, 0));
  EXPECT_GT(Peak(500), 1000);
  HostMidiStop();
  Peak(4000);  // the released notes die away
  EXPECT_EQ(Peak(500), 0);

  // Volume: silent at -10000, back at 0; a new play starts afresh.
  HostMidiSetVolume(-10000);
  ASSERT_TRUE(HostMidiPlay(1, 0));
  EXPECT_EQ(Peak(500), 0);
  HostMidiSetVolume(0);
  EXPECT_GT(Peak(500), 1000);

  // A deleted list plays no more; the player goes on with what it plays.
  HostMidiDeleteList(1);
  EXPECT_FALSE(HostMidiPlay(1, 0));
}

// The SoundFont's samples come in as the channels choose instruments: the
// loaded font takes a small part of its file's size, and an instrument
// chosen by the tune sounds.
TEST_F(MidiSynthTest, OnlyTheSamplesOfChosenInstrumentsAreLoaded) {
  OpenPlayer();
  const std::string violin = BuildMidiFile(480, 500000, {{0, 960, 3, 67, 110}}, {{3, 40}});
  const int64_t before = ResidentBytes();
  ASSERT_TRUE(HostMidiReadList(1, Bytes(violin), violin.size()));
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  const int64_t loaded = ResidentBytes() - before;
  // Debian's General MIDI SoundFont, read whole, adds more than its size.
  std::FILE* font =
      kResidentBytesAreTheProgramsOwn ? std::fopen("/usr/share/sounds/sf2/default-GM.sf2", "rb") : nullptr;
  if (font) {
    std::fseek(font, 0, SEEK_END);
    EXPECT_LT(loaded, std::ftell(font) / 3) << "resident bytes added by the SoundFont";
    std::fclose(font);
  }
  ASSERT_TRUE(HostMidiPlay(1, 0));
  EXPECT_GT(Peak(500), 1000);
}

TEST_F(MidiSynthTest, StartTickAndTempoMoveTheFirstNote) {
  OpenPlayer();
  // One note, two seconds (four quarters at 120 beats a minute) in.
  const std::string late = BuildMidiFile(480, 500000, {{1920, 480, 0, 64, 110}}, {{0, 0}});
  ASSERT_TRUE(HostMidiReadList(5, Bytes(late), late.size()));
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  ASSERT_TRUE(HostMidiPlay(5, 0));
  EXPECT_EQ(Peak(1800), 0);
  EXPECT_GT(Peak(600), 1000);

  HostMidiStop();
  Peak(4000);
  ASSERT_TRUE(HostMidiPlay(5, 1920));
  EXPECT_GT(Peak(400), 1000) << "from the note's tick it sounds at once";

  HostMidiStop();
  Peak(4000);
  HostMidiSetTempo(2.0);
  ASSERT_TRUE(HostMidiPlay(5, 0));
  EXPECT_EQ(Peak(800), 0);
  EXPECT_GT(Peak(600), 1000) << "twice the tempo: one second in";
}

TEST_F(MidiSynthTest, OnlyStandardMidiFilesAreKept) {
  OpenPlayer();
  std::string headerTooShort = kScale;
  headerTooShort[7] = 5;
  std::string trackPastTheEnd = kScale;
  trackPastTheEnd[21] = static_cast<char>(trackPastTheEnd[21] + 1);
  std::string noTrack = kScale;
  noTrack[14] = 'X';
  // The tempo event (00 FF 51 03 at 22) made 127 bytes long in a shorter track.
  std::string metaPastTheTrack = kScale;
  ASSERT_EQ(metaPastTheTrack.substr(22, 4), std::string("\x00\xFF\x51\x03", 4));
  metaPastTheTrack[25] = '\x7F';
  // A system-exclusive message stating 2^28 - 1 bytes after it.
  std::string sysexPastTheTrack = kScale;
  sysexPastTheTrack.insert(22, std::string("\x00\xF0\xFF\xFF\xFF\x7F", 6));
  sysexPastTheTrack[21] = static_cast<char>(sysexPastTheTrack[21] + 6);
  // The scale's track without its end event (00 FF 2F 00), and with a note
  // cut short by the track's end in its place.
  std::string noEndEvent = kScale.substr(0, kScale.size() - 4);
  ASSERT_EQ(kScale.substr(kScale.size() - 4), std::string("\x00\xFF\x2F\x00", 4));
  noEndEvent[21] = static_cast<char>(noEndEvent[21] - 4);
  std::string noteCutShort = noEndEvent + std::string("\x00\x90\x3C", 3);
  noteCutShort[21] = static_cast<char>(noteCutShort[21] + 3);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"a track without its end event", noEndEvent},
      {"a note cut short by its track's end", noteCutShort},
      {"a track without its end event before another track", noEndEvent + kScale.substr(14)},
      {"a header alone, cut short", kScale.substr(0, 12)},
      {"a header of five bytes", headerTooShort},
      {"a track longer than the file", trackPastTheEnd},
      {"no track chunk", noTrack},
      {"a meta event past its track", metaPastTheTrack},
      {"a system-exclusive message past its track", sysexPastTheTrack},
      {"bytes after the last chunk", kScale + "MT"},
      {"a truncated track", kScale.substr(0, kScale.size() - 1)},
      {"not MIDI at all", std::string(64, 'A')},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(HostMidiReadList(1, Bytes(c.bytes), c.bytes.size())) << c.what;
  }
  EXPECT_FALSE(HostMidiPlay(1, 0));
}

// Files whose chunks lie whole but that take no time, or that the
// synthesizer cannot read, play as silence: the mixer goes on pulling (they
// used to hold it in an endless reload). A tune still starts again at its
// end.
TEST_F(MidiSynthTest, FilesOfNoTimeOrUnreadableDoNotHoldTheMixerAndTunesLoop) {
  OpenPlayer();
  const std::string empty = BuildMidiFile(480, 500000, {});
  std::string smpte = kScale;
  smpte[12] = '\xE7';  // frames a second instead of ticks a quarter
  std::string noStatus = empty;
  noStatus.insert(22, std::string("\x00\x40\x40", 3));  // a data byte before any status
  noStatus[21] = static_cast<char>(noStatus[21] + 3);
  const struct {
    const char* what;
    const std::string& bytes;
  } cases[] = {{"no ticks", empty}, {"timed in frames", smpte}, {"a data byte first", noStatus}};
  for (const auto& c : cases) {
    ASSERT_TRUE(HostMidiReadList(3, Bytes(c.bytes), c.bytes.size())) << c.what;
    ASSERT_TRUE(HostMidiWaitForSoundFont());
    HostMidiPlay(3, 0);
    EXPECT_EQ(Peak(200), 0) << c.what;
    HostMidiPlay(3, 480);
    EXPECT_EQ(Peak(200), 0) << c.what;
    HostMidiStop();
  }

  // One note 1.5 s in; the file ends with it at 1.75 s and plays again.
  const std::string late = BuildMidiFile(480, 500000, {{1440, 240, 0, 64, 110}}, {{0, 0}});
  ASSERT_TRUE(HostMidiReadList(4, Bytes(late), late.size()));
  ASSERT_TRUE(HostMidiPlay(4, 0));
  EXPECT_EQ(Peak(1400), 0);
  EXPECT_GT(Peak(350), 1000);
  Peak(1400);
  const int beforeSecondPass = Peak(50);
  EXPECT_GT(Peak(400), std::max(1000, 2 * beforeSecondPass)) << "the second pass";
}

// The SoundFont loads behind the game: what is asked for meanwhile waits
// for it, the latest request winning. (Were the load quicker than the
// calls, the same sounds would follow.)
TEST_F(MidiSynthTest, WhileTheSoundFontLoadsTheLatestRequestWaitsForIt) {
  OpenPlayer();
  // One note, two seconds (four quarters at 120 beats a minute) in.
  const std::string late = BuildMidiFile(480, 500000, {{1920, 480, 0, 64, 110}}, {{0, 0}});
  ASSERT_TRUE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  ASSERT_TRUE(HostMidiReadList(5, Bytes(late), late.size()));
  ASSERT_TRUE(HostMidiPlay(1, 0));
  ASSERT_TRUE(HostMidiPlay(5, 0));
  EXPECT_FALSE(HostMidiPlay(2, 0)) << "no such list";
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  EXPECT_EQ(Peak(1800), 0) << "the scale was asked for first, then the late note";
  EXPECT_GT(Peak(600), 1000);

  // Stopped before the SoundFont is in: nothing sounds once it is.
  HostMidiClose();
  ASSERT_TRUE(HostMidiOpen());
  ASSERT_TRUE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  ASSERT_TRUE(HostMidiPlay(1, 0));
  HostMidiStop();
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  EXPECT_EQ(Peak(1000), 0);
}

// A SoundFont that is there but cannot be loaded: the first list is kept
// while it loads; once it has failed, lists and plays are refused.
TEST_F(MidiSynthTest, ASoundFontThatFailsToLoadRefusesWhatFollows) {
  const std::string path = ::testing::TempDir() + "movan-not-a-soundfont.sf2";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("RIFF, but no SoundFont", f);
  std::fclose(f);
  HostMidiSetSoundFont(path.c_str());
  OpenPlayer();
  ASSERT_TRUE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  HostMidiPlay(1, 0);
  EXPECT_FALSE(HostMidiWaitForSoundFont());
  EXPECT_FALSE(HostMidiReadList(2, Bytes(kScale), kScale.size()));
  EXPECT_FALSE(HostMidiPlay(1, 0));
  EXPECT_EQ(Peak(500), 0);
  std::remove(path.c_str());
}

TEST_F(MidiSynthTest, WithoutTheLibraryOrTheSoundFontNothingIsFound) {
  std::string missing;
  HostMidiSetLibraryName("libmovan-no-such-synth.so");
  EXPECT_FALSE(HostMidiFind(missing));
  EXPECT_EQ(missing, "libmovan-no-such-synth.so");
  EXPECT_FALSE(HostMidiOpen());
  EXPECT_FALSE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  EXPECT_FALSE(HostMidiPlay(1, 0));
  HostMidiStop();

  HostMidiSetLibraryName(nullptr);
  HostMidiSetSoundFont("/no/such/folder/font.sf2");
  EXPECT_FALSE(HostMidiFind(missing));
  EXPECT_EQ(missing, "/no/such/folder/font.sf2");
}

// The mixing thread renders the synthesizer under the player's lock, which
// the main thread takes only for short steps: the mixer keeps pulling while
// the SoundFont loads and while calls come and go (run under
// ThreadSanitizer as well).
TEST_F(MidiSynthTest, TheMixerIsNotHeldUpByTheMainThread) {
  OpenPlayer();
  std::atomic<bool> stop{false};
  std::atomic<int> pulls{0};
  std::thread mixer([&] {
    std::vector<int16_t> out(1024 * 2);
    while (!stop.load()) {
      HostSoundMixManual(out.data(), 1024);
      pulls.fetch_add(1);
      std::this_thread::yield();
    }
  });
  const int before = pulls.load();
  ASSERT_TRUE(HostMidiReadList(1, Bytes(kScale), kScale.size()));
  ASSERT_TRUE(HostMidiWaitForSoundFont());
  EXPECT_GT(pulls.load() - before, 2) << "pulls while the SoundFont loaded";
  const std::string late = BuildMidiFile(480, 500000, {{960, 480, 9, 38, 120}});
  const int atRounds = pulls.load();
  for (int round = 0; round < 40; ++round) {
    HostMidiPlay(1 + round % 2, round * 10);
    HostMidiSetVolume(-(round * 250));
    HostMidiSetTempo(0.5 + round * 0.05);
    if (round % 3 == 0) HostMidiReadList(2, Bytes(late), late.size());
    if (round % 7 == 0) HostMidiDeleteList(2);
    usleep(1000);
    HostMidiStop();
  }
  const int during = pulls.load() - atRounds;
  // And it goes on: a mixer held up for good would stop here. Counted with
  // a deadline rather than a fixed pace, so a busy machine only slows it.
  bool goesOn = false;
  for (int wait = 0; wait < 2000 && !goesOn; ++wait) {
    goesOn = pulls.load() - atRounds > during + 40;
    usleep(1000);
  }
  HostMidiClose();
  usleep(5000);
  stop = true;
  mixer.join();
  EXPECT_GT(during, 0) << "pulls during the forty rounds of play, stop and list changes";
  EXPECT_TRUE(goesOn);
}

}  // namespace
