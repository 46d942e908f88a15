#pragma once
// The demo's rooms by map id (records of the map list, files MapNNN.mps),
// and what every room's map is drawn and joined with.

#include <cstdint>
#include <string>

#include "engine/data/map/MapData.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/GameFolderWriter.h"

namespace demo {

enum RoomMap : int32_t {
  kTownMap = 0,
  kFieldMap = 1,
  kSmallRoomMap = 2,
  kGalleryMap = 3,
  kRoomCount = 4,
};

// Tile flags: every edge closed, so no character enters the tile; the
// bottom edge alone closed (a ledge); tall grass that hides feet; a counter
// that the decide key talks across; drawn over the characters behind it.
inline constexpr int32_t kBlocked = 0xF;
inline constexpr int32_t kBottomEdge = 0x1;
inline constexpr int32_t kBush = 0x40;
inline constexpr int32_t kCounter = 0x80;
inline constexpr int32_t kAboveCharacters = 0x100;

void SetTile(MapData& map, int32_t layer, int32_t x, int32_t y, int32_t tile);
void FillTiles(MapData& map, int32_t layer, int32_t x, int32_t y, int32_t width, int32_t height, int32_t tile);

// Makes the map list one record per room, each keeping the music and
// background sound that play (-2) until its room sets them, and showing no
// panorama.
void DefineRoomList(GameFolderContent& game);

// Puts map in as room id: its file, its map list record, and the music and
// background sound entries it plays on entry (-2 keeps what plays).
void AddRoom(GameFolderContent& game, int32_t id, MapData map, int32_t music = -2, int32_t backgroundSound = -2);

// Shows the picture file behind the room's tiles as its panorama.
void SetRoomPanorama(GameFolderContent& game, int32_t id, const std::string& file);

// An event of one page on tile (x, y), started by the trigger given; with a
// sheet it shows it facing down, and one spoken to with the decide key is
// reached from the next tile (see ReachFromTheNextTile).
MapEvent OnePageEvent(int32_t id, const char* name, int32_t x, int32_t y, int32_t trigger, EventCommandList commands,
                      const char* sheet = nullptr);

// The hero walks in half tiles and the decide key looks half a tile ahead:
// half a tile of reach above and below the page's event lets the hero talk
// to it from the tile beside it, above or below, without pushing into it.
void ReachFromTheNextTile(EventPage& page);

// The wall a door is cut in: its opening runs along the other axis.
enum class DoorWall { kNorthOrSouth, kEastOrWest };

// An event on tile (x, y) that takes the hero to tile (toX, toY) of room
// toRoom as soon as the hero steps onto it; it is as wide as the opening, so
// a hero half a tile to either side of it goes through too.
MapEvent Door(int32_t eventId, int32_t x, int32_t y, int32_t toRoom, int32_t toX, int32_t toY,
              DoorWall wall = DoorWall::kNorthOrSouth);
// The same, running the commands of leaving first (what the room lets go).
MapEvent Door(int32_t eventId, int32_t x, int32_t y, int32_t toRoom, int32_t toX, int32_t toY,
              CommandListBuilder leaving, DoorWall wall = DoorWall::kNorthOrSouth);

}  // namespace demo
