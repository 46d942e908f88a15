/*
 * Builds and runs DemoJourney: the constructor takes over the harness's onFrame, the builder
 * methods (WaitUntil, WalkTo, Through, Talk, CloseWindows) all append a Step through Leg, and
 * OnFrame walks those steps in order. On every frame it first tests the current leg's goal,
 * possibly finishing several legs at once, and stores a Checkpoint holding a GameView::Now
 * snapshot for each goal met. It then holds the keys of the current leg, given the frame count
 * since that leg began, or gives up once the leg's frame limit is passed. GameView::Now copies the
 * map, hero, sound, window, picture and variable state read from the engine's globals.
 */
#include "tests/engine/shell/DemoJourney.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/pictures/PictureList.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "tests/support/HeroWalker.h"

GameView GameView::Now() {
  GameView v;
  v.mapId = CurrentMap.mapId;
  // Half-tile positions are halved to tiles; integer division truncates, so preciseX 7 gives tile
  // 3.
  v.heroX = PlayerHero.preciseX / 2;
  v.heroY = PlayerHero.preciseY / 2;
  v.heroDirection = PlayerHero.direction;
  v.music = RootRunner.currentMusicEntry;
  v.backgroundSound = RootRunner.currentBackgroundSoundEntry;
  v.musicFile = RootRunner.musicFileName;
  v.musicIsMidi = GameSounds.currentIsMidi != 0;
  v.musicPlaying = IsSoundPlaying(GameSounds.fades[0].currentHandle) == 1;
  v.backgroundSoundPlaying = IsSoundPlaying(GameSounds.fades[1].currentHandle) == 1;
  v.windowOpen = SystemStateHub.windowOpen;
  v.lastMessage = SystemStateHub.lastMessageText;
  for (const Picture &picture : GamePictures.pictures) {
    if (!picture.erased) v.pictures.push_back(picture.number);
  }
  // The whole variable sets are copied so that the defaulted operator== compares them too.
  v.numbers = Variables.numberedSets;
  v.strings = Variables.stringVariables;
  return v;
}

void PrintTo(const GameView &v, std::ostream *out) {
  size_t numbers = 0;
  // Only the total count of numbers over all sets is printed, not their values.
  for (const auto &set : v.numbers) numbers += set.size();
  *out << "{map " << v.mapId << ", hero (" << v.heroX << ", " << v.heroY << ") facing " << v.heroDirection << ", music "
       << v.music << (v.musicPlaying ? " playing" : "") << (v.musicIsMidi ? " MIDI" : "") << " '" << v.musicFile << "', background " << v.backgroundSound
       << (v.backgroundSoundPlaying ? " playing" : "") << ", window " << (v.windowOpen ? "open" : "closed") << ", "
       << v.pictures.size() << " pictures, " << numbers << " numbers, " << v.strings.size() << " strings}";
}

DemoJourney::DemoJourney(PlayHarness &play) : play_(play) {
  // Replaces any onFrame already set on play; the lambda captures this, so the journey must
  // outlive play.Play.
  play_.onFrame = [this](int64_t frame) { OnFrame(frame); };
}

DemoJourney &DemoJourney::WaitUntil(std::string name, int64_t frame) {
  return Leg(
      std::move(name), [](int64_t) { return std::vector<int>{}; },
      [this, frame] { return play_.framesRun - 1 >= frame; });
}

DemoJourney &DemoJourney::WalkTo(std::string name, int32_t tileX, int32_t tileY) {
  return Leg(
      std::move(name), [tileX, tileY](int64_t) { return ArrowTowardTile(tileX, tileY); },
      [tileX, tileY] { return HeroStandsOn(tileX, tileY) && !PlayerHero.IsMoving(); });
}

DemoJourney &DemoJourney::Through(std::string name, int32_t tileX, int32_t tileY, int32_t toMap) {
  return Leg(
      std::move(name),
      [tileX, tileY, toMap](int64_t) {
        // Once in toMap no arrow is held, so the hero does not walk on in the new room.
        return CurrentMap.mapId == toMap ? std::vector<int>{} : ArrowTowardTile(tileX, tileY);
      },
      [toMap] { return CurrentMap.mapId == toMap && !PlayerHero.IsMoving() && !RootInterpreter.IsRunning(); });
}

DemoJourney &DemoJourney::Talk(std::string name, int32_t tileX, int32_t tileY, int arrow) {
  // Shared so that every copy of the key lambda made by std::function sees the same frame at which
  // the hero stood still; -1 means not yet.
  auto stand = std::make_shared<int64_t>(-1);
  return Leg(
      std::move(name),
      [tileX, tileY, arrow, stand](int64_t frameInLeg) -> std::vector<int> {
        if (*stand < 0) {
          if (!HeroStandsOn(tileX, tileY) || PlayerHero.IsMoving()) return ArrowTowardTile(tileX, tileY);
          *stand = frameInLeg;
        }
        // Turn for two frames, then press and let go in turn.
        const int64_t since = frameInLeg - *stand;
        if (since < 2) return {arrow};
        // With the stand at frameInLeg 10: frames 10-11 hold the arrow, 12-13 decide, 14-15
        // nothing, 16-17 decide, and so on.
        return since % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{};
      },
      [] { return SystemStateHub.windowOpen; });
}

DemoJourney &DemoJourney::CloseWindows(std::string name) {
  return Leg(
      std::move(name),
      [](int64_t frameInLeg) { return frameInLeg % 4 < 2 ? std::vector<int>{kKeyEnter} : std::vector<int>{}; },
      [] { return !SystemStateHub.windowOpen && !RootInterpreter.IsRunning(); });
}

DemoJourney &DemoJourney::Leg(std::string name, std::function<std::vector<int>(int64_t)> keys,
                              std::function<bool()> reached, int64_t frames) {
  legs_.push_back({std::move(name), std::move(keys), std::move(reached), frames});
  return *this;
}

const Checkpoint &DemoJourney::At(const std::string &leg) const {
  // The first checkpoint with that name is returned when names repeat.
  for (const Checkpoint &c : reached) {
    if (c.leg == leg) return c;
  }
  ADD_FAILURE() << "the leg '" << leg << "' was never finished";
  // A static empty checkpoint keeps the returned reference valid after the failure is recorded.
  static const Checkpoint none;
  return none;
}

void DemoJourney::OnFrame(int64_t frame) {
  // A new leg starts on the frame after the last goal; one frame may meet
  // several goals.
  while (next_ < legs_.size()) {
    Step &leg = legs_[next_];
    // Legs finish strictly in order; the first unmet goal stops the loop.
    if (!leg.reached()) break;
    Checkpoint checkpoint{leg.name, frame, GameView::Now()};
    if (onCheckpoint) onCheckpoint(checkpoint);
    reached.push_back(std::move(checkpoint));
    ++next_;
    // frameInLeg for the next leg is counted from 0 at this same frame.
    legStart_ = frame;
    if (next_ == legs_.size()) endFrame = frame;
  }
  if (next_ >= legs_.size()) {
    play_.HoldNow({});
    return;
  }
  // With legStart_ 100 and 600 frames, the leg gives up at frame 701; gaveUp is set and endFrame
  // stays -1.
  if (frame - legStart_ > legs_[next_].frames) {
    gaveUp = legs_[next_].name;
    next_ = legs_.size();
    play_.HoldNow({});
    return;
  }
  play_.HoldNow(legs_[next_].keys(frame - legStart_));
}
