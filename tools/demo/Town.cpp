#include "tools/demo/Town.h"

#include <algorithm>

#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapEventState.h"
#include "engine/map/MapScene.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tools/demo/ChoiceSounds.h"
#include "tools/demo/CommandCodes.h"
#include "tools/demo/DemoAssets.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/DemoMaps.h"
#include "tools/demo/Field.h"
#include "tools/demo/Gallery.h"
#include "tools/demo/Readability.h"
#include "tools/demo/SmallRoom.h"

namespace demo {

namespace {

// The string operation's flag words: set the target to string argument 0;
// read the file it names (an integer target takes the leading number);
// write the target's text to the file it names.
constexpr int32_t kSetText = 0;
constexpr int32_t kReadFile = 5 << 8;
constexpr int32_t kWriteFile = 6 << 8;
// A text entry from the keyboard that the cancel key may cancel; system
// variable 39 is 0 once it was confirmed.
constexpr int32_t kTextEntry = 3;
constexpr int32_t kCancelAllowed = 0x1000;
constexpr int32_t kTextEntryResult = 9000039;
constexpr int32_t kLoad = 1;
// The number branch's "=".
constexpr int32_t kEqualTo = 2;
// The sound command's flags: play music given by file name; play a sound
// effect by its entry.
constexpr int32_t kPlayMusicFile = 2 << 24;
constexpr int32_t PlayEffect(int32_t entry) { return 2 << 4 | entry << 8; }
// Characters of the route and effect commands.
constexpr int32_t kThisEvent = -1;
constexpr int32_t kHero = -2;
// The variable operation's "=" and "+".
constexpr int32_t kAssign = 0;
constexpr int32_t kPlus = 0;
// Page condition: in use, with the comparison in the high bits.
constexpr uint8_t kEqual = 1 | 2 << 4;
constexpr uint8_t kAtLeast = 1 | 1 << 4;
// Route steps.
enum Step : uint8_t {
  kStepDown = 0,
  kStepLeft = 1,
  kStepRight = 2,
  kStepUp = 3,
  kFaceDown = 8,
  kJump = 21,
  kTurnRight = 22,
};
// Page option bits.
constexpr uint8_t kStepAnimation = 1;
constexpr uint8_t kWalkAnimation = 2;
constexpr uint8_t kPassThrough = 8;
// Move types.
constexpr uint8_t kRandom = 2;
constexpr uint8_t kTowardHero = 3;

// The autotile value of the pond's water: autotile 1, its first shape.
constexpr int32_t kWater = 2 * 100000;
constexpr int32_t kEmpty = MapData::kEmptyCell;

MoveRoute Route(std::initializer_list<MoveRouteStep> steps) {
  MoveRoute route;
  route.steps = steps;
  return route;
}

// A command list with a route command (and the wait for it) inserted at
// line `at`.
EventCommandList WithRoute(EventCommandList list, size_t at, int32_t who, MoveRoute route) {
  list.Insert(at, CommandRecord({kWaitForRoutes}));
  list.Insert(at, CommandRecord({kMoveRoute, who}, 0, {}, {std::move(route)}));
  return list;
}

MapEvent Person(int32_t id, const char* name, int32_t x, int32_t y, const char* sheet, uint8_t trigger,
                EventCommandList commands) {
  return OnePageEvent(id, name, x, y, trigger, std::move(commands), sheet);
}

MapEvent Villager() {
  // After speaking he strikes up his tune, over the village music.
  return Person(kVillagerId, "村人", kVillagerX, kVillagerY, "Chara\\villager.bmp", MapEventState::kDecideKey,
                CommandListBuilder()
                    .Add({kShowMessage}, {VillagerMessage()})
                    .Add({kSoundCommand, kPlayMusicFile, 30, 0, 0, 100, 100, 0}, {kTuneFile})
                    .Build());
}

MapEvent Intro() {
  MapEvent intro(kIntroId);
  intro.name = "はじまり";
  intro.x = 1;
  intro.y = kMapHeight - 2;
  EventPage& page = intro.pages[0];
  page.conditions.triggerKind = 1;  // runs by itself while its page shows
  page.conditions.flags[0] = kEqual;
  page.conditions.leftIds[0] = kIntroSeenVariable;
  page.conditions.rightOperands[0] = 0;
  constexpr int32_t kSavedGameValue = 9000024;
  CommandListBuilder b;
  b.Add({kReadSlotValue, kContinueVariable, kCrystalSlot, kSavedGameValue})
      .Add({kStringOperation, kReplayStartingVariable, kReadFile}, {kReplayWordFile})
      .Branch({{kReplayStartingVariable, 1, kEqualTo, true}})
      .Variable(kContinueVariable, 0, 0, kAssign, kPlus)
      .Add({kStringOperation, kReplayWordText, kSetText}, {"0"})
      .Add({kStringOperation, kReplayWordText, kWriteFile}, {kReplayWordFile})
      .EndBranch()
      .Branch({{kContinueVariable, 1, kEqualTo, true}})
      .Add({kShowMessage}, {ContinueQuestion()})
      // Two answers, the second also the cancel answer.
      .Add({kShowChoices, 2 | (1 + 2) << 4}, {"続きから", "はじめから"})
      .Indent()
      .Case(2)
      .Add({kSaveOrLoad, kLoad, kCrystalSlot})
      .EndBranch()
      .EndBranch();
  page.commands = b.Add({kSoundCommand, PlayEffect(kDecideSoundEntry), 0})
                      .Add({kShowMessage}, {IntroMessage()})
                      .Variable(kIntroSeenVariable, 1, 0, kAssign, kPlus)
                      .Build();
  page.commandCount = static_cast<int32_t>(page.commands.size());
  return intro;
}

MapEvent Shopkeeper() {
  // Three answers, the third also the cancel answer; the extra keys answer
  // too. Each case keeps its number.
  const int32_t word = 3 | (2 + 2) << 4 | 3 << 8;
  CommandListBuilder b;
  b.Add({kShowMessage}, {ShopkeeperMessage()})
      .Add({kShowChoices, word}, {"\\i[1]\\c[4]薬草\\c[0]をください", "村の話を聞く", "やめておく"})
      .Indent();
  for (const int32_t answer : {2, 3, 4, 100, 101}) {
    b.Case(answer).Variable(kShopAnswerVariable, answer, 0, kAssign, kPlus);
  }
  b.EndBranch().Add({kShowMessage}, {std::string("\\c[6]またどうぞ！\\c[0]") + kReadingPause + "\\^"});
  return Person(kShopkeeperId, "店主", kShopkeeperX, kShopkeeperY, "Chara\\shopkeeper.bmp", MapEventState::kDecideKey,
                b.Build());
}

MapEvent Elder() {
  CommandListBuilder b;
  b.Add({kShowMessage}, {ElderMessage()});
  // His storehouses are filled anew each time; his talks are counted.
  for (int32_t set = 1; set <= 9; ++set) b.Variable(2000000 + set * 100000, 10 * set, 0, kAssign, kPlus);
  b.Variable(kElderTalksCell, kElderTalksCell, 1, kAssign, kPlus).Add({kShowMessage}, {ElderLedgerMessage()});
  return Person(kElderId, "長老", kElderX, kElderY, "Chara\\elder.bmp", MapEventState::kDecideKey, b.Build());
}

MapEvent Sign() {
  return Person(kSignId, "立て札", kSignX, kSignY, "Chara\\sign$.png", MapEventState::kDecideKey,
                CommandListBuilder().Add({kShowMessage}, {SignMessage()}).Build());
}

// An animal that moves by itself, stepping in place as it goes.
void Moving(MapEvent& event, int32_t movementType, int32_t speed, int32_t frequency) {
  MoveRoute& route = event.pages[0].route;
  route.options[MoveRoute::kMovementType] = movementType;
  route.options[MoveRoute::kMovementSpeed] = speed;
  route.options[MoveRoute::kMovementFrequency] = frequency;
  route.options[MoveRoute::kOptionBits] = kStepAnimation | kWalkAnimation;
}

MapEvent Slime() {
  MapEvent slime = Person(kSlimeId, "スライム", kSlimeX, kSlimeY, "Chara\\slimeT.png", MapEventState::kDecideKey,
                          CommandListBuilder().Add({kShowMessage}, {"\\sp[4]ぷる……ぷる……"}).Build());
  // The shortest rest between steps: it keeps coming back behind the pen's
  // front.
  Moving(slime, kRandom, 2, 1);
  return slime;
}

MapEvent Dog() {
  // Unnamed, it asks for a name, typed into a text-entry field; named, it
  // answers by its name.
  CommandListBuilder b;
  b.Branch({{kDogNamedVariable, 0, kEqualTo, true}})
      .Add({kShowMessage}, {DogAskMessage()})
      .Add({kShowChoices, 2 | (1 + 2) << 4}, {"名前をつける", "やめておく"})
      .Indent()
      .Case(2)
      .Add({kStringOperation, kDogNameText, kTextEntry | kCancelAllowed, kDogNameLength})
      .Branch({{kTextEntryResult, 0, kEqualTo, true}})
      .Variable(kDogNamedVariable, 1, 0, kAssign, kPlus)
      .Add({kShowMessage}, {DogNamedMessage()})
      .EndBranch()
      .EndBranch()
      .ElseCase()
      .Add({kShowMessage}, {DogMessage()})
      .EndBranch();
  MapEvent dog = Person(kDogId, "犬", kDogX, kDogY, "Chara\\dogTX.png", MapEventState::kDecideKey, b.Build());
  Moving(dog, kTowardHero, 4, 1);
  return dog;
}

MapEvent Fountain() {
  // Its own commands, over and over while the game goes on: a count, and
  // a turn that changes the spray's row.
  EventCommandList commands = CommandListBuilder()
                                  .Add({kWait, 30})
                                  .Variable(kFountainVariable, kFountainVariable, 1, kAssign, kPlus)
                                  .Build();
  commands.Insert(1, CommandRecord({kMoveRoute, kThisEvent}, 0, {}, {Route({{kTurnRight, {}, ""}})}));
  MapEvent fountain = Person(kFountainId, "噴水", kFountainX, kFountainY, "Chara\\fountain.bmp", 2, std::move(commands));
  fountain.pages[0].route.options[MoveRoute::kOptionBits] = kStepAnimation | kWalkAnimation;
  return fountain;
}

MapEvent Herb() {
  // Taken on arrival: a sound, a green glow on the hero, the herb fades
  // away; the count goes up once the fade has ended, so that the page it
  // brings (nothing, for every later visit) does not cut the fade short.
  MapEvent herb = Person(kHerbId, "薬草", kHerbX, kHerbY, "Chara\\herb.bmp", MapEventState::kHeroTouch,
                         CommandListBuilder()
                             .Add({kSoundCommand, PlayEffect(kDecideSoundEntry), 0})
                             .Add({kEffectCommand, 1, 40, kHero, 0, -60, 80, -60})
                             .Add({kEraseEvent, kHerbId, 20})
                             .Add({kShowMessage}, {HerbMessage()})
                             .Add({kWait, 21})
                             .Variable(kHerbsVariable, kHerbsVariable, 1, kAssign, kPlus)
                             .Build());
  herb.pages[0].route.options[MoveRoute::kOptionBits] = kStepAnimation | kPassThrough;
  EventPage taken;
  taken.conditions.flags[0] = kAtLeast;
  taken.conditions.leftIds[0] = kHerbsVariable;
  taken.conditions.rightOperands[0] = 1;
  herb.pages.push_back(taken);
  herb.pageCount = 2;
  return herb;
}

MapEvent JumpStone() {
  // A tile of the tile sheet for a picture; stepping on it throws the hero
  // two tiles down, over the ledge.
  MapEvent stone(kJumpStoneId);
  stone.name = "跳び石";
  stone.x = kJumpStoneX;
  stone.y = kJumpStoneY;
  EventPage& page = stone.pages[0];
  page.graphic.graphicId = kStepStoneTile;
  page.conditions.triggerKind = MapEventState::kHeroTouch;
  page.route.options[MoveRoute::kOptionBits] = kPassThrough;
  page.commands = WithRoute(CommandListBuilder().Add({kSoundCommand, PlayEffect(kCursorSoundEntry), 0}).Build(), 1,
                            kHero, Route({{kJump, {0, 4}, ""}}));
  page.commandCount = static_cast<int32_t>(page.commands.size());
  return stone;
}

MapEvent Guard() {
  // His round: three tiles right (a step is half a tile) and back, then
  // he faces the road again.
  MoveRoute round;
  for (const uint8_t step : {kStepRight, kStepLeft}) {
    for (int k = 0; k < 6; ++k) round.steps.push_back({step, {}, ""});
  }
  round.steps.push_back({kFaceDown, {}, ""});
  round.options[MoveRoute::kRouteOptions] = 2;  // a step someone blocks is left out
  return Person(kGuardId, "見張り", kGuardX, kGuardY, "Chara\\guard.bmp", MapEventState::kDecideKey,
                WithRoute(CommandListBuilder().Add({kShowMessage}, {std::string("見回りの時間だ。") + kReadingPause + "\\^"}).Build(), 1, kThisEvent,
                          std::move(round)));
}

TileSet VillageTiles() {
  TileSet tiles;
  tiles.name = "村";
  tiles.imageNames[0] = "MapChip\\village.bmp";
  tiles.imageNames[1] = "MapChip\\water.bmp";
  tiles.tileFlags.assign(8 + 8 * 8, 0);
  tiles.terrainTags.assign(tiles.tileFlags.size(), 0);
  const auto flag = [&](int32_t index, int32_t flags) { tiles.tileFlags[static_cast<size_t>(index)] = flags; };
  flag(0, kBlocked);  // a hole in the ground: nothing but sky below
  flag(1, kBlocked);  // the pond
  for (const int32_t tile : {kTreeTile, kWaterTile, kStoneTile, kTrunkTile, kFenceTile}) flag(8 + tile, kBlocked);
  flag(8 + kTreeTopTile, kAboveCharacters);
  flag(8 + kLedgeTile, kBottomEdge);
  flag(8 + kCounterTile, kBlocked | kCounter);
  flag(8 + kPenFrontTile, kBlocked | kCounter);
  flag(8 + kTallGrassTile, kBush);
  return tiles;
}

void Frame(MapData& map, int32_t layer, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t tile) {
  FillTiles(map, layer, left, top, right - left + 1, 1, tile);
  FillTiles(map, layer, left, bottom, right - left + 1, 1, tile);
  FillTiles(map, layer, left, top, 1, bottom - top + 1, tile);
  FillTiles(map, layer, right, top, 1, bottom - top + 1, tile);
}

}  // namespace

std::string VillagerMessage() {
  return "こんにちは、旅の人。\nここはＭｏｖａｎの村です。\n矢印キーで歩いて、Ｅｎｔｅｒで話しかけてね。";
}

std::string IntroMessage() {
  return std::string("<C>\\f[24]\\c[4]Ｍｏｖａｎの村\\c[0]\\f[18]\n\\>ようこそ、旅の人。\\<") + kReadingPause + "\\^";
}

std::string ContinueQuestion() { return "クリスタルに記録した冒険があります。"; }

std::string ShopkeeperMessage() {
  // Every formatting code, the question following; the auto close at the
  // end is left to the question, which closes both windows.
  return "<C>\\E\\c[9]店主\\c[0]\\N：いらっしゃい！\\!\n"
         "<L>\\font[1]\\r[薬草,やくそう]\\font[0]は今\\v[21]個お持ちですね。\\.\\m[26]\\space[4]\n"
         "<R>\\f[18]\\-[1]\\>一つ\\\\50\\i[1]\\<\\-[0]、\\sp[20]お安く\\sp[0]しますよ。"
         "\\img[Picture\\herb.bmp]\\mx[2]\\my[2]\\^";
}

std::string ElderMessage() {
  return "\\font[1]\\f[20]\\r[長老,ちょうろう]\\f[18]\\font[0]じゃ。\\m[28]\\space[4]\n"
         "\\-[2]むかしむかし\\-[0]、\\sp[2]この村には\\sp[0]\\!\n"
         "<R>\\img[Picture\\herb.bmp]\\mx[4]\\my[2]薬草が\\self[0]本\\s[0]、\\sdb[7:0:1]番の道（\\\\）の話じゃ。";
}

std::string ElderLedgerMessage() {
  // Built in steps: GCC 12 warns falsely (-Wrestrict) on "@" + to_string(...) + "...".
  std::string text = "@";
  text += std::to_string(kElderId);
  return text +
         "\n"
         "\\c[4]\\udb[0:0:0]\\c[0]の村には\\udb[0:0:1]人が住んでおる。\n"
         "そなたと話すのは\\cdb[0:0:0]度目じゃな。蔵の米俵は\n"
         "\\v1[0]、\\v2[0]、\\v3[0]、\\v4[0]、\\v5[0]、\\v6[0]、\\v7[0]、\\v8[0]、\\v9[0]俵じゃ。";
}

std::string SignMessage() {
  return "<C>\\c[3]北\\c[0]：小部屋　\\c[3]南\\c[0]：ギャラリー\n<L>\\c[3]東\\c[0]：野原へ\\>（道なり）\\<";
}

std::string DogAskMessage() { return "ワン！\\.ワンワン！\n名前をつけてあげますか？"; }
std::string DogNamedMessage() { return "この犬は\\s[" + std::to_string(kDogNameText - 3000000) + "]になった！"; }
std::string DogMessage() { return "\\s[" + std::to_string(kDogNameText - 3000000) + "]：ワン！\\.ワンワン！"; }

std::string HerbMessage() { return std::string("\\c[2]薬草\\c[0]を手に入れた！") + kReadingPause + "\\^"; }

std::vector<int> DogNamingKeys(int64_t frame) {
  const bool press = frame % 4 < 2;
  const std::vector<int> decide = press ? std::vector<int>{kKeyEnter} : std::vector<int>{};
  if (SystemStateHub.textEntryActive) return {};
  // The dog's question and its first answer.
  if (SystemStateHub.windowOpen) return decide;
  if (CurrentMap.mapId != kTownMap || Variables.GetVariable(kIntroSeenVariable) != 1 || RootInterpreter.IsRunning()) {
    return {};
  }
  const MapEventState* dog = CurrentMap.FindEvent(kDogId);
  if (dog == nullptr) return {};
  // Below the dog on the road; facing up, the hero stands half a tile
  // into the fence's row.
  const int32_t column = std::clamp(dog->preciseX / 2, kYardLeft, kYardRight);
  const bool below =
      PlayerHero.preciseX == 2 * column && (PlayerHero.preciseY == 2 * kRoadRow || PlayerHero.preciseY == 2 * kRoadRow - 1);
  if (!below) return ArrowTowardTile(column, kRoadRow);
  if (PlayerHero.IsMoving()) return {};
  if (PlayerHero.direction != 8) return {kKeyUp};
  return decide;
}

MapData TownMap() {
  MapData map = PlainMapData(kMapWidth, kMapHeight);
  map.header.name = "村";
  // The wall round the town, broken in the north-east where the ground
  // ends and the sky shows through.
  Frame(map, 0, 0, 0, kMapWidth - 1, kMapHeight - 1, kStoneTile);
  FillTiles(map, 0, 30, 0, kMapWidth - 30, 5, kEmpty);
  FillTiles(map, 0, 29, 2, 1, 2, kEmpty);
  FillTiles(map, 0, 1, kRoadRow, kMapWidth - 2, 1, kPathTile);
  FillTiles(map, 0, kRoadColumn, 1, 1, kMapHeight - 2, kPathTile);

  // The shop: stone walls, a wooden floor, the counter across it and a
  // door in the south wall.
  Frame(map, 0, 2, 3, 11, 9, kStoneTile);
  FillTiles(map, 0, 3, 4, 8, 5, kFloorTile);
  FillTiles(map, 1, 3, kCounterY, 8, 1, kCounterTile);
  SetTile(map, 0, 7, 9, kFloorTile);
  FillTiles(map, 0, 7, 10, 1, kRoadRow - 10, kPathTile);

  // The orchard: trunks in one row, their crowns in the row above.
  for (const int32_t x : {22, 25, 28, 31, 34, 37}) {
    SetTile(map, 1, x, kOrchardCrownRow + 1, kTrunkTile);
    SetTile(map, 2, x, kOrchardCrownRow, kTreeTopTile);
  }
  // The dog's yard, its front on the road.
  Frame(map, 1, kYardLeft - 1, kYardTop - 1, kYardRight + 1, kYardBottom + 1, kFenceTile);
  FillTiles(map, 1, kYardLeft - 1, kYardBottom + 1, kYardRight - kYardLeft + 3, 1, kPenFrontTile);
  // The terrace and its ledge: no step down off it, none up onto it.
  FillTiles(map, 0, kLedgeLeft, kLedgeRow, kLedgeRight - kLedgeLeft + 1, 1, kLedgeTile);
  // The slime's pen of tall grass, and more tall grass to walk in.
  Frame(map, 1, kPenLeft - 1, kPenTop - 1, kPenRight + 1, kPenBottom + 1, kFenceTile);
  FillTiles(map, 1, kPenLeft - 1, kPenTop - 1, kPenRight - kPenLeft + 3, 1, kPenFrontTile);
  FillTiles(map, 1, kPenLeft, kPenTop, kPenRight - kPenLeft + 1, kPenBottom - kPenTop + 1, kTallGrassTile);
  FillTiles(map, 1, kGrassLeft, kGrassTop, 5, 4, kTallGrassTile);
  // The pond.
  FillTiles(map, 0, kPondLeft, kPondTop, kPondWidth, kPondHeight, kWater);
  // Trees and flowers.
  for (const auto& [x, y] : {std::pair{14, 4}, {15, 5}, {14, 6}, {25, 4}, {26, 3}, {3, 12}, {4, 13}, {37, 19},
                             {37, 22}, {37, 26}, {8, 28}, {15, 28}, {25, 28}, {29, 28}, {33, 27}}) {
    SetTile(map, 1, x, y, kTreeTile);
  }
  for (const auto& [x, y] : {std::pair{9, 12}, {17, 10}, {23, 20}, {26, 21}, {32, 21}, {33, 28}, {5, 17}, {18, 26},
                             {22, 3}, {16, 2}, {26, 23}, {25, 25}, {36, 24}, {33, 17}, {29, 16}, {24, 12}}) {
    SetTile(map, 1, x, y, kFlowerTile);
  }

  map.events = {Villager(),
                Door(kFieldDoorId, kFieldDoorX, kFieldDoorY, kFieldMap, kFieldEntranceX, kFieldEntranceY,
                     DoorWall::kEastOrWest),
                Door(kSmallRoomDoorId, kSmallRoomDoorX, kSmallRoomDoorY, kSmallRoomMap, kSmallRoomEntranceX,
                     kSmallRoomEntranceY),
                Door(kGalleryDoorId, kGalleryDoorX, kGalleryDoorY, kGalleryMap, kGalleryEntranceX, kGalleryEntranceY),
                Intro(),
                Shopkeeper(),
                Elder(),
                Sign(),
                Slime(),
                Dog(),
                Fountain(),
                Herb(),
                JumpStone(),
                Guard()};
  map.header.eventCount = static_cast<int32_t>(map.events.size());
  return map;
}

void AddTown(GameFolderContent& game) {
  game.tileSets = {VillageTiles()};
  SetDatabaseType(game.userDatabase, 0, "村", {2000, 1000}, {"名前", "人口"}, 1);
  game.userDatabase.SetString(0, 0, 0, "Ｍｏｖａｎ");
  game.userDatabase.SetInt(0, 0, 1, kVillagePeople);
  game.files.emplace_back("Data/MapChip/village.bmp", DemoTileSheet());
  game.files.emplace_back("Data/MapChip/water.bmp", DemoWaterAutotile());
  game.files.emplace_back("Data/Picture/sky.bmp", DemoSkyPanorama());
  game.files.emplace_back("Data/Picture/herb.bmp", DemoHerbPicture());
  game.files.emplace_back("Data/BasicData/icon001.png", DemoCoinIcon());
  game.files.emplace_back("Data/Chara/villager.bmp", DemoCharacterSheet(0x50A040, 0xC8C8C8, 0x604020));
  game.files.emplace_back("Data/Chara/shopkeeper.bmp", DemoCharacterSheet(0xE0E0E0, 0x302010, 0x404060));
  game.files.emplace_back("Data/Chara/elder.bmp", DemoCharacterSheet(0x7040A0, 0xF0F0F0, 0x503070));
  game.files.emplace_back("Data/Chara/guard.bmp", DemoCharacterSheet(0xA03030, 0x202020, 0x505050));
  game.files.emplace_back("Data/Chara/fountain.bmp", DemoFountainSheet());
  game.files.emplace_back("Data/Chara/herb.bmp", DemoHerbSheet());
  game.files.emplace_back("Data/Chara/sign$.png", DemoSignPicture());
  game.files.emplace_back("Data/Chara/slimeT.png", DemoSlimeSheetT());
  game.files.emplace_back("Data/Chara/dogTX.png", DemoDogSheetTX());
  // The village music and the brook, entries 0 of their sound types; the
  // sky behind the broken edge, by its file name.
  AddRoom(game, kTownMap, TownMap(), 0, 0);
  SetRoomPanorama(game, kTownMap, "Picture\\sky.bmp");
}

}  // namespace demo
