/*
 * Builds rooms and their events: tile writers for MapData, the map-list rows in the system
 * database, and one-page events, including doors that transfer the player. DefineRoomList creates
 * a row for each room, and AddRoom and SetRoomPanorama then overwrite items in those rows, so they
 * depend on it running first. AddRoom replaces a map already stored under the same file name
 * instead of adding a second one.
 */
#include "tools/demo/DemoMaps.h"

#include <cstdio>
#include <utility>

#include "engine/map/MapEventState.h"
#include "tests/support/CommandListBuilder.h"
#include "tools/demo/CommandCodes.h"

namespace demo {

namespace {

constexpr int32_t kThePlayer = -1;

std::string RoomFileName(int32_t id) {
  char name[16];
  // For example, id 7 gives "Map007.mps".
  std::snprintf(name, sizeof name, "Map%03d.mps", static_cast<int>(id));
  return name;
}

}  // namespace

void SetTile(MapData& map, int32_t layer, int32_t x, int32_t y, int32_t tile) {
  // Layers are indexed [layer][x][y], x before y, with no bounds check, so callers must stay
  // within the map's size.
  map.layers[static_cast<size_t>(layer)][static_cast<size_t>(x)][static_cast<size_t>(y)] = tile;
}

void FillTiles(MapData& map, int32_t layer, int32_t x, int32_t y, int32_t width, int32_t height, int32_t tile) {
  for (int32_t j = y; j < y + height; ++j) {
    for (int32_t i = x; i < x + width; ++i) SetTile(map, layer, i, j, tile);
  }
}

void DefineRoomList(GameFolderContent& game) {
  Database& system = game.systemDatabase;
  SetDatabaseType(system, SystemTypes::kMapList, "マップ設定", {2000, 1000, 1001, 1002, 1003, 2001, 2002, 2003},
                  {"ファイル名", "BGM", "BGS", "ループ", "遠景", "BGMファイル", "BGSファイル", "遠景ファイル"},
                  kRoomCount);
  for (int32_t id = 0; id < kRoomCount; ++id) {
    system.SetString(SystemTypes::kMapList, id, 0, RoomFileName(id));
    // Every room starts with the same values for items 1 to 4, which AddRoom and SetRoomPanorama
    // later overwrite for the rooms that need them.
    for (int32_t item = 1; item <= 3; ++item) system.SetInt(SystemTypes::kMapList, id, item, -2);
    system.SetInt(SystemTypes::kMapList, id, 4, -1);
  }
}

void SetRoomPanorama(GameFolderContent& game, int32_t id, const std::string& file) {
  // -3: the panorama by the file name of item 7.
  game.systemDatabase.SetInt(SystemTypes::kMapList, id, 4, -3);
  game.systemDatabase.SetString(SystemTypes::kMapList, id, 7, file);
}

void AddRoom(GameFolderContent& game, int32_t id, MapData map, int32_t music, int32_t backgroundSound) {
  game.systemDatabase.SetInt(SystemTypes::kMapList, id, 1, music);
  game.systemDatabase.SetInt(SystemTypes::kMapList, id, 2, backgroundSound);
  const std::string file = RoomFileName(id);
  // The room is looked up by file name, so calling AddRoom again for the same id keeps a single
  // map.
  for (auto& [name, room] : game.maps) {
    if (name == file) {
      room = std::move(map);
      return;
    }
  }
  game.maps.emplace_back(file, std::move(map));
}

MapEvent OnePageEvent(int32_t id, const char* name, int32_t x, int32_t y, int32_t trigger, EventCommandList commands,
                      const char* sheet) {
  MapEvent event(id);
  event.name = name;
  event.x = x;
  event.y = y;
  EventPage& page = event.pages[0];
  if (sheet) {
    page.graphic.fileName = sheet;
    // Direction 2 is set only for events that have a sheet; an event without one keeps the page's
    // defaults.
    page.graphic.direction = 2;
  }
  page.conditions.triggerKind = trigger;
  page.commands = std::move(commands);
  // commandCount is kept equal to the list's size, and Door does the same.
  page.commandCount = static_cast<int32_t>(page.commands.size());
  // Only visible events started by the decide key are given the wider reach.
  if (sheet && trigger == MapEventState::kDecideKey) ReachFromTheNextTile(page);
  return event;
}

// The page's extra bytes 1 and 2 are its collision half-widths along x and y,
// in half tiles.
void ReachFromTheNextTile(EventPage& page) { page.extraBytes = {0, 0, 1}; }

MapEvent Door(int32_t eventId, int32_t x, int32_t y, int32_t toRoom, int32_t toX, int32_t toY, DoorWall wall) {
  // This passes an empty builder, so the door only transfers.
  return Door(eventId, x, y, toRoom, toX, toY, CommandListBuilder(), wall);
}

MapEvent Door(int32_t eventId, int32_t x, int32_t y, int32_t toRoom, int32_t toX, int32_t toY,
              CommandListBuilder leaving, DoorWall wall) {
  MapEvent door(eventId);
  door.name = "扉";
  door.x = x;
  door.y = y;
  EventPage& page = door.pages[0];
  page.conditions.triggerKind = MapEventState::kHeroTouch;
  // A door in a north or south wall gets x half-width 1 and any other door gets y half-width 1, so
  // each is widened along its wall.
  page.extraBytes = wall == DoorWall::kNorthOrSouth ? std::vector<uint8_t>{0, 1, 0} : std::vector<uint8_t>{0, 0, 1};
  // The transfer goes after the leaving commands, so they run before the player moves.
  page.commands = leaving.Add({kTransfer, kThePlayer, toX, toY, toRoom}).Build();
  page.commandCount = static_cast<int32_t>(page.commands.size());
  return door;
}

}  // namespace demo
