// The sound device's mixer under the manual clock: what comes out for what
// plays, play cursors, lock regions, and the output over SDL's dummy driver.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/host/sound/SoundDevice.h"

namespace {

// Both controls a buffer needs before HostSoundSetVolume or HostSoundSetFrequency will accept a
// change; ControlsNeedTheirFlags shows both refused without them.
constexpr uint32_t kAllControls = kHostSoundCtrlVolume | kHostSoundCtrlFrequency;

// Every test here runs on the manual clock, so nothing is mixed except when a test calls Mix;
// TearDown sets the output back to kSdl for the SDL tests that follow.
class ManualDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSoundSetOutput(HostSoundOutput::kManualClock);
    ASSERT_TRUE(HostSoundCreateDevice());
    ASSERT_TRUE(HostSoundOpenDevice());
  }
  void TearDown() override {
    HostSoundCloseDevice();
    HostSoundSetOutput(HostSoundOutput::kSdl);
  }

  // A buffer of 16-bit frames, filled with the given samples.
  static HostSoundBuffer* Buffer(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                                 uint32_t flags = kAllControls) {
    // The size is in bytes: two per 16-bit sample.
    HostSoundBuffer* b = HostSoundCreateBuffer(PcmWaveFormat(channels, rate, 16),
                                               static_cast<uint32_t>(samples.size() * 2), flags);
    if (!b) return nullptr;
    void* p1;
    void* p2;
    uint32_t n1, n2;
    // A lock from offset 0 over the whole buffer never wraps, so all of it comes back in p1 and
    // only p1 is filled.
    HostSoundLock(b, 0, static_cast<uint32_t>(samples.size() * 2), &p1, &n1, &p2, &n2);
    std::memcpy(p1, samples.data(), n1);
    HostSoundUnlock(b, n1, n2);
    return b;
  }

  static std::vector<int16_t> Mix(uint32_t frames) {
    // The output is interleaved 16-bit stereo, two samples per frame, whatever the buffer's
    // channel count.
    std::vector<int16_t> out(frames * 2);
    EXPECT_EQ(HostSoundMixManual(out.data(), frames), frames);
    return out;
  }
};

TEST_F(ManualDevice, PlaysSamplesAsTheyAreAtFullVolumeAndOutputRate) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 100; ++i) {
    ramp.push_back(static_cast<int16_t>(i * 300));
    ramp.push_back(static_cast<int16_t>(-i * 300));
  }
  HostSoundBuffer* b = Buffer(2, 44100, ramp);
  ASSERT_NE(b, nullptr);
  HostSoundPlay(b, false);
  // 120 frames runs 20 frames past the 100-frame ramp, so the tail shows what an ended one-shot
  // buffer gives.
  const std::vector<int16_t> out = Mix(120);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(out[2 * i], ramp[2 * i]);
    EXPECT_EQ(out[2 * i + 1], ramp[2 * i + 1]);
  }
  // Played to its end: silent, stopped, the cursor back at 0.
  EXPECT_EQ(out[2 * 110], 0);
  // Status 0 is neither the playing nor the looping bit.
  EXPECT_EQ(HostSoundStatus(b), 0);
  EXPECT_EQ(HostSoundGetPosition(b), 0u);
}

TEST_F(ManualDevice, VolumeIsAGainOfTenToTheVolumeOverTwoThousand) {
  const struct {
    int32_t volume;
    double gain;
  } cases[] = {{0, 1.0}, {-600, 0.501187}, {-2000, 0.1}, {-9999, 1.0e-5}, {-10000, 0.0}, {-20000, 0.0}, {300, 1.0}};
  for (const auto& c : cases) {
    HostSoundBuffer* b = Buffer(1, 44100, std::vector<int16_t>(64, 30000));
    ASSERT_TRUE(HostSoundSetVolume(b, c.volume));
    HostSoundPlay(b, true);
    const std::vector<int16_t> out = Mix(16);
    // Index 10 is the left sample of output frame 5.
    EXPECT_NEAR(out[10], 30000 * c.gain, 1.0) << c.volume;
    EXPECT_EQ(out[10], out[11]) << "mono goes to both channels";
    HostSoundReleaseBuffer(b);
  }
  EXPECT_EQ(HostSoundGainQ16(-10000), 0);
  // Q16 gain: 65536 is a gain of 1.0.
  EXPECT_EQ(HostSoundGainQ16(0), 65536);
}

TEST_F(ManualDevice, SumsBuffersAndSaturates) {
  HostSoundBuffer* a = Buffer(1, 44100, std::vector<int16_t>(32, 20000));
  HostSoundBuffer* b = Buffer(1, 44100, std::vector<int16_t>(32, 20000));
  HostSoundBuffer* c = Buffer(1, 44100, std::vector<int16_t>(32, -5000));
  HostSoundPlay(a, true);
  HostSoundPlay(b, true);
  std::vector<int16_t> out = Mix(4);
  // 20000 + 20000 = 40000 saturates at 32767.
  EXPECT_EQ(out[0], 32767);
  HostSoundStop(b);
  HostSoundPlay(c, true);
  out = Mix(4);
  // With b stopped, 20000 + (-5000) = 15000.
  EXPECT_EQ(out[0], 15000);
}

TEST_F(ManualDevice, FrequencyMovesTheCursorAtItsRate) {
  std::vector<int16_t> ramp(22050);
  // Each sample's value is its frame index, so an output value tells which source frame was read.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  HostSoundBuffer* b = Buffer(1, 22050, ramp);
  HostSoundPlay(b, true);
  std::vector<int16_t> out = Mix(4410);
  // Half the output rate: every output frame moves half a frame, halfway
  // frames interpolated.
  EXPECT_EQ(HostSoundGetPosition(b), 2205u * 2);
  // Output frame 100 reads source frame 100 × 22050/44100 = 50.
  EXPECT_EQ(out[2 * 100], 50);
  EXPECT_EQ(out[2 * 101], 50);  // 50.5 rounds down
  ASSERT_TRUE(HostSoundSetFrequency(b, 88200));
  Mix(100);
  // At 88200, twice the output rate, 100 output frames advance 200 source frames.
  EXPECT_EQ(HostSoundGetPosition(b), (2205u + 200) * 2);
  ASSERT_TRUE(HostSoundSetFrequency(b, 0));
  Mix(100);
  // Frequency 0 falls back to the buffer's own 22050, so 100 output frames advance 50.
  EXPECT_EQ(HostSoundGetPosition(b), (2405u + 50) * 2);
  // 99 and 200001 fall outside the range HostSoundSetFrequency accepts.
  EXPECT_FALSE(HostSoundSetFrequency(b, 99));
  EXPECT_FALSE(HostSoundSetFrequency(b, 200001));
}

TEST_F(ManualDevice, LoopingWrapsAndOneShotEnds) {
  HostSoundBuffer* loop = Buffer(1, 44100, {1, 2, 3});
  HostSoundPlay(loop, true);
  EXPECT_EQ(HostSoundStatus(loop), kHostSoundPlaying | kHostSoundLooping);
  const std::vector<int16_t> out = Mix(7);
  const int16_t expected[] = {1, 2, 3, 1, 2, 3, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], expected[i]);
  // Seven frames over a three-frame loop end one frame in, at byte 2.
  EXPECT_EQ(HostSoundGetPosition(loop), 2u);
  HostSoundStop(loop);
  EXPECT_EQ(HostSoundStatus(loop), 0);
  EXPECT_EQ(HostSoundGetPosition(loop), 2u) << "a stop keeps the cursor";
}

TEST_F(ManualDevice, LockHandsOutTwoRegionsWhenTheRangeWraps) {
  HostSoundBuffer* b = Buffer(1, 44100, std::vector<int16_t>(8, 0));
  void* p1;
  void* p2;
  uint32_t n1, n2;
  // The buffer holds 16 bytes; 8 bytes from offset 12 give 4 bytes up to the end (samples 6 and 7)
  // and 4 from the start (samples 0 and 1).
  ASSERT_TRUE(HostSoundLock(b, 12, 8, &p1, &n1, &p2, &n2));
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  const int16_t values[4] = {7, 8, 9, 10};
  std::memcpy(p1, values, 4);
  std::memcpy(p2, values + 2, 4);
  EXPECT_FALSE(HostSoundLock(b, 0, 2, &p1, &n1, &p2, &n2)) << "one lock at a time";
  ASSERT_TRUE(HostSoundUnlock(b, n1, n2));
  ASSERT_TRUE(HostSoundLock(b, 0, 16, &p1, &n1, &p2, &n2));
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  const int16_t* s = static_cast<const int16_t*>(p1);
  EXPECT_EQ(s[0], 9);
  EXPECT_EQ(s[1], 10);
  EXPECT_EQ(s[6], 7);
  EXPECT_EQ(s[7], 8);
  HostSoundUnlock(b, 0, 0);
  // An offset equal to the size, or a length past it, is refused.
  EXPECT_FALSE(HostSoundLock(b, 16, 1, &p1, &n1, &p2, &n2));
  EXPECT_FALSE(HostSoundLock(b, 0, 17, &p1, &n1, &p2, &n2));
}

TEST_F(ManualDevice, WritesToPlayingMemoryTakeEffectAtUnlock) {
  HostSoundBuffer* b = Buffer(1, 44100, std::vector<int16_t>(8, 5));
  HostSoundBuffer* twin = HostSoundDuplicateBuffer(b);
  ASSERT_NE(twin, nullptr);
  HostSoundPlay(twin, true);
  void* p1;
  void* p2;
  uint32_t n1, n2;
  ASSERT_TRUE(HostSoundLock(b, 0, 16, &p1, &n1, &p2, &n2));
  const std::vector<int16_t> fresh(8, 9);
  std::memcpy(p1, fresh.data(), 16);
  // The bytes written through a lock are not heard until the unlock.
  EXPECT_EQ(Mix(2)[0], 5) << "the duplicate still plays the old bytes";
  HostSoundUnlock(b, 16, 0);
  EXPECT_EQ(Mix(2)[0], 9) << "the duplicate shares the memory";
}

TEST_F(ManualDevice, WritesToPlayingMemoryTakeEffectWhateverTheLockSizes) {
  HostSoundBuffer* b = Buffer(1, 44100, std::vector<int16_t>(8, 5));
  HostSoundPlay(b, true);
  void* p1;
  void* p2;
  uint32_t n1, n2;
  // Later locks cover less than the 16-byte one, yet each unlock commits its own range: samples 0
  // to 3 come from the 8-byte lock (800 to 803), samples 4 to 7 stay from the 16-byte lock (1604
  // to 1607).
  for (uint32_t bytes : {4u, 16u, 8u}) {
    ASSERT_TRUE(HostSoundLock(b, 0, bytes, &p1, &n1, &p2, &n2));
    std::vector<int16_t> values(bytes / 2);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>(bytes * 100 + i);
    std::memcpy(p1, values.data(), bytes);
    ASSERT_TRUE(HostSoundUnlock(b, bytes, 0));
  }
  HostSoundSetPosition(b, 0);
  const std::vector<int16_t> out = Mix(8);
  const int16_t expected[8] = {800, 801, 802, 803, 1604, 1605, 1606, 1607};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
}

TEST_F(ManualDevice, SetPositionAlignsToFramesAndRefusesTheEnd) {
  HostSoundBuffer* b = Buffer(2, 44100, std::vector<int16_t>(20, 0));
  // A stereo 16-bit frame is 4 bytes, so 13 is moved down to 12.
  EXPECT_TRUE(HostSoundSetPosition(b, 13));
  EXPECT_EQ(HostSoundGetPosition(b), 12u);
  // 40 is the buffer's size, its end.
  EXPECT_FALSE(HostSoundSetPosition(b, 40));
}

TEST_F(ManualDevice, RefusesFormatsItCannotMix) {
  const WaveFormat good = PcmWaveFormat(2, 44100, 16);
  WaveFormat six = PcmWaveFormat(6, 44100, 16);
  WaveFormat adpcm = good;
  adpcm.formatTag = kWaveFormatImaAdpcm;
  WaveFormat odd = good;
  odd.blockAlign = 3;
  // Six channels, IMA ADPCM, a block alignment that does not match the frame, a rate of 99 and
  // 12-bit samples are all refused.
  for (const WaveFormat& f : {six, adpcm, odd, PcmWaveFormat(1, 99, 16), PcmWaveFormat(1, 44100, 12)}) {
    EXPECT_EQ(HostSoundCreateBuffer(f, 64, kAllControls), nullptr);
  }
  // A buffer of zero bytes is refused too.
  EXPECT_EQ(HostSoundCreateBuffer(good, 0, kAllControls), nullptr);
  for (uint16_t bits : {8, 24, 32}) {
    EXPECT_NE(HostSoundCreateBuffer(PcmWaveFormat(1, 8000, bits), 64, kAllControls), nullptr) << bits;
  }
}

TEST_F(ManualDevice, ReadsEveryBitDepthAsSixteenBits) {
  const unsigned char eight[] = {0xC0, 0xC0};
  const unsigned char twentyFour[] = {0x00, 0x34, 0x12, 0x00, 0x34, 0x12};
  const unsigned char thirtyTwo[] = {0x00, 0x00, 0x34, 0x12, 0x00, 0x00, 0x34, 0x12};
  const struct {
    uint16_t bits;
    const unsigned char* bytes;
    uint32_t size;
    int16_t expected;
  } cases[] = {{8, eight, 2, 0x4000}, {24, twentyFour, 6, 0x1234}, {32, thirtyTwo, 8, 0x1234}};
  for (const auto& c : cases) {
    HostSoundBuffer* b = HostSoundCreateBuffer(PcmWaveFormat(1, 44100, c.bits), c.size, kAllControls);
    void* p1;
    void* p2;
    uint32_t n1, n2;
    HostSoundLock(b, 0, c.size, &p1, &n1, &p2, &n2);
    std::memcpy(p1, c.bytes, c.size);
    HostSoundUnlock(b, n1, n2);
    HostSoundPlay(b, true);
    EXPECT_EQ(Mix(1)[0], c.expected) << c.bits;
    HostSoundReleaseBuffer(b);
  }
}

TEST_F(ManualDevice, ControlsNeedTheirFlags) {
  // kHostSoundStatic carries neither control flag.
  HostSoundBuffer* b = Buffer(1, 44100, {0, 0}, kHostSoundStatic);
  EXPECT_FALSE(HostSoundSetVolume(b, -100));
  EXPECT_FALSE(HostSoundSetFrequency(b, 22050));
}

// A generator writing 0.5 on the left and 2 (clipped to 1) on the right for
// as many frames as its context allows per pull.
uint32_t HalfAndOver(void* context, float* out, uint32_t frames) {
  // The context points at a uint32_t cap; the frames past it are left unwritten and the return
  // says how many were made.
  const uint32_t n = std::min(frames, *static_cast<uint32_t*>(context));
  for (uint32_t i = 0; i < n; ++i) {
    out[2 * i] = 0.5f;
    out[2 * i + 1] = 2.0f;
  }
  return n;
}

TEST_F(ManualDevice, GeneratorsAddWhatTheyMakeUntilRemovedOrTheDeviceCloses) {
  uint32_t limit = 3;
  ASSERT_TRUE(HostSoundAddGenerator(HalfAndOver, &limit));
  HostSoundBuffer* b = Buffer(2, 44100, {1000, -1000, 1000, -1000, 1000, -1000, 1000, -1000});
  HostSoundPlay(b, true);
  // Mixed with the buffer; the frames it did not make are silence.
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{17384, 31767, 17384, 31767, 17384, 31767, 1000, -1000}));
  HostSoundRemoveGenerator(HalfAndOver, &limit);
  EXPECT_EQ(Mix(1), (std::vector<int16_t>{1000, -1000}));
  HostSoundRemoveGenerator(HalfAndOver, &limit);  // not there: nothing

  ASSERT_TRUE(HostSoundAddGenerator(HalfAndOver, &limit));
  // Closing the device drops the generator added just before.
  HostSoundCloseDevice();
  ASSERT_TRUE(HostSoundCreateDevice());
  ASSERT_TRUE(HostSoundOpenDevice());
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{0, 0, 0, 0})) << "gone with the device";
  HostSoundCloseDevice();
  EXPECT_FALSE(HostSoundAddGenerator(HalfAndOver, &limit)) << "no device";
}

TEST(SoundDeviceSdl, OpensAndClosesTheDummyDriver) {
  // ctest hands a test only the first of its environment settings.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  HostSoundSetOutput(HostSoundOutput::kSdl);
  ASSERT_TRUE(HostSoundCreateDevice());
  ASSERT_TRUE(HostSoundOpenDevice());
  EXPECT_TRUE(HostSoundDeviceOpen());
  HostSoundBuffer* b = HostSoundCreateBuffer(PcmWaveFormat(2, 44100, 16), 4000, kAllControls);
  ASSERT_NE(b, nullptr);
  HostSoundPlay(b, true);
  // HostSoundMixManual mixes nothing and returns 0 when the output is SDL.
  EXPECT_EQ(HostSoundMixManual(nullptr, 10), 0u) << "no manual clock on a real output";
  HostSoundCloseDevice();
  EXPECT_FALSE(HostSoundDeviceOpen());
}

// Outlives the device (made before it, so gone after it): a mix that runs
// once it is gone ran past the device's end, and ends the process with 3.
struct AfterTheDevice {
  std::atomic<bool> gone{false};
  ~AfterTheDevice() {
    // The 200 ms sleep keeps the process alive after gone is set, so a mix still running past this
    // point reaches the check in SlowSilence.
    gone = true;
    usleep(200000);
  }
};

AfterTheDevice& Sentinel() {
  // Built on its first call, it is destroyed after any static built later.
  static AfterTheDevice sentinel;
  return sentinel;
}

std::atomic<bool> gMixing{false};

uint32_t SlowSilence(void*, float* out, uint32_t frames) {
  // The 50 ms sleep makes an exit likely to fall in the middle of a mix.
  gMixing = true;
  usleep(50000);
  if (Sentinel().gone) _exit(3);
  std::fill(out, out + 2 * frames, 0.0f);
  return frames;
}

[[noreturn]] void ExitWhileMixing() {
  // Building the sentinel before the device is what puts its destruction after the device's end.
  Sentinel();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  HostSoundSetOutput(HostSoundOutput::kSdl);
  // Exit code 4 tells a device that would not open apart from a mix that ran too long.
  if (!HostSoundCreateDevice() || !HostSoundOpenDevice()) _exit(4);
  HostSoundAddGenerator(SlowSilence, nullptr);
  while (!gMixing) usleep(1000);
  std::exit(0);  // the device never closed
}

TEST(SoundDeviceSdl, AProcessEndingWithTheDeviceOpenStopsTheMixFirst) {
  // The threadsafe style runs the dying statement in a newly started copy of the test program,
  // which here starts SDL's mixing thread of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Code 0 means std::exit finished without any mix reaching SlowSilence's _exit(3).
  EXPECT_EXIT(ExitWhileMixing(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
