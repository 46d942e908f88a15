#pragma once
// The town, where a new game starts: a walled square of 40 x 30 tiles with
// a road across it and a road down it, a shop with a counter, an orchard, a
// terrace above a ledge, a pond, tall grass, a dog's yard, a slime's pen, a
// fountain, a view of the sky through the broken edge in the north-east,
// the people who live there and the doors to the other rooms.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/map/MapData.h"
#include "tests/support/GameFolderWriter.h"

namespace demo {

inline constexpr int32_t kMapWidth = 40;
inline constexpr int32_t kMapHeight = 30;
// Where a new game starts, on the village road.
inline constexpr int32_t kStartX = 10;
inline constexpr int32_t kStartY = 15;
// The villager, map event 1, stands here facing down.
inline constexpr int32_t kVillagerId = 1;
inline constexpr int32_t kVillagerX = 16;
inline constexpr int32_t kVillagerY = 13;
// The road runs along this row from the left edge to the right one, and
// down this column.
inline constexpr int32_t kRoadRow = 15;
inline constexpr int32_t kRoadColumn = 20;

// The doors at the road's ends, and where the hero stands on coming back
// through each: one step back along the road.
inline constexpr int32_t kFieldDoorId = 2;
inline constexpr int32_t kFieldDoorX = kMapWidth - 2;
inline constexpr int32_t kFieldDoorY = kRoadRow;
inline constexpr int32_t kTownFromFieldX = kFieldDoorX - 1;
inline constexpr int32_t kTownFromFieldY = kFieldDoorY;
inline constexpr int32_t kSmallRoomDoorId = 3;
inline constexpr int32_t kSmallRoomDoorX = kRoadColumn;
inline constexpr int32_t kSmallRoomDoorY = 1;
inline constexpr int32_t kTownFromSmallRoomX = kSmallRoomDoorX;
inline constexpr int32_t kTownFromSmallRoomY = kSmallRoomDoorY + 1;
inline constexpr int32_t kGalleryDoorId = 4;
inline constexpr int32_t kGalleryDoorX = kRoadColumn;
inline constexpr int32_t kGalleryDoorY = kMapHeight - 2;
inline constexpr int32_t kTownFromGalleryX = kGalleryDoorX;
inline constexpr int32_t kTownFromGalleryY = kGalleryDoorY - 1;

// The greeting that runs by itself when a new game enters the town: it
// plays the decide sound, shows a message that closes by itself and sets
// kIntroSeenVariable to 1, after which it never runs again.
inline constexpr int32_t kIntroId = 5;
inline constexpr int32_t kIntroSeenVariable = 2000020;
// Before that, when the crystal's slot holds a saved game (its system
// variable 24 is 1; kContinueVariable takes it), the greeting asks whether
// to continue it and loads it when the answer is yes. The small room's
// screen leaves word in a text file of the game folder (kReplayWordFile,
// "1") before it plays the shipped replay, which was recorded without that
// question: the greeting at the replay's start reads it into
// kReplayStartingVariable, asks nothing and writes "0" back through the
// string variable kReplayWordText. A slot would not do: saves write
// nothing during a playback.
inline constexpr int32_t kContinueVariable = 2000024;
inline constexpr int32_t kReplayStartingVariable = 2000025;
inline constexpr int32_t kReplayWordText = 3000001;
inline constexpr const char* kReplayWordFile = "ReplayStart.txt";

// The shopkeeper stands behind the counter; the hero talks to him across
// it from below. His words use every formatting code of messages; the
// question that follows has a cancel answer and takes the two extra keys;
// the answer's case lands in kShopAnswerVariable (2, 3, 4 for the rows, 100
// and 101 for the extra keys).
inline constexpr int32_t kShopkeeperId = 6;
inline constexpr int32_t kShopkeeperX = 6;
inline constexpr int32_t kShopkeeperY = 5;
inline constexpr int32_t kCounterY = 6;
inline constexpr int32_t kShopAnswerVariable = 2000023;
// The elder's words mix formatting codes with references, and his second
// page holds every reference: the village's name and people from the user
// database, his talks so far (kElderTalksCell), his nine storehouses (entry
// 0 of each spare set, 10 x k sacks in set k), and a leading "@7" line that
// hands his number to system variable 0.
inline constexpr int32_t kElderId = 7;
inline constexpr int32_t kElderX = 13;
inline constexpr int32_t kElderY = 17;
inline constexpr int32_t kVillagePeople = 120;
inline constexpr int32_t kSignId = 8;
inline constexpr int32_t kSignX = 11;
inline constexpr int32_t kSignY = 17;
// The slime wanders at random in its pen of tall grass; the dog runs toward
// the hero inside its yard. Each is spoken to across the front of its pen,
// a fence the decide key talks across: the pen's top, the yard's bottom on
// the road. The pen is two rows deep and the slime steps often, so that it
// comes behind the front, in reach, every little while; it starts in the
// pen's far corner.
inline constexpr int32_t kSlimeId = 9;
inline constexpr int32_t kPenLeft = 4;
inline constexpr int32_t kPenRight = 8;
inline constexpr int32_t kPenTop = 20;
inline constexpr int32_t kPenBottom = 21;
inline constexpr int32_t kSlimeX = kPenLeft;
inline constexpr int32_t kSlimeY = kPenBottom;
inline constexpr int32_t kDogId = 10;
inline constexpr int32_t kDogX = 29;
inline constexpr int32_t kDogY = 12;
// The dog has no name until the hero gives it one: spoken to, it asks,
// and the first answer opens a text-entry field (at most kDogNameLength
// bytes) whose text goes into the string variable kDogNameText; once it is
// confirmed, kDogNamedVariable is 1 and the dog answers by that name.
inline constexpr int32_t kDogNameText = 3000002;
inline constexpr int32_t kDogNamedVariable = 2000028;
inline constexpr int32_t kDogNameLength = 16;
inline constexpr int32_t kYardLeft = 24;
inline constexpr int32_t kYardRight = 34;
inline constexpr int32_t kYardTop = 11;
inline constexpr int32_t kYardBottom = 13;
// The fountain runs its own commands all the time: it counts up
// kFountainVariable and turns its spray.
inline constexpr int32_t kFountainId = 11;
inline constexpr int32_t kFountainX = 23;
inline constexpr int32_t kFountainY = 24;
inline constexpr int32_t kFountainVariable = 2000022;
// The herb on the terrace: stepping on it takes it (kHerbsVariable counts
// up), makes the hero glow and erases it for good.
inline constexpr int32_t kHerbId = 12;
inline constexpr int32_t kHerbX = 27;
inline constexpr int32_t kHerbY = 17;
inline constexpr int32_t kHerbsVariable = 2000021;
// The ledge runs along this row below the terrace: no one walks down off it
// or up onto it. The jump stone on it throws the hero two tiles down.
inline constexpr int32_t kLedgeRow = 19;
inline constexpr int32_t kLedgeLeft = 24;
inline constexpr int32_t kLedgeRight = 35;
inline constexpr int32_t kJumpStoneId = 13;
inline constexpr int32_t kJumpStoneX = 31;
inline constexpr int32_t kJumpStoneY = kLedgeRow;
// The guard walks his round when spoken to, and comes back.
inline constexpr int32_t kGuardId = 14;
inline constexpr int32_t kGuardX = 17;
inline constexpr int32_t kGuardY = 18;
// Tree crowns in this row hide whoever walks behind them.
inline constexpr int32_t kOrchardCrownRow = 7;
// The pond, water that moves.
inline constexpr int32_t kPondLeft = 27;
inline constexpr int32_t kPondTop = 22;
inline constexpr int32_t kPondWidth = 9;
inline constexpr int32_t kPondHeight = 5;
// Tall grass the hero can walk through.
inline constexpr int32_t kGrassLeft = 12;
inline constexpr int32_t kGrassTop = 21;

// What they say (Shift-JIS).
std::string VillagerMessage();
std::string IntroMessage();
std::string ContinueQuestion();
std::string ShopkeeperMessage();
std::string ElderMessage();
std::string ElderLedgerMessage();
std::string SignMessage();
std::string HerbMessage();
std::string DogAskMessage();
std::string DogNamedMessage();
std::string DogMessage();

// The keys that take a new game from its start to the dog's naming field,
// read off the game as it stands on each frame: once the greeting is over,
// along the road to the tile below the dog's column (it runs about its
// yard), up to face the yard's front, and the decide key, pressed and let
// go in turn, until the dog asks and its first answer is taken. Nothing
// once the field is open (the system state's text-entry flag): text typed
// then, with Enter, names the dog. Used again once it has a name, they
// speak to it.
std::vector<int> DogNamingKeys(int64_t frame);

MapData TownMap();

// The town's map, tile set, sheets and music.
void AddTown(GameFolderContent& game);

}  // namespace demo
