/*
 * Builds the field room and registers it, with its tile set and the files its events name. The
 * autorun setup event adds the two friends, sets their spacing, music, mist and map-pinned
 * signpost, runs the shake, scroll and zoom, asks a common event for the greeting and then erases
 * itself. A parallel event keeps copying the terrain tag under the hero into a variable. The door
 * back first undoes the friends, the mist and the signpost, then moves the hero to the town.
 */
#include "tools/demo/Field.h"

#include "engine/map/MapEventState.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/WaveWriter.h"
#include "tests/support/VorbisFixture.h"
#include "tools/demo/CommandCodes.h"
#include "tools/demo/DemoCommonEvents.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/DemoMaps.h"
#include "tools/demo/ImageLayers.h"
#include "tools/demo/PictureCommand.h"
#include "tools/demo/Town.h"

namespace demo {

namespace {

// The door back takes event id 1, so the other two events take 2 and 3.
constexpr int32_t kSetupEventId = 2;
constexpr int32_t kTerrainEventId = 3;

// The sound command's mode that plays the music named in its string.
constexpr int32_t kPlayMusicFile = 2 << 24;

// System variables: the fog's number, blend kind and opacity; the
// followers' spacing.
constexpr int32_t kFogNumber = 9000061;
constexpr int32_t kFogBlend = 9000064;
constexpr int32_t kFogOpacity = 9000065;
constexpr int32_t kSpacing = 9000037;

// The terrain reader's source arguments: the player character, and the terrain tag of the tile
// under it.
constexpr int32_t kThePlayer = -2;
constexpr int32_t kTerrainUnder = 9;

// The friends are the party's second and third members.
constexpr int32_t kFirstFriend = 2;
constexpr const char* kFriendSheets[] = {"Chara\\friend_a.bmp", "Chara\\friend_b.bmp"};

// Sets variable to the constant value and returns the builder, so calls can be chained onto it.
CommandListBuilder& Set(CommandListBuilder& b, int32_t variable, int32_t value) {
  return b.Variable(variable, value, 0, 0, 0);
}

EventCommandList SetupCommands() {
  CommandListBuilder b;
  // Adds the friends as party members 2 and 3, each with its sheet.
  for (int32_t i = 0; i < 2; ++i) b.Add({kPartyCommand, 2, kFirstFriend + i}, {kFriendSheets[i]});
  Set(b, kSpacing, kFollowerSpacing);
  b.Add({kSoundCommand, kPlayMusicFile, 30, 0, 0, 100, 100, 0}, {kFieldMusicFile});
  // A translucent mist by its number in the image list.
  Set(b, kFogBlend, 0);
  Set(b, kFogOpacity, 120);
  Set(b, kFogNumber, kFieldMistImage);
  b.Add({kPictureCommand, 0 | kFollowMap, kFieldSignPicture, 0, 1, 1, 1, 255, kFieldSignX, kFieldSignY, 100, 0, 0,
         kNeutralColour, 0},
        {"Picture\\signpost.bmp"});
  // The ground trembles sideways; the view looks three tiles east and comes
  // back; it zooms in on the hero and out again.
  b.Add({kShakeCommand, 2 | 3 << 4 | 1 << 8, 20});
  b.Add({kWait, 20});
  b.Add({kScrollCommand, 0 | 8 << 4 | 0x100, 3, 0});
  b.Add({kWait, 10});
  b.Add({kScrollCommand, 1 | 8 << 4 | 0x100});
  b.Add({kEffectCommand, 2, 15, 0, 0, 320, 240, 150});
  b.Add({kWait, 20});
  b.Add({kEffectCommand, 2, 15, 0, 0, 320, 240, 100});
  b.Add({kWait, 15});
  // A common event greets the visit.
  Set(b, kFieldGreetingRequest, 1);
  // Erases the setup event itself (-1), so its autorun page does not start again while the hero
  // stays.
  b.Add({kEraseEvent, -1, 0});
  return b.Build();
}

MapEvent Setup() { return OnePageEvent(kSetupEventId, "野原の始まり", 0, 0, MapEventState::kAutorun, SetupCommands()); }

MapEvent TerrainReader() {
  return OnePageEvent(kTerrainEventId, "地形タグ", 1, 0, MapEventState::kParallel,
                      CommandListBuilder().Add({kVariablePlus, kTerrainTagVariable, 1 << 12, kThePlayer, kTerrainUnder}).Build());
}

// Back to the town without what the field brought.
MapEvent DoorBack() {
  CommandListBuilder leaving;
  // Removes member 3 before member 2, so the second removal still finds its member at the same
  // place.
  for (int32_t i = 1; i >= 0; --i) leaving.Add({kPartyCommand, 0, kFirstFriend + i});
  // A fog number of -1 shows no mist back in the town.
  Set(leaving, kFogNumber, -1);
  // Erases the pictures from kFieldSignPicture to kFieldSignPicture, which is just the signpost.
  leaving.Add({kPictureCommand, 2 | kRange, kFieldSignPicture, 0, 0, kNeutralColour, kFieldSignPicture});
  // The door stands one tile below the arrival tile, so a hero arriving from the town does not
  // step straight back through it.
  return Door(1, kFieldEntranceX, kFieldEntranceY + 1, kTownMap, kTownFromFieldX, kTownFromFieldY, leaving);
}

TileSet FieldTiles() {
  TileSet tiles;
  tiles.name = "野原";
  tiles.imageNames[0] = "MapChip\\field.bmp";
  // A tile's flags and terrain tag sit at index 8 + tile, which is why every lookup below adds 8.
  tiles.tileFlags.assign(8 + 8 * 8, 0);
  tiles.terrainTags.assign(tiles.tileFlags.size(), 0);
  for (const int32_t tile : {kTreeTile, kWaterTile, kStoneTile}) tiles.tileFlags[static_cast<size_t>(8 + tile)] = kBlocked;
  tiles.terrainTags[8 + kFlowerTile] = kFlowerTag;
  tiles.terrainTags[8 + kPathTile] = kPathTag;
  return tiles;
}

std::string Signpost() {
  Canvas c(48, 40);
  c.FillRect(21, 16, 6, 24, 0x704820);
  c.FillRect(0, 0, 48, 20, 0x906030);
  c.FillRect(2, 2, 44, 16, 0xC89050);
  c.FillRect(8, 8, 32, 3, 0x503010);
  return c.Bmp();
}

}  // namespace

void AddField(GameFolderContent& game) {
  MapData map = PlainMapData(kFieldWidth, kFieldHeight);
  map.header.name = "野原";
  // The index the tile set gets once it is pushed, taken before the push.
  map.header.tileSetNumber = static_cast<int32_t>(game.tileSets.size());
  game.tileSets.push_back(FieldTiles());
  FillTiles(map, 0, 0, kFieldPathRow, kFieldWidth, 1, kPathTile);
  // The path runs down from the crossing row to the door: rows 9 to 13, which is 12 - 9 + 2 = 5
  // tiles.
  FillTiles(map, 0, kFieldEntranceX, kFieldPathRow, 1, kFieldEntranceY - kFieldPathRow + 2, kPathTile);
  FillTiles(map, 1, kFlowerBedX, kFlowerBedY, kFlowerBedWidth, kFlowerBedHeight, kFlowerTile);
  for (const auto& [x, y] : {std::pair{3, 2}, {16, 3}, {4, 12}, {15, 12}, {18, 6}}) SetTile(map, 1, x, y, kTreeTile);
  FillTiles(map, 0, 2, 5, 3, 2, kWaterTile);
  map.events = {DoorBack(), Setup(), TerrainReader()};
  // The header's count is kept equal to the events given.
  map.header.eventCount = static_cast<int32_t>(map.events.size());
  AddRoom(game, kFieldMap, std::move(map));
  // Loops on both axes.
  game.systemDatabase.SetInt(SystemTypes::kMapList, kFieldMap, 3, 3);

  game.files.emplace_back("Data/MapChip/field.bmp", DemoTileSheet());
  game.files.emplace_back("Data/Chara/friend_a.bmp", DemoCharacterSheet(0xC04060, 0x202020, 0x403060));
  game.files.emplace_back("Data/Chara/friend_b.bmp", DemoCharacterSheet(0x40A0A0, 0xE0C060, 0x305030));
  game.files.emplace_back("Data/Picture/signpost.bmp", Signpost());
  const std::vector<int16_t> music = SineSamples(22050 * 2, 2, 22050, 294, 3000);
  game.files.emplace_back("Data/BGM/field.ogg", EncodeOggVorbis(music, 2, 22050));
}

}  // namespace demo
