// walk-resident-memory [MINUTES]: plays the demo's shipped replay (the
// recorded walk to the villager) in a loop, headless and in real time, with
// the sound mixed as a sound card would take it, and prints the process's
// resident memory once a minute, for MINUTES minutes (30 when none given).

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/data/ReplayLog.h"
#include "engine/saves/SavePath.h"
#include "engine/saves/SaveSlotCache.h"
#include "runtime/host/sound/SoundDevice.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/ResidentMemory.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoVariants.h"
#include "tools/demo/SmallRoom.h"

namespace {

// Seconds on the monotonic clock.
double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ResidentMiB() { return static_cast<double>(ResidentBytes()) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
  const int minutes = argc > 1 ? std::atoi(argv[1]) : 30;
  TestDirectory dir;
  if (!demo::WriteDemoVariant(dir.Path(), demo::DemoVariant::kMain)) {
    std::fprintf(stderr, "walk-resident-memory: the demo game could not be written\n");
    return 1;
  }
  PlayHarness play(dir.Path());
  play.realClock = true;
  play.realFonts = true;
  play.hashing = false;
  const double start = Seconds();
  int reported = -1;
  int replays = 0;
  std::vector<int16_t> sound;
  double mixedUntil = start;
  play.onFrame = [&](int64_t) {
    const double now = Seconds();
    // The sound as far as the clock has come.
    const auto frames = static_cast<uint32_t>((now - mixedUntil) * 44100);
    if (frames > 0) {
      sound.resize(size_t{frames} * 2);
      HostSoundMixManual(sound.data(), frames);
      mixedUntil += frames / 44100.0;
    }
    if (!ReplayPlaying && SaveSlots.LoadSaveSlot(demo::kReplaySlot, false, true, kSaveSlotPrefix)) ++replays;
    const int minute = static_cast<int>((now - start) / 60);
    if (minute > reported) {
      reported = minute;
      std::printf("minute %d: %.1f MiB resident, %d replays started\n", minute, ResidentMiB(), replays);
      std::fflush(stdout);
    }
  };
  // Sixty frames a second.
  play.Play(static_cast<int64_t>(minutes) * 60 * 60 + 1);
  std::printf("end: %.1f MiB resident after %lld frames, %d replays\n", ResidentMiB(),
              static_cast<long long>(play.framesRun), replays);
  return 0;
}
