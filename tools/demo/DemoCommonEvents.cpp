/*
 * Adds the demo's common events. Two numbered events go into game.commonEvents, and a third is
 * written out as its own ".common" file. Numbered takes each event's number from the list's
 * current size, so each event has to be pushed before the next one is numbered.
 */
#include "tools/demo/DemoCommonEvents.h"

#include "tests/support/CommandListBuilder.h"
#include "tests/support/CommonEventFileWriter.h"
#include "tools/demo/CommandCodes.h"

namespace demo {

namespace {

constexpr uint8_t kAutomatic = 1;
constexpr uint8_t kParallelAlways = 3;
// The condition kind sits above the low four bits and is ORed with the start kind. For example,
// kAutomatic | kEqual is 1 | 32, which is 33.
constexpr uint8_t kEqual = 2 << 4;
constexpr int32_t kAdd = 1;
constexpr int32_t kMapIdVariable = 9000023;

CommonEvent Numbered(const GameFolderContent& game, std::string name) {
  CommonEvent event;
  // The first event gets 0 and the second gets 1. Numbering both before pushing either would give
  // them the same number.
  event.number = static_cast<int32_t>(game.commonEvents.size());
  event.name = std::move(name);
  return event;
}

}  // namespace

void AddDemoCommonEvents(GameFolderContent& game) {
  CommonEvent room = Numbered(game, "いまの部屋");
  room.trigger = kParallelAlways;
  room.commands = CommandListBuilder().Variable(kCurrentRoomVariable, kMapIdVariable, 0, 0, 0).Build();
  game.commonEvents.push_back(std::move(room));

  CommonEvent greeting = Numbered(game, "野原のあいさつ");
  greeting.trigger = kAutomatic | kEqual;
  greeting.conditionVariable = kFieldGreetingRequest;
  greeting.conditionValue = 1;
  greeting.commands = CommandListBuilder()
                          .Add({kCallByName, 0, 0}, {kVisitCounterFile})
                          .Variable(kFieldGreetingRequest, 2, 0, 0, 0)
                          .Build();
  game.commonEvents.push_back(std::move(greeting));

  // Called only by the file's name: its start kind starts nothing.
  CommonEvent visits;
  // No number is set, since this event lives only in its own file and never enters
  // game.commonEvents.
  visits.name = "野原の来訪";
  visits.trigger = 0;
  visits.commands = CommandListBuilder().Variable(kFieldVisitsVariable, 1, 0, kAdd, 0).Build();
  game.files.emplace_back("Data/Event/visits.common", WriteCommonEventFile({visits}));
}

}  // namespace demo
