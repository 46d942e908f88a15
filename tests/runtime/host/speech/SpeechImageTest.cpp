// The project's speech library, loaded as the player loads it: Shift-JIS
// text spoken by espeak-ng's Japanese voice into a WAVE image in memory,
// and the image given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/LittleEndian.h"
#include "runtime/host/system/SharedLibrary.h"

namespace {

using Synthesize = const unsigned char* (*)(const char* text, int32_t speed, int32_t* size);
using FreeWave = void (*)(const unsigned char* wave);

class SpeechImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = HostLoadLibrary(MOVAN_SPEECH_LIBRARY);
    ASSERT_NE(library_, 0u);
    synthesize_ = reinterpret_cast<Synthesize>(HostFindLibraryEntry(library_, "AquesTalk_Synthe"));
    freeWave_ = reinterpret_cast<FreeWave>(HostFindLibraryEntry(library_, "AquesTalk_FreeWave"));
  }
  static void TearDownTestSuite() { EXPECT_TRUE(HostFreeLibrary(library_)); }
  void SetUp() override {
    ASSERT_NE(synthesize_, nullptr);
    ASSERT_NE(freeWave_, nullptr);
  }

  // The image's samples, checked as 16-bit mono PCM; given back.
  struct Spoken {
    uint32_t sampleRate = 0;
    size_t samples = 0;
    int peak = 0;
  };
  Spoken Speak(const char* text, int32_t speed) {
    int32_t size = -1;
    const unsigned char* image = synthesize_(text, speed, &size);
    Spoken spoken;
    EXPECT_NE(image, nullptr) << text;
    if (!image) return spoken;
    EXPECT_GE(size, 44);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image), 4), "RIFF");
    EXPECT_EQ(ReadLe32(image + 4), static_cast<uint32_t>(size) - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 8), 8), "WAVEfmt ");
    EXPECT_EQ(ReadLe16(image + 20), 1) << "PCM";
    EXPECT_EQ(ReadLe16(image + 22), 1) << "mono";
    EXPECT_EQ(ReadLe16(image + 34), 16) << "bits";
    spoken.sampleRate = ReadLe32(image + 24);
    EXPECT_EQ(ReadLe32(image + 28), spoken.sampleRate * 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 36), 4), "data");
    const uint32_t dataSize = ReadLe32(image + 40);
    EXPECT_EQ(dataSize, static_cast<uint32_t>(size) - 44);
    spoken.samples = dataSize / 2;
    for (size_t i = 0; i < spoken.samples; ++i) {
      const int sample = static_cast<int16_t>(ReadLe16(image + 44 + 2 * i));
      spoken.peak = std::max(spoken.peak, std::abs(sample));
    }
    freeWave_(image);
    return spoken;
  }
  double Seconds(const Spoken& s) { return s.sampleRate ? static_cast<double>(s.samples) / s.sampleRate : 0; }

  static uintptr_t library_;
  static Synthesize synthesize_;
  static FreeWave freeWave_;
};
uintptr_t SpeechImageTest::library_ = 0;
Synthesize SpeechImageTest::synthesize_ = nullptr;
FreeWave SpeechImageTest::freeWave_ = nullptr;

TEST_F(SpeechImageTest, AShortKanaTextBecomesAWaveImageOfSpeech) {
  // Five syllables at the normal speed, in the game's Shift-JIS.
  const Spoken spoken = Speak("こんにちは", 100);
  EXPECT_GE(spoken.sampleRate, 8000u);
  EXPECT_GT(Seconds(spoken), 0.3);
  EXPECT_LT(Seconds(spoken), 3.0);
  EXPECT_GT(spoken.peak, 4000) << "not silence";
  // Half-width katakana are the same syllables.
  EXPECT_GT(Speak("ｺﾝﾆﾁﾊ", 100).peak, 4000);
}

TEST_F(SpeechImageTest, TheSpeedSetsTheRateWithinTheVoicesRange) {
  const double normal = Seconds(Speak("こんにちは", 100));
  EXPECT_LT(Seconds(Speak("こんにちは", 200)), normal * 0.75);
  EXPECT_GT(Seconds(Speak("こんにちは", 50)), normal * 1.4);
  // Beyond the voice's slowest and fastest rates nothing changes (but for
  // a sample or two of the voice's own rounding).
  const double slowest = Seconds(Speak("こんにちは", 40));
  EXPECT_GT(slowest, normal * 1.6);
  for (int32_t speed : {0, -100, 10}) EXPECT_NEAR(Seconds(Speak("こんにちは", speed)), slowest, 0.01) << speed;
  const double fastest = Seconds(Speak("こんにちは", 300));
  EXPECT_LT(fastest, normal / 2);
  for (int32_t speed : {1000, INT32_MAX}) EXPECT_NEAR(Seconds(Speak("こんにちは", speed)), fastest, 0.01) << speed;
}

TEST_F(SpeechImageTest, NothingToSpeakGivesNoImage) {
  int32_t size = 7;
  EXPECT_EQ(synthesize_("", 100, &size), nullptr);
  EXPECT_EQ(synthesize_(nullptr, 100, &size), nullptr);
  EXPECT_EQ(size, 7);
  freeWave_(nullptr);
}

}  // namespace
