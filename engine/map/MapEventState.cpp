// A map event at run time: building it, choosing its page, the erase fade
// and its frame.

#include "engine/map/MapEventState.h"

#include <algorithm>

#include "engine/events/RootInterpreter.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/MapScene.h"
#include "engine/map/MapSettings.h"
#include "engine/map/WrapCoordinate.h"

namespace {

// The highest page whose conditions hold, -1 when none does.
int32_t HighestPageThatHolds(const MapEvent& event) {
  // The count runs down from the last page, so the highest page wins; an empty list returns -1
  // without entering the loop.
  for (size_t i = event.pages.size(); i-- > 0;) {
    if (event.pages[i].CheckConditions(event.id)) return static_cast<int32_t>(i);
  }
  return -1;
}

// Commands() returns this list when there is no active page, so callers always receive a list.
const EventCommandList kNoCommands;

}  // namespace

MapEventState::MapEventState(const MapScene& map, int32_t mapNumber, const MapEvent& event)
    : mapId(mapNumber), mapEvent(event) {
  id = event.id;
  erased = 0;
  startRequested = 0;
  // The event starts passable, so an event without a page never blocks.
  passThrough = 1;
  PlaceCharacterOn(map, event.x, event.y);
  if (!mapEvent.pages.empty()) {
    // The half-tile flag is read from the highest page that holds, or from page 0 when none holds.
    const int32_t first = std::max(HighestPageThatHolds(mapEvent), 0);
    // A page may stand its event half a tile higher.
    if (mapEvent.pages[static_cast<size_t>(first)].route.FlagBit6()) {
      // One precise unit is half a tile; the quarter value is recomputed the same way as StandY.
      preciseY -= 1;
      quarterY = ClampToI32(2 * int64_t{CurrentMapSettings.tileUnit} * preciseY);
    }
  }
  SelectActivePage();
}

const EventPage* MapEventState::ActivePage() const {
  if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= mapEvent.pages.size()) return nullptr;
  return &mapEvent.pages[static_cast<size_t>(pageIndex)];
}

const EventCommandList& MapEventState::Commands() const {
  const EventPage* page = ActivePage();
  return page ? page->commands : kNoCommands;
}

void MapEventState::SelectActivePage() {
  // An erased event has no page. An unchanged index returns early, so re-checking pages does not
  // restart routes, triggers or runners.
  const int32_t n = erased ? -1 : HighestPageThatHolds(mapEvent);
  if (n == pageIndex) return;
  pageIndex = n;
  startRequested = 0;
  // With no page, the event shows no graphic, stands still, lets others pass, has no trigger and
  // runs nothing in parallel.
  if (n < 0) {
    graphicId = -1;
    graphicFile.clear();
    moveType = 0;
    passThrough = 1;
    trigger = 0;
    parallelRunner.clear();
    return;
  }
  ApplyPage(mapEvent.pages[static_cast<size_t>(n)]);
}

void MapEventState::ApplyPage(const EventPage& page) {
  const PageGraphic& g = page.graphic;
  graphicId = g.graphicId;
  graphicFile = g.fileName;
  // Direction and pattern are reset only when the page's values differ from those last applied, so
  // a new page with the same values keeps the current facing.
  if (pageDirection != g.direction) {
    direction = g.direction;
    pageDirection = g.direction;
    talkDirection = 0;
  }
  if (basePattern != g.pattern) {
    pattern = g.pattern;
    basePattern = g.pattern;
  }
  opacity = g.opacity;
  blend = g.blendMode;
  const MoveRoute& r = page.route;
  moveType = r.options[MoveRoute::kMovementType];
  moveSpeed = r.options[MoveRoute::kMovementSpeed];
  moveFrequency = r.options[MoveRoute::kMovementFrequency];
  animSpeed = r.options[MoveRoute::kAnimationSpeed];
  // A forced route goes on; the new page's route follows it.
  if (forcedRoute) {
    savedRoute = r;
    savedRouteIndex = 0;
  } else {
    route = r;
    routeIndex = 0;
  }
  // -1 in both erase fields means no erase is running; RequestStart, UpdateErase and Update test
  // eraseTotal against -1.
  eraseCounter = -1;
  eraseTotal = -1;
  stepAnim = static_cast<uint8_t>(r.FlagBit0());
  walkAnim = static_cast<uint8_t>(r.FlagBit1());
  directionFixed = static_cast<uint8_t>(r.FlagBit2());
  passThrough = static_cast<uint8_t>(r.FlagBit3());
  alwaysAbove = static_cast<uint8_t>(r.FlagBit4());
  tall = static_cast<uint8_t>(r.FlagBit5());
  trigger = page.conditions.triggerKind;
  extraBytes = page.extraBytes;
  stepSize = CurrentMapSettings.stepSetting == 1 ? 2 : 1;
  parallelRunner.clear();
  // A parallel page gets exactly one runner, which Update starts on this page.
  if (trigger == kParallel) {
    parallelRunner.emplace_back();
    parallelRunner.back().Init(0, false);
  }
  CheckAutoTriggers();
}

void MapEventState::RequestStart() {
  // A page of the end command alone still starts: the root detaches it, and
  // a talked-to event still turns to the hero.
  if (Commands().empty() || eraseTotal != -1) return;
  startRequested = 1;
}

void MapEventState::StartErase(int32_t frames) {
  eraseCounter = frames;
  eraseTotal = frames;
  // The opacity at the start of the erase is the value the fade scales down from.
  eraseStartOpacity = opacity;
}

bool MapEventState::CanBeWalkedOnto() const {
  if (HasGraphic() && !passThrough) return false;
  // A visible event that is not pass-through blocks; otherwise the map's passability at the
  // event's cell decides, with stepSetting + 1.
  return CurrentMap.IsPassable(preciseX, preciseY, 0, CurrentMapSettings.stepSetting + 1);
}

int32_t MapEventState::CollisionWidth(int32_t axis) const {
  // An event without a page has no collision width, whatever bytes it kept.
  return pageIndex < 0 ? 0 : MapCharacter::CollisionWidth(axis);
}

void MapEventState::UpdateErase() {
  if (eraseTotal == -1 || erased) return;
  // Once the counter is used up, the event is marked erased, and SelectActivePage then drops it to
  // no page.
  if (eraseCounter <= 0) {
    erased = 1;
    SelectActivePage();
  }
  eraseCounter = ClampToI32(int64_t{eraseCounter} - CurrentMapSettings.frameStep);
  const int64_t total = eraseTotal == 0 ? 1 : eraseTotal;
  // The fade ends at 0: the frame that erases the event has counted past it.
  opacity = static_cast<int16_t>(std::clamp<int64_t>(int64_t{eraseStartOpacity} * eraseCounter / total, 0, 255));
}

void MapEventState::Update() {
  UpdateErase();
  UpdateMovement();
  // Autonomous movement runs only while the root interpreter is idle, unless movement during
  // events is allowed.
  if (RootRunner.movementDuringEvents || !RootInterpreter.IsRunning()) {
    // Frequency 3 gives 9 * 20 = 180 idle frames, which must be exceeded before the next move.
    const int64_t interval = int64_t{moveFrequency} * moveFrequency * 20;
    if (idleFrames > interval) {
      switch (moveType) {
        case 1: RunEventMoveRoute(); break;
        case 2: MoveRandomly(); break;
        case 3: MoveTowardHero(); break;
        default: break;
      }
    }
  }
  WrapOnLoopingMap();
  CheckAutoTriggers();
  // The parallel runner pauses during an erase and restarts its page each time it finishes.
  if (!parallelRunner.empty() && eraseTotal == -1) {
    EventInterpreter& runner = parallelRunner.front();
    if (!runner.IsRunning()) runner.StartMapEventPage(id, pageIndex);
    runner.RunFrame();
  }
}

void MapEventState::DrawTextEntry() {
  if (!parallelRunner.empty()) parallelRunner.front().DrawTextEntry();
}

bool MapEventState::operator==(const MapEventState& other) const {
  const auto sameRunners = [&] {
    if (parallelRunner.size() != other.parallelRunner.size()) return false;
    for (size_t i = 0; i < parallelRunner.size(); ++i) {
      const EventInterpreter& a = parallelRunner[i];
      const EventInterpreter& b = other.parallelRunner[i];
      // Runners count as equal when their running state and current line match; nothing else of
      // them is compared.
      if (a.IsRunning() != b.IsRunning() || a.line != b.line) return false;
    }
    return true;
  };
  return static_cast<const MapCharacter&>(*this) == static_cast<const MapCharacter&>(other) && mapId == other.mapId &&
         pageIndex == other.pageIndex && trigger == other.trigger && startRequested == other.startRequested &&
         mapEvent == other.mapEvent && eraseCounter == other.eraseCounter && eraseTotal == other.eraseTotal &&
         eraseStartOpacity == other.eraseStartOpacity && sameRunners();
}
