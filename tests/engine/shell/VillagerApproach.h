#pragma once
// The demo tests' way to the villager: once the greeting has closed, by the
// arrow keys to the tile left of him, then right against him and the decide
// key every few frames until his message opens.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/map/Hero.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tools/demo/Town.h"

struct VillagerApproach {
  int64_t beside = -1;  // the frame the hero came to stand beside him
  int64_t opened = -1;  // the frame his message opened

  // Holds this frame's keys. True on the frames after the message opened,
  // when the caller takes over. onWalk runs on each frame the hero walks
  // toward him, onArrival once when he stands beside him.
  bool Step(PlayHarness& play, int64_t frame, const std::function<void()>& onWalk = {},
            const std::function<void()>& onArrival = {}) {
    if (opened >= 0) return true;
    if (frame < 2 || (beside < 0 && RootInterpreter.IsRunning())) return false;
    if (beside < 0) {
      if (!HeroStandsOn(demo::kVillagerX - 1, demo::kVillagerY) || PlayerHero.IsMoving()) {
        if (onWalk) onWalk();
        play.HoldNow(ArrowTowardTile(demo::kVillagerX - 1, demo::kVillagerY));
        return false;
      }
      beside = frame;
      if (onArrival) onArrival();
    }
    if (SystemStateHub.windowOpen) {
      opened = frame;
      play.HoldNow({});
      return false;
    }
    const int64_t since = frame - beside;
    play.HoldNow(since < 2 ? std::vector<int>{kKeyRight} : since % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{});
    return false;
  }
};
