/*
 * Reads and writes the game's variables by numeric ID. The four plain accesses pass through the
 * `*OnMap` variants, which consume the one-shot map override in `TakeMap`. Numbered-set IDs are
 * served directly. Other IDs are range-checked, decoded by `DecodeVariableId` and dispatched to
 * `ReadInteger`, `WriteInteger`, `ReadString` or `WriteString`. Any growth or replacement of a
 * list calls `InvalidateVariableCells`, because vector storage may move. Handles from
 * `GetIntegerVariablePointer` are then re-resolved against the global store by
 * `ResolveIntegerVariableCell`. `EventSelfVariables` packs every event's slots into one vector,
 * with per-event end offsets.
 */
#include "engine/events/variables/VariableStore.h"

#include <algorithm>

#include "engine/data/CommonEventList.h"
#include "engine/data/database/Databases.h"
#include "engine/events/MapHooks.h"
#include "engine/events/variables/VariableId.h"
#include "engine/services/EngineRandom.h"
#include "engine/services/ErrorLocation.h"
#include "engine/services/ErrorScreen.h"
#include "engine/services/VariableRead.h"
#include "runtime/ShiftJis.h"

// Built empty: the game's data is not loaded yet, and the title
// re-initialisation replaces it with a sized store.
VariableStore Variables(&RootRunner);

namespace {

// Returned by string reads of refused IDs and of ranges that hold no strings.
const std::string kErrorText = "<<ERROR>>";
// Set k is sized from system-database type kFirstSetType + k, so the ten sets use types 14 to 23.
constexpr int32_t kNumberedSetCount = 10;
constexpr int32_t kFirstSetType = 14;

// Page conditions and other code below the interpreter read the global store.
int32_t ReadGlobalVariable(int32_t id) { return Variables.GetVariable(id); }
// The comma expression makes the registration a side effect of initialising this constant, so it
// happens during this file's static initialisation without any caller installing it.
const bool kReaderInstalled = (SetVariableReadHandler(ReadGlobalVariable), true);

// A bounds-checked pointer into the list that never grows it: a negative or past-the-end index
// gives null, so reads of absent entries fall back to a default.
template <typename T>
T* Entry(std::vector<T>& list, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// Grows the list so that index fits, with new elements value-initialised (0 or empty string), and
// returns the element. It expects index 0 or more.
template <typename T>
T& GrowTo(std::vector<T>& list, int32_t index) {
  if (list.size() <= static_cast<size_t>(index)) {
    list.resize(static_cast<size_t>(index) + 1);
    // Growth may move the vector's storage, so every prepared cell handle must be re-resolved.
    InvalidateVariableCells();
  }
  return list[static_cast<size_t>(index)];
}

// Keeps the low 32 bits as a two's-complement value, so doubling a large tile value wraps instead
// of overflowing; 1500000000 × 2 = 3000000000 becomes -1294967296.
int32_t Wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// Field 0/1 in tiles, 2/3 precise, 4 height; 5-9 nothing.
int32_t PositionField(const CharacterPosition& at, int32_t field) {
  // Tile fields divide the precise value by 2 with truncation toward zero: precise 7 gives tile 3,
  // precise -1 gives tile 0.
  switch (field) {
    case 0: return at.preciseX / 2;
    case 1: return at.preciseY / 2;
    case 2: return at.preciseX;
    case 3: return at.preciseY;
    case 4: return at.height;
    default: return 0;
  }
}

// False for fields other than 0-4 tells the caller not to write the position back; tile 5 stored
// through field 0 becomes precise 10.
bool SetPositionField(CharacterPosition& at, int32_t field, int32_t value) {
  switch (field) {
    case 0: at.preciseX = Wrapped(int64_t{value} * 2); return true;
    case 1: at.preciseY = Wrapped(int64_t{value} * 2); return true;
    case 2: at.preciseX = value; return true;
    case 3: at.preciseY = value; return true;
    case 4: at.height = value; return true;
    default: return false;
  }
}

// Any range other than the user and system databases maps to the variable database, which
// `GetIntegerVariablePointer` relies on for that range.
Database& DatabaseOf(VariableRange range) {
  if (range == VariableRange::kUserDatabase) return UserDatabase;
  if (range == VariableRange::kSystemDatabase) return SystemDatabase;
  return VariableDatabase;
}

// The variable database grows to hold a record that is asked for.
void GrowForAccess(Database& db, int32_t type, int32_t data) {
  // Only the record count of that type grows: data 7 in a type with 5 records raises its count to
  // 8. The type count is left as it is.
  if (data >= db.GetDataCount(type)) db.SetDataCount(type, data + 1);
}

// The error line quotes the assigned string in at most 255 bytes: the string
// is cut at a character boundary so that the whole line fits.
std::string StringWriteErrorLine(int32_t id, const std::string& value) {
  const std::string head = "格納先 " + std::to_string(id) + " 代入値「";
  const std::string tail = "」  文字列操作：「文字列」を格納すべき場所に「変数」を代入しようとしました";
  constexpr size_t kRoom = 255;
  // Room left for the quoted value after the fixed text, or 0 when head and tail alone already
  // reach 255 bytes.
  const size_t room = kRoom > head.size() + tail.size() ? kRoom - head.size() - tail.size() : 0;
  // A value that fits is kept whole; a longer one is cut to the length `ShiftJisCutLength` gives
  // for that room.
  const size_t keep = value.size() <= room ? value.size() : ShiftJisCutLength(value.data(), room);
  return head + value.substr(0, keep) + tail;
}

}  // namespace

// Reset reads `CommonEvents` and `SystemDatabase`, which is why the global store uses the runner
// constructor instead.
VariableStore::VariableStore() { Reset(); }

const int32_t* EventSelfVariables::Find(int32_t event, int32_t slot) const {
  // Negative IDs and events past the list give null rather than indexing out of range.
  if (event < 0 || slot < 0 || static_cast<size_t>(event) >= ends_.size()) return nullptr;
  const uint32_t start = Start(static_cast<size_t>(event));
  // With ends_ {3,3,5}, event 0 owns values 0-2, event 1 owns none and event 2 owns values 3-4;
  // slot 2 of event 2 is past its count of 2, so it gives null.
  return static_cast<uint32_t>(slot) < ends_[static_cast<size_t>(event)] - start ? &values_[start + static_cast<uint32_t>(slot)]
                                                                                 : nullptr;
}

bool EventSelfVariables::Set(int32_t event, int32_t slot, int32_t value) {
  if (event < 0 || slot < 0) return false;
  const auto e = static_cast<size_t>(event);
  bool grew = false;
  if (e >= ends_.size()) {
    // Events added before e get an end equal to the current total, so they hold zero slots.
    ends_.resize(e + 1, static_cast<uint32_t>(values_.size()));
    grew = true;
  }
  const uint32_t start = Start(e);
  const uint32_t count = ends_[e] - start;
  if (static_cast<uint32_t>(slot) >= count) {
    // The event's new slots go at the end of its own: the events after it
    // move up.
    const uint32_t more = static_cast<uint32_t>(slot) + 1 - count;
    // With ends_ {2,4}, Set(0, 3, v) has count 2 and needs 2 more: zeros are inserted at index 2,
    // ends_ becomes {4,6}, and v lands at index 3.
    values_.insert(values_.begin() + ends_[e], more, 0);
    // Every end from e onward moves by the inserted count, keeping later events' slots aligned.
    for (size_t k = e; k < ends_.size(); ++k) ends_[k] += more;
    grew = true;
  }
  values_[start + static_cast<uint32_t>(slot)] = value;
  // True tells the caller that values_ may have moved, so cell handles must be invalidated.
  return grew;
}

// Events are appended in order; the new event's end is the new total length.
void EventSelfVariables::Append(std::span<const int32_t> slots) {
  values_.insert(values_.end(), slots.begin(), slots.end());
  ends_.push_back(static_cast<uint32_t>(values_.size()));
}

void EventSelfVariables::Reserve(size_t events, size_t values) {
  // Reserves beyond the current size, so repeated calls accumulate.
  ends_.reserve(ends_.size() + events);
  values_.reserve(values_.size() + values);
}

VariableStore& VariableStore::operator=(const VariableStore& other) {
  // Copies into a temporary and move-assigns it, so the target keeps its own `rootRunner` and
  // epochMark, and its cells are invalidated.
  if (this != &other) *this = VariableStore(other);
  return *this;
}

VariableStore& VariableStore::operator=(VariableStore&& other) {
  if (this == &other) return *this;
  // Handles point into the lists about to be replaced.
  InvalidateVariableCells();
  mapOverride = other.mapOverride;
  mapSelfVariables = std::move(other.mapSelfVariables);
  numberedSets = std::move(other.numberedSets);
  stringVariables = std::move(other.stringVariables);
  commonSelfIntegers = std::move(other.commonSelfIntegers);
  commonSelfStrings = std::move(other.commonSelfStrings);
  return *this;
}

void VariableStore::Reset() {
  InvalidateVariableCells();
  mapOverride = -1;
  mapSelfVariables.clear();
  stringVariables.clear();
  // One integer list and one string list per common event in the global list.
  const size_t commons = static_cast<size_t>(CommonEvents.Count());
  commonSelfIntegers.assign(commons, std::vector<int32_t>(kCommonSelfIntegers, 0));
  commonSelfStrings.assign(commons, std::vector<std::string>(kCommonSelfStrings));
  numberedSets.assign(kNumberedSetCount, {});
  if (SystemDatabase.GetTypeCount() >= 20) {
    for (int32_t set = 0; set < kNumberedSetCount; ++set) {
      const int32_t count = SystemDatabase.GetDataCount(kFirstSetType + set);
      // A negative count from `GetDataCount` is clamped to an empty set.
      numberedSets[static_cast<size_t>(set)].assign(static_cast<size_t>(std::max(count, 0)), 0);
    }
  }
}

// With mapOverride 12, the plain accesses get 12; mapId 3 gives 3; mapId -1 gives the current map.
// In every case the override is cleared.
int32_t VariableStore::TakeMap(int32_t mapId) {
  const int32_t taken = mapOverride;
  mapOverride = -1;
  if (mapId >= 0) return mapId;
  if (mapId == kOverrideOrCurrentMap && taken >= 0) return taken;
  return CurrentMapHooks().currentMapId();
}

int32_t VariableStore::GetVariable(int64_t id, Database* other) { return GetVariableOnMap(id, kOverrideOrCurrentMap, other); }

void VariableStore::SetVariable(int64_t id, int32_t value, Database* other) { SetVariableOnMap(id, value, kOverrideOrCurrentMap, other); }

std::string VariableStore::GetStringVariable(int64_t id, Database* other) {
  return GetStringVariableOnMap(id, kOverrideOrCurrentMap, other);
}

void VariableStore::SetStringVariable(int64_t id, const std::string& value, Database* other) {
  SetStringVariableOnMap(id, value, kOverrideOrCurrentMap, other);
}

int32_t VariableStore::GetVariableOnMap(int64_t id, int32_t mapId, Database* other) {
  // Normal and spare variables first: they are most of the reads.
  if (id >= 2000000 && id < 3000000) {
    // No map is involved here, but the one-shot override is still consumed, as on every other
    // path.
    mapOverride = -1;
    const int32_t n = static_cast<int32_t>(id);
    // ID 2300042 gives set (300042 / 100000) = 3 and entry 2300042 % 100000 = 42. A missing set or
    // entry reads 0 without growing.
    const std::vector<int32_t>* set = Entry(numberedSets, (n - 2000000) / 100000);
    if (!set) return 0;
    const int32_t entry = n % 100000;
    return static_cast<size_t>(entry) < set->size() ? (*set)[static_cast<size_t>(entry)] : 0;
  }
  const int32_t map = TakeMap(mapId);
  // The range check comes before narrowing the 64-bit ID to 32 bits.
  if (!IsVariableIdInRange(id)) return 0;
  return ReadInteger(static_cast<int32_t>(id), map, other);
}

void VariableStore::SetVariableOnMap(int64_t id, int32_t value, int32_t mapId, Database* other) {
  if (id >= 2000000 && id < 3000000) {
    mapOverride = -1;
    const int32_t n = static_cast<int32_t>(id);
    // Writing 2000500 into a set of 100 entries grows it to 501, and `GrowTo` invalidates cells.
    std::vector<int32_t>& set = GrowTo(numberedSets, (n - 2000000) / 100000);
    GrowTo(set, n % 100000) = value;
    return;
  }
  const int32_t map = TakeMap(mapId);
  if (!IsVariableIdInRange(id)) return;
  WriteInteger(static_cast<int32_t>(id), value, map, other);
}

std::string VariableStore::GetStringVariableOnMap(int64_t id, int32_t mapId, Database* other) {
  // String ranges name no map, yet the override is consumed so it cannot leak into a later access.
  TakeMap(mapId);
  if (!IsVariableIdInRange(id)) return kErrorText;
  return ReadString(static_cast<int32_t>(id), other);
}

void VariableStore::SetStringVariableOnMap(int64_t id, const std::string& value, int32_t mapId, Database* other) {
  TakeMap(mapId);
  if (!IsVariableIdInRange(id)) return;
  WriteString(static_cast<int32_t>(id), value, other);
}

int32_t VariableStore::ReadInteger(int32_t id, int32_t map, Database* other) {
  const VariableIdParts p = DecodeVariableId(id);
  switch (p.range) {
    case VariableRange::kNumber:
      // IDs in the number range read as the literal value itself.
      return id;
    case VariableRange::kMapSelf: {
      const EventSelfVariables* events = Entry(mapSelfVariables, map);
      // A map or event with no stored list reads 0.
      const int32_t* value = events ? events->Find(p.a, p.b) : nullptr;
      return value ? *value : 0;
    }
    case VariableRange::kOldCommonSelf:
      ShowErrorScreen("読込先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数]です、読み込めません", ErrorLocationText(), "");
      return 0;
    case VariableRange::kStringVariable:
      ShowErrorScreen("「変数」呼び出し時の呼び出しIDが不適切です => ID " + std::to_string(id), ErrorLocationText(), "");
      return -1;
    case VariableRange::kRandom:
      // A result from 0 to p.a inclusive: p.a 5 takes `EngineRandom` modulo 6, giving 0-5.
      return static_cast<int32_t>(EngineRandom(kRandomStep) % (static_cast<uint32_t>(p.a) + 1u));
    case VariableRange::kSystemVariable:
      return ReadSystemVariable(p.a);
    case VariableRange::kMapEventPosition: {
      CharacterPosition at;
      return CurrentMapHooks().mapEventPosition(p.a, at) ? PositionField(at, p.b) : 0;
    }
    case VariableRange::kPartyPosition: {
      const MapHooks& hooks = CurrentMapHooks();
      // A party index past the follower count reads -1, not 0.
      if (p.a > hooks.followerCount()) return -1;
      CharacterPosition at;
      return hooks.partyMemberPosition(p.a, at) ? PositionField(at, p.b) : 0;
    }
    case VariableRange::kCommonSelf: {
      // Slots 5-9 are the string slots, so they read 0 as integers.
      if (IsCommonSelfStringSlot(p.b)) return 0;
      auto* slots = Entry(commonSelfIntegers, p.a);
      const int32_t* value = slots ? Entry(*slots, p.b) : nullptr;
      return value ? *value : 0;
    }
    case VariableRange::kUserDatabase:
    case VariableRange::kSystemDatabase:
      return DatabaseOf(p.range).GetInt(p.a, p.b, p.c);
    case VariableRange::kVariableDatabase:
      // A supplied database is read as it is; only the global variable database grows for a read.
      if (other) return other->GetInt(p.a, p.b, p.c);
      GrowForAccess(VariableDatabase, p.a, p.b);
      return VariableDatabase.GetInt(p.a, p.b, p.c);
    default:
      return 0;
  }
}

void VariableStore::WriteInteger(int32_t id, int32_t value, int32_t map, Database* other) {
  const VariableIdParts p = DecodeVariableId(id);
  switch (p.range) {
    case VariableRange::kMapSelf:
      // No current map: there is no list to write into.
      if (map < 0 || map >= kMapIdLimit) return;
      // `GrowTo` invalidates when a new map entry is added; `Set` reports growth inside that map's
      // lists.
      if (GrowTo(mapSelfVariables, map).Set(p.a, p.b, value)) InvalidateVariableCells();
      return;
    case VariableRange::kCommonSelf:
      if (IsCommonSelfStringSlot(p.b)) {
        ShowErrorScreen("整数をコモンセルフの文字列域に代入しようとしました", "", "");
      } else if (auto* slots = Entry(commonSelfIntegers, p.a)) {
        // A list loaded short from a save keeps its length.
        if (int32_t* cell = Entry(*slots, p.b)) *cell = value;
      }
      return;
    case VariableRange::kSystemVariable:
      WriteSystemVariable(p.a, value);
      return;
    case VariableRange::kMapEventPosition: {
      const MapHooks& hooks = CurrentMapHooks();
      CharacterPosition at;
      // The position is written back only when the event exists and the field is one of 0-4.
      if (hooks.mapEventPosition(p.a, at) && SetPositionField(at, p.b, value)) hooks.setMapEventPosition(p.a, at);
      return;
    }
    case VariableRange::kPartyPosition: {
      const MapHooks& hooks = CurrentMapHooks();
      CharacterPosition at;
      if (p.a <= hooks.followerCount() && hooks.partyMemberPosition(p.a, at) && SetPositionField(at, p.b, value)) {
        hooks.setPartyMemberPosition(p.a, at);
      }
      return;
    }
    case VariableRange::kNumber:
      ShowErrorScreen("格納先IDが1000000未満です => " + std::to_string(id), ErrorLocationText(), "");
      return;
    case VariableRange::kOldCommonSelf:
      ShowErrorScreen("格納先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数指定]です、格納できません", ErrorLocationText(), "");
      return;
    case VariableRange::kVariableDatabase: {
      // A supplied database takes the variable database's place and is grown the same way.
      Database& db = other ? *other : VariableDatabase;
      GrowForAccess(db, p.a, p.b);
      // `SetInt` reports false when the cell holds a string, which triggers the error screen.
      if (!db.SetInt(p.a, p.b, p.c, value)) {
        ShowErrorScreen("可変DBの「変数」を格納すべき場所に「文字列変数」を代入しようとしました", ErrorLocationText(),
                        "格納先 " + std::to_string(id));
      }
      return;
    }
    case VariableRange::kSystemDatabase:
    case VariableRange::kNothingHigh:
      // The system database and the high unused range refuse writes with the error screen.
      ShowErrorScreen("格納先 " + std::to_string(id) + " 代入値 " + std::to_string(value) + "  変数処理:エラー、代入できません",
                      ErrorLocationText(), "");
      return;
    default:
      return;  // strings, random numbers, system strings, the user database, unused ranges
  }
}

std::string VariableStore::ReadString(int32_t id, Database* other) {
  const VariableIdParts p = DecodeVariableId(id);
  switch (p.range) {
    case VariableRange::kOldCommonSelf:
      ShowErrorScreen("読込先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数]です、読み込めません", ErrorLocationText(), "");
      return kErrorText;
    case VariableRange::kCommonSelf: {
      // Integer slots of a common event read as the error text through a string access.
      if (!IsCommonSelfStringSlot(p.b)) return kErrorText;
      auto* texts = Entry(commonSelfStrings, p.a);
      // Slots 5-9 map to string indexes 0-4: slot 7 reads string 2.
      const std::string* text = texts ? Entry(*texts, p.b - 5) : nullptr;
      return text ? *text : std::string();
    }
    case VariableRange::kStringVariable: {
      const std::string* text = Entry(stringVariables, p.a);
      // A string variable never written reads as empty.
      return text ? *text : std::string();
    }
    case VariableRange::kSystemString:
      return ReadSystemString(p.a);
    case VariableRange::kUserDatabase:
    case VariableRange::kSystemDatabase:
      return DatabaseOf(p.range).GetString(p.a, p.b, p.c);
    case VariableRange::kVariableDatabase:
      if (other) return other->GetString(p.a, p.b, p.c);
      GrowForAccess(VariableDatabase, p.a, p.b);
      return VariableDatabase.GetString(p.a, p.b, p.c);
    default:
      return kErrorText;
  }
}

void VariableStore::WriteString(int32_t id, const std::string& value, Database* other) {
  const VariableIdParts p = DecodeVariableId(id);
  switch (p.range) {
    case VariableRange::kOldCommonSelf:
      ShowErrorScreen("格納先IDが1500000～1600000[旧ｺﾓﾝｲﾍﾞﾝﾄｾﾙﾌ変数指定]です､格納できません", ErrorLocationText(), "");
      return;
    case VariableRange::kCommonSelf:
      if (IsCommonSelfStringSlot(p.b)) {
        // Grows both the common-event list and its string list, unlike integer writes, which never
        // grow.
        GrowTo(GrowTo(commonSelfStrings, p.a), p.b - 5) = value;
      } else {
        ShowErrorScreen("文字列をコモンセルフの整数域に代入しようとしました", ErrorLocationText(),
                        "格納先 " + std::to_string(id));
      }
      return;
    case VariableRange::kStringVariable:
      GrowTo(stringVariables, p.a) = value;
      return;
    case VariableRange::kSystemString:
      WriteSystemString(p.a, value);
      return;
    case VariableRange::kVariableDatabase: {
      Database& db = other ? *other : VariableDatabase;
      GrowForAccess(db, p.a, p.b);
      if (!db.SetString(p.a, p.b, p.c, value)) {
        ShowErrorScreen(other ? "可変DBの「文字列」を格納すべき場所に「変数」を代入しようとしました"
                              : "DBの「文字列」を格納すべき場所に「変数」を代入しようとしました",
                        ErrorLocationText(), "格納先 " + std::to_string(id));
      }
      return;
    }
    default:
      // Every other range refuses the write, quoting the value in the error line.
      ShowErrorScreen(StringWriteErrorLine(id, value), ErrorLocationText(), "");
      return;
  }
}

// A handle rather than a raw pointer, so that growth can move storage without leaving callers
// dangling.
IntegerVariableCell GetIntegerVariablePointer(int32_t id, int32_t commonEventIndex) {
  const VariableIdParts p = DecodeVariableId(id);
  switch (p.range) {
    case VariableRange::kUserDatabase:
    case VariableRange::kVariableDatabase:
    case VariableRange::kSystemDatabase: {
      const Database& db = DatabaseOf(p.range);
      // Gives kNone when the database cell does not hold an integer right now.
      if (!db.IntCellPointer(p.a, p.b, p.c)) return {};
      const int32_t selector = p.range == VariableRange::kUserDatabase     ? kSelectUserDatabase
                               : p.range == VariableRange::kSystemDatabase ? kSelectSystemDatabase
                                                                           : kSelectVariableDatabase;
      return {IntegerVariableCell::kDatabase, selector, p.a, p.b, p.c};
    }
    case VariableRange::kNumberedSet: {
      const IntegerVariableCell cell{IntegerVariableCell::kNumberedSet, p.a, p.b};
      // Only existing entries qualify; nothing grows here.
      return ResolveIntegerVariableCell(cell) ? cell : IntegerVariableCell{};
    }
    default:
      // For example, ID 1600012 with commonEventIndex 4 gives a cell for slot 12 of common event
      // 4; slots 5-9 are excluded as string slots.
      if (id >= 1600000 && id < 1600100 && !IsCommonSelfStringSlot(id % 100) && commonEventIndex >= 0) {
        const IntegerVariableCell cell{IntegerVariableCell::kCommonSelf, commonEventIndex, id % 100};
        return ResolveIntegerVariableCell(cell) ? cell : IntegerVariableCell{};
      }
      return {};
  }
}

// Resolves against the global `Variables` and `SelectDatabase`, giving null once a list has shrunk
// below the cell.
int32_t* ResolveIntegerVariableCell(const IntegerVariableCell& cell) {
  switch (cell.kind) {
    case IntegerVariableCell::kNumberedSet: {
      auto* set = Entry(Variables.numberedSets, cell.a);
      return set ? Entry(*set, cell.b) : nullptr;
    }
    case IntegerVariableCell::kCommonSelf: {
      auto* slots = Entry(Variables.commonSelfIntegers, cell.a);
      return slots ? Entry(*slots, cell.b) : nullptr;
    }
    case IntegerVariableCell::kDatabase: {
      Database* db = SelectDatabase(cell.a);
      return db ? db->ResolveIntCell({cell.b, cell.c, cell.d}) : nullptr;
    }
    default:
      return nullptr;
  }
}
