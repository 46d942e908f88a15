#include "tools/demo/Readability.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/support/CommandListBuilder.h"
#include "tools/demo/DemoCommonEvents.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/DemoMaps.h"
#include "tools/demo/Field.h"
#include "tools/demo/PictureCommand.h"
#include "tools/demo/SmallRoom.h"
#include "tools/demo/Town.h"

namespace demo {

namespace {

constexpr uint8_t kParallelAlways = 3;
constexpr int32_t kMessageShown = 9000012;
constexpr int32_t kMapIdVariable = 9000023;
// The common event's own variable 0: whether the band is up.
constexpr int32_t kBandShown = 1600000;
constexpr int32_t kEqual = 2;
constexpr int32_t kNotEqual = 5;
// The band: from half a tile above the text's first line to the screen's
// bottom, a little inside its sides.
constexpr int32_t kBandX = 8;
constexpr int32_t kBandY = 296;
constexpr int32_t kBandWidth = 624;
constexpr int32_t kBandHeight = 176;
constexpr const char* kBandFile = "Picture\\message_band.png";

std::string Band() {
  Canvas c(kBandWidth, kBandHeight);
  c.FillRect(0, 0, kBandWidth, kBandHeight, 0x8090C0);
  c.FillRect(2, 2, kBandWidth - 4, kBandHeight - 4, kMessageBandColour);
  return c.Png();
}

}  // namespace

void AddMessageBackdrop(GameFolderContent& game) {
  game.files.emplace_back("Data/Picture/message_band.png", Band());
  CommonEvent band;
  band.number = static_cast<int32_t>(game.commonEvents.size());
  band.name = "メッセージの下地";
  band.trigger = kParallelAlways;
  // Up when a message opens (not in the gallery), down once it has closed.
  CommandListBuilder b;
  b.Branch({{kMessageShown, 1, kEqual, true}});
  b.Branch({{kBandShown, 0, kEqual, true}});
  b.Branch({{kMapIdVariable, kGalleryMap, kNotEqual, true}});
  b.Add({kPictureCommand, 0, kMessageBackdropPicture, 0, 1, 1, 1, kMessageBandOpacity, kBandX, kBandY, 100, 0, 0,
         kNeutralColour, 0},
        {kBandFile});
  b.Variable(kBandShown, 1, 0, 0, 0);
  b.EndBranch().EndBranch().EndBranch();
  b.Branch({{kMessageShown, 0, kEqual, true}});
  b.Branch({{kBandShown, 1, kEqual, true}});
  b.Add({kPictureCommand, 2 | kRange, kMessageBackdropPicture, 0, 0, kNeutralColour, kMessageBackdropPicture});
  b.Variable(kBandShown, 0, 0, 0, 0);
  b.EndBranch().EndBranch();
  band.commands = b.Build();
  game.commonEvents.push_back(std::move(band));
}

void NameDemoVariables(GameFolderContent& game) {
  // The dump names normal variable n of the first set after record n of the
  // system database's type 14.
  constexpr int32_t kFirstSetNamesType = 14;
  const std::vector<std::pair<int32_t, const char*>> names = {
      {kGuestCountInSlot, "来客帳の人数（記録用）"},
      {kGuestCountVariable, "来客帳の人数"},
      {kIntroSeenVariable, "はじまりを見た"},
      {kHerbsVariable, "薬草の数"},
      {kFountainVariable, "噴水の回数"},
      {kShopAnswerVariable, "店主への答え"},
      {kContinueVariable, "続きの記録がある"},
      {kReplayStartingVariable, "リプレイの始まり"},
      {kSaveCountVariable, "クリスタルの記録回数"},
      {kReadBackVariable, "記録の読み返し"},
      {kDogNamedVariable, "犬の名前がある"},
      {kFieldGreetingRequest, "野原のあいさつ"},
      {kFieldVisitsVariable, "野原に来た回数"},
      {kCurrentRoomVariable, "いまの部屋"},
      {kTerrainTagVariable, "足元の地形タグ"},
  };
  int32_t records = 0;
  for (const auto& [id, name] : names) records = std::max(records, id - 2000000 + 1);
  SetDatabaseType(game.systemDatabase, kFirstSetNamesType, "通常変数", {}, {}, records);
  std::vector<std::string>& dataNames = game.systemDatabase.typeDefinitions[kFirstSetNamesType].dataNames;
  for (std::string& name : dataNames) name.clear();
  for (const auto& [id, name] : names) dataNames[static_cast<size_t>(id - 2000000)] = name;
}

}  // namespace demo
