// Events that run other events: call at once as a child, reserve for the
// root runner, call a common event by its name (or from a ".common" file).

#include <algorithm>
#include <cstdio>

#include "engine/data/CommonEventList.h"
#include "engine/events/variables/EscapeExpander.h"
#include "engine/events/EventInterpreter.h"
#include "engine/events/commands/CommandArguments.h"
#include "engine/events/MapHooks.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/services/ErrorScreen.h"
#include "engine/services/StartupSettings.h"

namespace {

// Argument values from 500000 name common events by number. From 600000 they name them relative to
// the caller, with 600100 being the caller itself. Values below 500000 are map event ids.
constexpr int64_t kCommonEventBase = 500000;
constexpr int64_t kRelativeBase = 600000;
constexpr int64_t kRelativeSelf = 600100;
// The self variables of common event n start at these bases plus n times kCommonSelfIntegers. The
// strings start five above the integers.
constexpr int64_t kCommonSelfBase = 15000000;
constexpr int64_t kCommonSelfStringBase = 15000005;

struct EventReference {
  bool common = false;
  int64_t number = 0;  // common event number or map event id
};

// Examples: 500003 gives common event 3, and 600099 called from common event 7 gives 7 + 600099 -
// 600100 = 6. A relative result below 0 or past the list is clamped to 0 or to the last event, and
// a map id of -1 passes through unchanged.
EventReference Decode(int64_t value, int32_t callerCommonEvent) {
  if (value >= kRelativeBase) {
    const int64_t last = std::max<int64_t>(CommonEvents.Count() - 1, 0);
    return {true, std::clamp<int64_t>(int64_t{callerCommonEvent} + value - kRelativeSelf, 0, last)};
  }
  if (value >= kCommonEventBase) return {true, value - kCommonEventBase};
  return {false, value};
}

// Shown only in test play. Both numbers are cast to long long so that they match the %lld
// patterns.
void TestPlayError(const char* pattern, int64_t a, int64_t b) {
  if (!TestPlayFlag) return;
  char text[160];
  std::snprintf(text, sizeof text, pattern, static_cast<long long>(a), static_cast<long long>(b));
  ShowErrorScreen("【テストプレイ専用エラー】", text, "");
}

}  // namespace

void EventInterpreter::CallCommonEvent(const EventCommand& command, int32_t n) {
  // An out-of-range number is reported, reduced modulo 500000, and nothing is read, stored or
  // started.
  if (n < 0 || n >= CommonEvents.Count()) {
    TestPlayError("存在しないコモンEv%lldを呼び出そうとしました", n % kCommonEventBase, 0);
    return;
  }
  // Argument 2 packs the integer count in its low four bits and the string count in the next four,
  // so each count is 0 to 15. The integers are read from argument 3 on, and the strings follow
  // them.
  const int32_t word = ArgumentOf(command, 2);
  const int32_t integers = word & 15;
  const int32_t strings = (word >> 4) & 15;
  // Every value is read before the first is stored: an argument may name a
  // self variable that the call overwrites.
  std::vector<int32_t> values;
  std::vector<std::string> texts;
  size_t at = 3;
  for (int32_t i = 0; i < integers; ++i) values.push_back(GetArgValue(ArgumentOf(command, at++)));
  for (int32_t j = 0; j < strings; ++j) {
    texts.push_back(at < command.arguments.size() ? GetArgString(command.arguments[at]) : std::string());
    ++at;
  }
  // Example: with two integers for event 4, the values go to kCommonSelfBase + 4 *
  // kCommonSelfIntegers + 0 and + 1.
  const int64_t base = int64_t{n} * VariableStore::kCommonSelfIntegers;
  for (int32_t i = 0; i < integers; ++i) Variables.SetVariable(kCommonSelfBase + base + i, values[static_cast<size_t>(i)]);
  for (int32_t j = 0; j < strings; ++j) {
    Variables.SetStringVariable(kCommonSelfStringBase + base + j, texts[static_cast<size_t>(j)]);
  }
  // Past the nesting bound the child is refused, after the arguments were
  // read and stored like any call's.
  StartChild(n);
}

bool EventInterpreter::CallEvent() {
  const EventCommand command = Current();
  const EventReference target = Decode(GetArgValue(ArgumentOf(command, 1)), commonEventNumber);
  if (target.common) {
    // Capped at INT32_MAX so the cast cannot wrap a huge number into a valid index;
    // CallCommonEvent then rejects it.
    CallCommonEvent(command, static_cast<int32_t>(std::min<int64_t>(target.number, INT32_MAX)));
    return true;
  }
  // -1 stands for the calling map event.
  const int64_t e = target.number == -1 ? mapEventId : target.number;
  const int32_t page = ArgumentOf(command, 2);
  const MapHooks& map = CurrentMapHooks();
  // A negative id gets a page count of -1 and takes the error path. The page is zero-based and is
  // shown one higher in the error.
  const int32_t pages = e >= 0 ? map.mapEventPageCount(static_cast<int32_t>(e)) : -1;
  EventCommandList list;
  if (pages < 0 || page >= pages || !map.mapEventCommands(static_cast<int32_t>(e), page, list)) {
    TestPlayError("存在しないマップEv%lld,ページ%lldを呼び出そうとしました", e, int64_t{page} + 1);
    return true;
  }
  StartChildOnList(std::move(list), static_cast<int32_t>(e));
  return true;
}

// Unlike CallEvent, nothing runs here. A common event is stored for the root runner, and a map
// event is asked to start through the map hooks, but only when the page index is below its page
// count.
bool EventInterpreter::ReserveEvent() {
  const EventCommand& command = Current();
  const EventReference target = Decode(GetArgValue(ArgumentOf(command, 1)), commonEventNumber);
  if (target.common) {
    // A number past the list is dropped when the root runner picks.
    SystemStateHub.reservedCommonEvent = static_cast<int32_t>(target.number % kCommonEventBase);
    return true;
  }
  // -1 names no event here: the root runner would start this very event
  // again, which the call already does at once.
  if (target.number < 0) return true;
  const int32_t e = static_cast<int32_t>(target.number);
  const int32_t pages = CurrentMapHooks().mapEventPageCount(e);
  if (pages >= 0 && ArgumentOf(command, 2) < pages) CurrentMapHooks().requestStart(e);
  return true;
}

// The name comes from string 0 and is expanded only when bit 0x100 of argument 2 is set. A name
// holding ".common" anywhere is read as a file of common events; any other name is looked up among
// the event names.
bool EventInterpreter::CallEventByName() {
  const EventCommand command = Current();
  std::string name = command.strings.empty() ? std::string() : std::string(command.strings[0]);
  if (ArgumentOf(command, 2) & 0x100) {
    name = ExpandMessageText(name, mapEventId, commonEventNumber, CurrentMapHooks().currentMapId(), true, false, "", "",
                             true);
  }
  int32_t n = 0;
  if (name.find(".common") != std::string::npos) {
    // A file already read maps to the index of its first event, so each file is loaded once.
    auto known = CommonEvents.commonFileRegistry.find(name);
    if (known != CommonEvents.commonFileRegistry.end()) {
      n = known->second;
    } else {
      const int32_t first = CommonEvents.Count();
      // The file's events are appended from index first. A negative result drops the call without
      // a message.
      if (CommonEvents.ReadCommonEventFile(name, first, true) < 0) return true;
      const size_t count = static_cast<size_t>(CommonEvents.Count());
      // The self variable tables grow to the new event count, and InvalidateVariableCells follows
      // so that nothing keeps using cells taken before they grew.
      if (Variables.commonSelfIntegers.size() < count) {
        Variables.commonSelfIntegers.resize(count, std::vector<int32_t>(VariableStore::kCommonSelfIntegers, 0));
        Variables.commonSelfStrings.resize(count, std::vector<std::string>(VariableStore::kCommonSelfStrings));
        InvalidateVariableCells();
      }
      CommonEvents.commonFileRegistry[name] = first;
      for (size_t i = static_cast<size_t>(first); i < count; ++i) {
        const CommonEvent& added = CommonEvents.events[i];
        // Unnamed events are skipped, and a name already known is remapped to the new event.
        if (!added.name.empty()) CommonEvents.nameMap[added.name] = added.number;
      }
      // Calling by file runs the file's first event.
      n = first;
    }
  } else {
    auto found = CommonEvents.nameMap.find(name);
    // An unknown name does nothing.
    if (found == CommonEvents.nameMap.end()) return true;
    n = found->second;
  }
  CallCommonEvent(command, n);
  return true;
}
