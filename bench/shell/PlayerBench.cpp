// The player on the demo game, headless (SDL's dummy drivers): start-up to
// the first frame shown, beside SDL bringing up a window and showing one
// frame alone; one frame of the demo's map scene, updates and drawing,
// beside SDL blitting the same tiles and characters onto a surface; a frame
// of each room; and the frames of the gallery's show, the demo's heaviest.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/map/MapScene.h"
#include "engine/shell/GameScene.h"
#include "engine/data/GameInfo.h"
#include "engine/shell/Player.h"
#include "runtime/Movan.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"

namespace {

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const std::string& DemoFolder() {
  static TestDirectory dir;
  static const bool written = (demo::WriteDemoGame(dir.Path()), true);
  (void)written;
  return dir.Path();
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    PlayHarness play(DemoFolder());
    play.realClock = true;
    play.realFonts = true;
    play.hashing = false;
    play.Play(1);
    if (play.firstFrameSeconds <= 0) state.SkipWithError("no frame shown");
    state.SetIterationTime(play.firstFrameSeconds);
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same without a SoundFont: the demo's first frame reads its MIDI tunes,
// and the first of them starts loading the General MIDI SoundFont on a
// thread of its own, which shares the processor with the start-up above.
void BM_StartUpToFirstFrame_WithoutSoundFont(benchmark::State& state) {
  SetMidiPlayerSoundFont("/no/such/soundfont.sf2");
  BM_StartUpToFirstFrame(state);
  SetMidiPlayerSoundFont(nullptr);
}
BENCHMARK(BM_StartUpToFirstFrame_WithoutSoundFont)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The peer: SDL's video start, a 640 x 480 window with its renderer and a
// streaming texture, one frame uploaded and shown.
void BM_StartUpToFirstFrame_SdlAlone(benchmark::State& state) {
  std::vector<uint32_t> frame(640 * 480, 0x204080);
  for (auto _ : state) {
    const double start = Seconds();
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    state.SetIterationTime(Seconds() - start);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
}
BENCHMARK(BM_StartUpToFirstFrame_SdlAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of the running demo, the villager's message open over the map,
// each run whole (updates, drawing, the flip) with no pacing.
void BM_DemoMapFrame(benchmark::State& state) {
  PlayHarness play(DemoFolder());
  play.hashing = false;
  play.realFonts = true;
  play.onFrame = [&](int64_t frame) {
    if (frame == 1) SystemStateHub.pendingMessageText = demo::VillagerMessage();
    if (frame != 60) return;
    // The SoundFont loads behind the game from its first tune; on one core
    // that thread would be timed with the frames.
    MidiPlayerWaitForSoundFont();
    SetWaitVsync(0);
    GameScene& scene = *RunningGameScene();
    for (auto _ : state) {
      scene.pacer.drawAllowed = 1;
      scene.Frame();
    }
  };
  play.Play(61);
}
BENCHMARK(BM_DemoMapFrame)->Unit(benchmark::kMicrosecond);

// Frames of each room of the demo, the hero standing inside the door he
// came through, each run whole (updates, drawing, the flip) with no pacing:
// the slowest room is the demo's heaviest frame.
void BM_DemoRoomFrame(benchmark::State& state) {
  const int32_t room = static_cast<int32_t>(state.range(0));
  struct Door {
    int32_t x, y;
  };
  const Door doors[demo::kRoomCount] = {{demo::kStartX, demo::kStartY},
                                        {demo::kFieldDoorX, demo::kFieldDoorY},
                                        {demo::kSmallRoomDoorX, demo::kSmallRoomDoorY},
                                        {demo::kGalleryDoorX, demo::kGalleryDoorY}};
  PlayHarness play(DemoFolder());
  play.hashing = false;
  play.realFonts = true;
  int64_t arrived = -1;
  bool measured = false;
  play.onFrame = [&](int64_t frame) {
    if (arrived < 0) {
      if (CurrentMap.mapId == room && !RootInterpreter.IsRunning()) {
        arrived = frame;
        play.HoldNow({});
      } else {
        play.HoldNow(ArrowTowardTile(doors[room].x, doors[room].y));
      }
      return;
    }
    // A second in the room first: its events have started.
    if (frame != arrived + 60) return;
    MidiPlayerWaitForSoundFont();
    SetWaitVsync(0);
    GameScene& scene = *RunningGameScene();
    for (auto _ : state) {
      scene.pacer.drawAllowed = 1;
      scene.Frame();
    }
    measured = true;
  };
  play.Play(3000);
  if (!measured) state.SkipWithError("the room was not reached");
}
BENCHMARK(BM_DemoRoomFrame)->DenseRange(0, demo::kRoomCount - 1)->Unit(benchmark::kMicrosecond);

// Every frame of the gallery's show, from the curator's word until the
// pictures fade: all four layers of pictures turning under their effects,
// the tone, the flash, the transition, the map held still and the message
// over them, the demo's heaviest frames. Each iteration is one frame, timed
// by itself; the heaviest frame's wall and thread CPU time are counters, with
// the frame of the show that took the most CPU time.
void BM_DemoGalleryShowFrame(benchmark::State& state) {
  PlayHarness play(DemoFolder());
  play.hashing = false;
  play.realFonts = true;
  int64_t arrived = -1;
  int64_t asked = -1;
  bool measured = false;
  play.onFrame = [&](int64_t frame) {
    if (arrived < 0) {
      if (CurrentMap.mapId == demo::kGalleryMap && !RootInterpreter.IsRunning()) {
        arrived = frame;
        play.HoldNow({});
      } else {
        play.HoldNow(ArrowTowardTile(demo::kGalleryDoorX, demo::kGalleryDoorY));
      }
      return;
    }
    // The curator stands in the way: up to face him, then a word.
    if (asked < 0) {
      if (RootInterpreter.IsRunning()) {
        asked = frame;
        play.HoldNow({});
      } else {
        play.HoldNow(frame - arrived < 4 ? std::vector<int>{kKeyUp} : (frame % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{}));
      }
      return;
    }
    if (frame != asked + 2) return;
    MidiPlayerWaitForSoundFont();
    SetWaitVsync(0);
    GameScene& scene = *RunningGameScene();
    double heaviest = 0;
    double heaviestCpu = 0;
    int64_t heaviestAt = 0;
    int64_t at = 0;
    for (auto _ : state) {
      const double start = Seconds();
      const double startCpu = ThreadSeconds();
      scene.pacer.drawAllowed = 1;
      scene.Frame();
      const double wall = Seconds() - start;
      const double cpu = ThreadSeconds() - startCpu;
      heaviest = std::max(heaviest, wall);
      if (cpu > heaviestCpu) {
        heaviestCpu = cpu;
        heaviestAt = at;
      }
      ++at;
      state.SetIterationTime(wall);
    }
    state.counters["heaviest_ms"] = heaviest * 1e3;
    state.counters["heaviest_cpu_ms"] = heaviestCpu * 1e3;
    state.counters["heaviest_cpu_frame"] = static_cast<double>(heaviestAt);
    measured = RootInterpreter.IsRunning();
  };
  play.Play(3000);
  if (!measured) state.SkipWithError("the show was not running all along");
}
// The show runs about 470 frames from the word.
BENCHMARK(BM_DemoGalleryShowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(440);

// The demo played in real time for ten seconds, the hero standing in the
// town while its people walk, at the game frame rates of frame steps 1, 2
// and 3 (60, 30 and 20): the frame loop's passes a second, as the game's own
// frame counter sees them, and the frames drawn a second; how evenly the
// drawn frames reach the window (the share of intervals between presents
// within 15-18.5 ms at step 1, within 1.5 ms of 33.3 and 50 ms at steps 2
// and 3), the frames the loop found over their budget (each makes the next
// one skip its drawing) and the longest gap between presents. The count
// starts a second in, once the SoundFont has loaded.
void BM_DemoFramesPerSecond(benchmark::State& state) {
  const int32_t step = static_cast<int32_t>(state.range(0));
  TestDirectory dir;
  GameFolderContent game = demo::DemoGame();
  game.gameDat.settingBytes[GameInfo::kFramesPerSecond] = static_cast<uint8_t>(60 / step);
  WriteGameFolder(dir.Path(), game);
  constexpr double kSeconds = 10.0;
  const double evenFromMs = step == 1 ? 15.0 : step * 1000.0 / 60.0 - 1.5;
  const double evenToMs = step == 1 ? 18.5 : step * 1000.0 / 60.0 + 1.5;
  double framesPerSecond = 0;
  double drawsPerSecond = 0;
  double evenPresents = 0;
  double longestGapMs = 0;
  int64_t lateFrames = 0;
  for (auto _ : state) {
    PlayHarness play(dir.Path());
    play.realClock = true;
    play.realFonts = true;
    play.hashing = false;
    const int64_t firstFrame = 60 / step;
    double start = 0;
    int64_t startFlips = 0;
    size_t firstPresent = 0;
    play.onFrame = [&](int64_t frame) {
      if (frame == 1) MidiPlayerWaitForSoundFont();
      if (frame < firstFrame) return;
      const double now = Seconds();
      if (frame == firstFrame) {
        start = now;
        startFlips = gScreen.flipCount;
        firstPresent = play.shownAtNs.size();
        return;
      }
      if (RunningGameScene()->pacer.drawAllowed == 0) ++lateFrames;
      if (now - start < kSeconds) return;
      framesPerSecond = static_cast<double>(frame - firstFrame) / (now - start);
      drawsPerSecond = static_cast<double>(gScreen.flipCount - startFlips) / (now - start);
      int64_t even = 0;
      int64_t intervals = 0;
      for (size_t i = firstPresent + 1; i < play.shownAtNs.size(); ++i) {
        const double ms = static_cast<double>(play.shownAtNs[i] - play.shownAtNs[i - 1]) * 1e-6;
        longestGapMs = std::max(longestGapMs, ms);
        even += ms >= evenFromMs && ms <= evenToMs ? 1 : 0;
        ++intervals;
      }
      evenPresents = intervals > 0 ? static_cast<double>(even) / static_cast<double>(intervals) : 0;
      state.SetIterationTime(now - start);
      play.EndNow();
    };
    play.Play(INT64_MAX);
    if (framesPerSecond == 0) state.SkipWithError("the game ended before its ten seconds");
  }
  state.counters["frames_per_second"] = framesPerSecond;
  state.counters["draws_per_second"] = drawsPerSecond;
  state.counters["even_presents"] = evenPresents;
  state.counters["late_frames"] = static_cast<double>(lateFrames);
  state.counters["longest_present_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_DemoFramesPerSecond)->DenseRange(1, 3)->ArgName("step")->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The peer: SDL blitting the visible map's tiles (two layers of 21 x 16),
// two 32 x 48 characters and nothing else onto a 640 x 480 surface.
void BM_DemoMapFrame_SdlBlits(benchmark::State& state) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Surface* tiles = SDL_CreateRGBSurfaceWithFormat(0, 256, 32, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 96, 192, 32, SDL_PIXELFORMAT_XRGB8888);
  SDL_FillRect(tiles, nullptr, 0x50A83C);
  SDL_FillRect(sheet, nullptr, 0xFE00FE);
  SDL_SetColorKey(tiles, SDL_TRUE, 0xFE00FE);
  SDL_SetColorKey(sheet, SDL_TRUE, 0xFE00FE);
  for (auto _ : state) {
    SDL_FillRect(screen, nullptr, 0);
    for (int layer = 0; layer < 2; ++layer) {
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 21; ++x) {
          SDL_Rect from{32 * ((x + y + layer) % 6), 0, 32, 32};
          SDL_Rect to{32 * x, 32 * y, 32, 32};
          SDL_BlitSurface(tiles, &from, screen, &to);
        }
      }
    }
    for (int c = 0; c < 2; ++c) {
      SDL_Rect from{32, 0, 32, 48};
      SDL_Rect to{160 + 288 * c, 256, 32, 48};
      SDL_BlitSurface(sheet, &from, screen, &to);
    }
    benchmark::DoNotOptimize(screen->pixels);
  }
  SDL_FreeSurface(sheet);
  SDL_FreeSurface(tiles);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_DemoMapFrame_SdlBlits)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
