/*
 * Keeps the one current map (CurrentMap) and moves it through its life: Reset clears everything
 * and installs the interpreter hooks; ChangeMap loads the file named in the system database's map
 * list, checks its size, takes its tile set, builds a run-time state for each map event and sets
 * panorama and loop flags. Update runs each frame, in order: a requested page refresh, scroll,
 * shake and zoom, each event, the common-event runners, then the frame counter. FindEvent and
 * FindCharacter turn ids into events, the hero or followers, reaching outside code through
 * MapSceneHooks.
 */
#include "engine/map/MapScene.h"
#include "engine/map/SceneMapHooks.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/CommonEventList.h"
#include "engine/data/database/Databases.h"
#include "engine/map/MapSceneHooks.h"
#include "engine/services/ErrorEnding.h"
#include "engine/services/ErrorScreen.h"
#include "engine/sound/SoundManager.h"

// MapCharacter and MapEventState read this global for size, scroll, loops and passability.
MapScene CurrentMap;

namespace {

// Map-list items of the system database.
constexpr int32_t kMapListType = 0;
constexpr int32_t kMapFileItem = 0;
constexpr int32_t kMusicItem = 1;
constexpr int32_t kSoundItem = 2;
constexpr int32_t kLoopItem = 3;
constexpr int32_t kPanoramaItem = 4;
constexpr int32_t kMusicFileItem = 5;
constexpr int32_t kSoundFileItem = 6;
constexpr int32_t kPanoramaFileItem = 7;
// An item holding this value means the matching file-name item is used instead of a number.
constexpr int32_t kByFileName = -3;

// Every "mod W" of the map divides by its sides, and every tile lookup trusts
// the layers to have them.
bool HasUsableSize(const MapData& map) {
  const int32_t w = map.header.width;
  const int32_t h = map.header.height;
  if (w <= 0 || h <= 0 || w > MapScene::kMaxSide || h > MapScene::kMaxSide) return false;
  for (const MapData::TileLayer& layer : map.layers) {
    // A layer's size is its column count, which must equal the width; each column must be as tall
    // as the map.
    if (layer.size() != static_cast<size_t>(w)) return false;
    if (layer.Height() != static_cast<size_t>(h)) return false;
  }
  return true;
}

std::string Format(const char* format, int32_t a, int32_t b, int32_t c = 0) {
  char line[256];
  // Arguments a format does not use are ignored; a line longer than 255 characters is cut short by
  // snprintf.
  std::snprintf(line, sizeof line, format, a, b, c);
  return line;
}

void StartMapSound(int32_t mapId, int32_t kind, int32_t entryItem, int32_t fileItem) {
  const int32_t entry = SystemDatabase.GetInt(kMapListType, mapId, entryItem);
  // The item-count check makes sure the file-name item exists; -3 without that item falls to the
  // next test and plays nothing.
  if (entry == kByFileName && SystemDatabase.GetItemCount(kMapListType) > fileItem) {
    const std::string name = SystemDatabase.GetString(kMapListType, mapId, fileItem);
    const int32_t prepared = GameSounds.PlayFile(name, kind, 5, 0, 100, 100);
    if (prepared != SoundManager::kAdjusted) GameSounds.Play(kind, prepared, 5, 0);
  } else if (entry >= -1) {
    GameSounds.Play(kind, entry, 5, 0);
  }
}

}  // namespace

void MapScene::Reset() {
  // From its first reset on, the scene answers the interpreter's map
  // questions.
  InstallSceneMapHooks();
  mapId = -1;
  scrollX = 0;
  scrollY = 0;
  zoom = MapZoom{};
  pageRefresh = 0;
  frameCounter = 0;
  shake = ScreenShake{};
  events.clear();
  commonEventRunners.clear();
  CurrentMapSceneHooks().resetCommonEventRunners();
  reservedList.clear();
  TileDataChanged();
  tileSetList = TileSetList{};
  tileSetList.LoadTileSetFile(kTileSetFileName);
}

void MapScene::ChangeMap(int32_t id) {
  const MapSceneHooks& hooks = CurrentMapSceneHooks();
  const std::string fileName = SystemDatabase.GetString(kMapListType, id, kMapFileItem);
  MapData loaded;
  // The current map, id included, stays as it was when loading fails, because nothing is assigned
  // before this check.
  if (!loaded.LoadMapData(fileName)) {
    EndOnError();
    hooks.endGame();
    return;
  }
  if (!HasUsableSize(loaded)) {
    ShowErrorScreen("エラー：マップデータ " + fileName + " の大きさが不正です",
                    Format("幅%d 高さ%d (Map%d)", loaded.header.width, loaded.header.height, id), "");
    EndOnError();
    hooks.endGame();
    return;
  }

  // The scene changes only after the file has loaded and its size has been accepted.
  mapId = id;
  mapData = std::move(loaded);

  const int32_t number = mapData.header.tileSetNumber;
  // An unknown tile-set number shows an error and uses an empty tile set, but the map still loads.
  if (number >= 0 && number < tileSetList.Count()) {
    tileSet = tileSetList.tileSets[static_cast<size_t>(number)];
  } else {
    ShowErrorScreen(Format("エラー：タイルセット番号[%d]は存在しません(Map%d)", number, id),
                    Format("タイルセットの数は%dです", tileSetList.Count(), 0), "");
    tileSet = TileSet{};
  }
  AdoptTileSetTables();

  scrollX = 0;
  scrollY = 0;
  pageRefresh = 0;
  // The loop flags stay off while the events below are placed and are set only at the end.
  loopX = 0;
  loopY = 0;
  events.clear();
  events.reserve(mapData.events.size());
  // Reserving first keeps the vector from reallocating while events are added; each constructor
  // places its event and picks its page.
  for (const MapEvent& event : mapData.events) events.emplace_back(*this, id, event);

  commonEventRunners.clear();
  hooks.resetCommonEventRunners();
  if (const CommonEventList* list = hooks.commonEvents()) {
    for (const CommonEvent& event : list->events) {
      // Only the low four bits of the trigger are compared; kinds 2 and 3 get a runner.
      const int kind = event.trigger & 0xF;
      if (kind == 2 || kind == 3) commonEventRunners.push_back(event.number);
    }
  }
  // A new runner looks at its condition once.
  for (const int32_t number : commonEventRunners) hooks.refreshCommonEventRunner(number);

  scrollRequest = ScrollRequest{};

  const int32_t items = SystemDatabase.GetItemCount(kMapListType);
  // Each item is read only if the list has that many items.
  if (items > kPanoramaItem) {
    const int32_t panorama = SystemDatabase.GetInt(kMapListType, id, kPanoramaItem);
    if (panorama >= -1) {
      hooks.setPanoramaNumber(panorama);
    } else if (panorama == kByFileName && items > kPanoramaFileItem) {
      const std::string name = SystemDatabase.GetString(kMapListType, id, kPanoramaFileItem);
      hooks.setPanoramaName(name);
      hooks.setPanoramaByName(true);
      // A name of at most one character counts as none, and the panorama falls back to number -1.
      if (name.size() <= 1) {
        hooks.setPanoramaByName(false);
        hooks.setPanoramaNumber(-1);
      }
    }
  }

  const int32_t loops = SystemDatabase.GetInt(kMapListType, id, kLoopItem);
  // Loop value 1 loops X, 2 loops Y and 3 loops both; any other value loops neither.
  loopX = loops == 1 || loops == 3;
  loopY = loops == 2 || loops == 3;
}

void MapScene::StartMapSounds() const {
  StartMapSound(mapId, 0, kMusicItem, kMusicFileItem);
  StartMapSound(mapId, 1, kSoundItem, kSoundFileItem);
}

void MapScene::RefreshPages() {
  if (HasMap()) {
    for (MapEventState& event : events) event.SelectActivePage();
    const MapSceneHooks& hooks = CurrentMapSceneHooks();
    for (const int32_t number : commonEventRunners) hooks.refreshCommonEventRunner(number);
  }
  // The request is cleared even when there is no map, so it does not wait for the next one.
  pageRefresh = 0;
}

void MapScene::Update() {
  if (pageRefresh) RefreshPages();
  UpdateScrollRequest();
  UpdateShake();
  UpdateZoom();
  // By index: an event's update may reach the scene.
  for (size_t i = 0; i < events.size(); ++i) events[i].Update();
  const MapSceneHooks& hooks = CurrentMapSceneHooks();
  for (size_t i = 0; i < commonEventRunners.size(); ++i) hooks.runCommonEventRunner(commonEventRunners[i]);
  // The add is done in 64 bits, so the counter wraps at kFrameCounterPeriod instead of
  // overflowing.
  frameCounter = static_cast<int32_t>((int64_t{frameCounter} + 1) % kFrameCounterPeriod);
}

MapEventState* MapScene::FindEvent(int32_t eventId) {
  // Events stand in ascending id order, the first of equal ids first: a
  // binary search finds it; a list put together out of order is searched
  // in full.
  size_t low = 0;
  size_t high = events.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (events[mid].id < eventId) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // The match must also be the first of its id; otherwise the list is out of order, and the full
  // scan below decides.
  if (low < events.size() && events[low].id == eventId && (low == 0 || events[low - 1].id < eventId)) {
    return &events[low];
  }
  for (MapEventState& event : events) {
    if (event.id == eventId) return &event;
  }
  return nullptr;
}

const MapEventState* MapScene::FindEvent(int32_t eventId) const {
  return const_cast<MapScene*>(this)->FindEvent(eventId);
}

MapCharacter* FindCharacter(int32_t id) {
  // Non-negative ids are map events and kHeroId is the hero. Ids at or below kFirstFollowerId are
  // followers, numbered from 0 at kFirstFollowerId; other negative ids give null.
  if (id >= 0) return CurrentMap.FindEvent(id);
  const MapSceneHooks& hooks = CurrentMapSceneHooks();
  if (id == MapCharacter::kHeroId) return hooks.hero();
  if (id <= MapCharacter::kFirstFollowerId) return hooks.follower(MapCharacter::kFirstFollowerId - id);
  return nullptr;
}
