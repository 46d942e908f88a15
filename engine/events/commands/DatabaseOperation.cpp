// The database operation: writes a value, a variable or a text into a
// database cell, reads a cell or a count into a variable, resets records.

#include <cstdio>
#include <string>

#include "engine/data/database/Databases.h"
#include "engine/events/variables/EscapeExpander.h"
#include "engine/events/EventArithmetic.h"
#include "engine/events/EventInterpreter.h"
#include "engine/events/variables/VariableId.h"
#include "engine/services/DecimalText.h"
#include "engine/services/ErrorLocation.h"
#include "engine/services/ErrorScreen.h"

namespace {

// A missing argument reads 0, and a missing string reads as the empty text.
int32_t Argument(const EventCommand& command, size_t index) {
  return index < command.arguments.size() ? command.arguments[index] : 0;
}

std::string StringArgument(const EventCommand& command, size_t index) {
  return index < command.strings.size() ? std::string(command.strings[index]) : std::string();
}

// Ids outside the variable range count as integers, as plain numbers do; inside it, the store
// decides between integer and text.
bool IsIntegerId(int64_t id) { return !IsVariableIdInRange(id) || IsIntegerVariableId(static_cast<int32_t>(id)); }

// Cell id bases per selector: cell = base + type * 1000000 + data * 100 + item, e.g. selector 0,
// type 2, data 5, item 3 gives 1102000503.
constexpr int64_t kCellBase[3] = {1100000000, 1300000000, 1000000000};

// The operators of the general form; a divisor of 0 counts as 1.
int32_t Apply(int32_t op, int32_t cur, int32_t v) {
  // 0 assigns, 1 to 3 add, subtract and multiply with wrapping, 4 divides, 5 takes the remainder,
  // 6 keeps the larger and 7 the smaller; other values leave cur. E.g. Apply(5, 7, 0) is 7 % 1 =
  // 0.
  switch (op) {
    case 0: return v;
    case 1: return WrappingAdd(cur, v);
    case 2: return WrappingSub(cur, v);
    case 3: return WrappingMul(cur, v);
    case 4: return WrappingDiv(cur, v == 0 ? 1 : v);
    case 5: return WrappingRem(cur, v == 0 ? 1 : v);
    case 6: return cur > v ? cur : v;
    case 7: return cur < v ? cur : v;
    default: return cur;
  }
}

void NegativeNumberError() { ShowErrorScreen("DB操作：データ番号がマイナスです！", ErrorLocationText(), ""); }

// Each negative number shows its screen; true when any was negative.
bool ReportNegatives(int32_t type, int32_t data, int32_t item) {
  if (type < 0) ShowErrorScreen("DB操作：タイプ番号がマイナスです！", ErrorLocationText(), "");
  if (data < 0) NegativeNumberError();
  if (item < 0) ShowErrorScreen("DB操作：内容番号がマイナスです！", ErrorLocationText(), "");
  return type < 0 || data < 0 || item < 0;
}

}  // namespace

bool EventInterpreter::DoDatabaseOperation() {
  const EventCommand command = Current();
  // The prepared form needs the five flow entries and three operands that preparation leaves. When
  // it declines by returning false, the plain form runs the command instead; either way the
  // command counts as done.
  if (command.flowData.size() == 5 && command.flowData[0] == 1 && command.operands.size() == 3 &&
      DatabaseOperationPrepared(command)) {
    return true;
  }
  DatabaseOperationPlain(command);
  return true;
}

bool EventInterpreter::DatabaseOperationPrepared(const EventCommand& command) {
  // Selector, data operand and type come from preparation; a data variable whose cell no longer
  // exists sends the command to the plain form.
  Database* db = SelectDatabase(command.operands[0].literal);
  const int32_t* dataCell = OperandCell(command.operands[1]);
  if (!db || !dataCell) return false;
  const int32_t type = Argument(command, 1);
  const int32_t item = Argument(command, 3);
  const int32_t slot = command.flowData[1];
  const int32_t op = command.flowData[2];
  const int32_t d = *dataCell;
  if (type < 0 || type >= db->GetTypeCount()) return false;
  // A negative data number shows the error screen and ends the command, as in the plain form.
  if (d < 0) {
    NegativeNumberError();
    return true;
  }
  // flowData[3] is the direction: 0 writes the operand into the record, and any other value reads
  // the record into the operand.
  if (command.flowData[3] == 0) {
    // Writing past the last record first grows the type to d + 1 records.
    if (d >= db->GetDataCount(type)) {
      // A type that cannot grow that far takes no write.
      if (d >= Database::kMaxDataCount || !db->SetDataCount(type, d + 1)) return true;
    }
    DatabaseTypeData& entries = db->typeData[static_cast<size_t>(type)];
    const int32_t* source = OperandCell(command.operands[2]);
    // A missing source cell, a slot outside the record's integers or a record that is still
    // missing sends the command to the plain form.
    if (!source || slot < 0 || slot >= entries.IntegerCount() || d >= entries.RecordCount()) return false;
    int32_t& target = entries.Integer(d, slot);
    const int32_t v = *source;
    switch (op) {
      // Division by 0 leaves the cell unchanged and a remainder by 0 stores 1; the other operators
      // go through Apply.
      case 4: if (v != 0) target = WrappingDiv(target, v); break;
      case 5: target = v == 0 ? 1 : WrappingRem(target, v); break;
      default: target = Apply(op, target, v); break;
    }
    return true;
  }
  // For a read, operand 2 is the variable that receives the value.
  int32_t* target = OperandCell(command.operands[2]);
  if (!target) return false;
  if (command.operands[2].kind == PreparedOperand::kLiteral) return true;  // a plain number takes no read
  const DatabaseTypeData& entries = db->typeData[static_cast<size_t>(type)];
  int32_t v = 0;
  // Records past the data count read the type's default for the item, or 0 when the type or item
  // has none; e.g. data 9 of a type with 5 records reads the item default.
  if (d < db->GetDataCount(type)) {
    if (slot < 0 || slot >= entries.IntegerCount()) return false;
    v = entries.Integer(d, slot);
  } else {
    const std::vector<int32_t>& defaults = db->typeDefinitions.size() > static_cast<size_t>(type)
                                               ? db->typeDefinitions[static_cast<size_t>(type)].itemDefaults
                                               : std::vector<int32_t>{};
    v = item >= 0 && static_cast<size_t>(item) < defaults.size() ? defaults[static_cast<size_t>(item)] : 0;
  }
  // The same zero rules as for a write apply to the receiving variable.
  switch (op) {
    case 4: if (v != 0) *target = WrappingDiv(*target, v); break;
    case 5: *target = v == 0 ? 1 : WrappingRem(*target, v); break;
    default: *target = Apply(op, *target, v); break;
  }
  return true;
}

void EventInterpreter::DatabaseOperationPlain(const EventCommand& command) {
  // Flag word: bits 0–3 kind, 4–7 operator, 8–11 database selector, 12–15 direction, and bits
  // 16–18 ask for type, data and item by name.
  const int32_t flags = Argument(command, 4);
  const int32_t kind = flags & 15;
  const int32_t op = (flags >> 4) & 15;
  const int32_t selector = (flags >> 8) & 15;
  const int32_t direction = (flags >> 12) & 15;
  const int32_t operand = Argument(command, 5);
  // Type, data and item may name variables, which GetArgValue resolves; the special values -1 and
  // -2 are tested on the raw arguments below.
  int32_t type = GetArgValue(Argument(command, 1));
  int32_t data = GetArgValue(Argument(command, 2));
  int32_t item = GetArgValue(Argument(command, 3));

  // Names are resolved only when string 0 and all three name strings are present; a name that is
  // not found shows the error screen and ends the command.
  if ((flags & 0x70000) && command.strings.size() >= 4) {
    const DatabaseNames* names = selector <= 2 ? &DatabaseNameTables[static_cast<size_t>(selector)] : nullptr;
    if (flags & 0x10000) {
      auto found = names ? names->types.find(std::string(command.strings[1])) : decltype(names->types.end()){};
      if (!names || found == names->types.end()) {
        ShowErrorScreen("【DB操作】 以下のタイプ名は存在しません", std::string(command.strings[1]), ErrorLocationText());
        return;
      }
      type = found->second;
    }
    // Data and item names need a type that the selected name tables cover, so an unknown type
    // number fails their lookup.
    const bool typeKnown = names && type >= 0 && static_cast<size_t>(type) < names->data.size();
    if (flags & 0x20000) {
      const auto* map = typeKnown ? &names->data[static_cast<size_t>(type)] : nullptr;
      auto found = map ? map->find(std::string(command.strings[2])) : decltype(map->end()){};
      if (!map || found == map->end()) {
        char line[128];
        std::snprintf(line, sizeof line, "【DB操作】 タイプ%d  には以下のデータ名は存在しません", type);
        ShowErrorScreen(line, std::string(command.strings[2]), ErrorLocationText());
        return;
      }
      data = found->second;
    }
    if (flags & 0x40000) {
      const auto* map = typeKnown && static_cast<size_t>(type) < names->items.size() ? &names->items[static_cast<size_t>(type)] : nullptr;
      auto found = map ? map->find(std::string(command.strings[3])) : decltype(map->end()){};
      if (!map || found == map->end()) {
        char line[160];
        std::snprintf(line, sizeof line, "【DB操作】 タイプ%d データ%d には以下の項目名は存在しません", type, data);
        ShowErrorScreen(line, std::string(command.strings[3]), ErrorLocationText());
        return;
      }
      item = found->second;
    }
  }

  // Direction 0 writes. It forms its cell from kCellBase[0] and resets records of
  // VariableDatabase, whatever the selector.
  if (direction == 0) {
    // A raw data argument of -2 resets every record of the type, and a raw item argument of -2
    // only the named record; the type is read again from argument 1, without name resolution.
    if (Argument(command, 2) == -2 || Argument(command, 3) == -2) {
      const int32_t t = GetArgValue(Argument(command, 1));
      if (Argument(command, 2) == -2) {
        const int32_t records = VariableDatabase.GetDataCount(t);
        for (int32_t r = 0; r < records; ++r) VariableDatabase.InitRecord(t, r);
      } else {
        VariableDatabase.InitRecord(t, GetArgValue(Argument(command, 2)));
      }
      return;
    }
    if (ReportNegatives(type, data, item)) return;
    const int64_t cell = kCellBase[0] + int64_t{type} * 1000000 + int64_t{data} * 100 + item;
    // The cell's current value or text is read first, so the operators and appending have
    // something to act on.
    const bool integerCell = IsIntegerId(cell);
    std::string curText;
    int32_t cur = 0;
    if (integerCell) {
      cur = GetArgValue(cell);
    } else {
      curText = GetArgString(cell);
    }
    // Text cells take only operator 0, which replaces, and 1, which appends; other operators
    // change nothing.
    auto storeText = [&](const std::string& text) {
      if (op == 0) SetVariableString(cell, text);
      if (op == 1) SetVariableString(cell, curText + text);
    };
    // Kind 0 takes the operand's own value or text, kind 1 a variable whose value is the id to
    // take, and kind 2 string 0 after escape expansion. Integer cells accept only integer sources
    // and text cells only text, else the error screen ends the command.
    if (kind == 0) {
      if (integerCell) {
        if (!IsIntegerId(operand)) {
          ShowErrorScreen("DB書込 ERROR1：変数を格納すべき場所に文字列を代入しようとしました", ErrorLocationText(), "");
          return;
        }
        const int32_t v = GetArgValue(operand);
        // Operators above 7 write nothing.
        if (op <= 7) SetVariableValue(cell, Apply(op, cur, v));
      } else {
        if (IsIntegerId(operand)) {
          ShowErrorScreen("DB書込 ERROR2：文字列を格納すべき場所に変数を代入しようとしました", ErrorLocationText(),
                          DecimalText(static_cast<int32_t>(cell)));
          return;
        }
        storeText(GetArgString(operand));
      }
    } else if (kind == 1) {
      const int32_t r = GetArgValue(operand);
      if (integerCell) {
        if (!IsIntegerId(r)) {
          ShowErrorScreen("DB書込 ERROR3.5：変数を格納すべき場所に文字列を代入しようとしました",
                          "代入先 " + std::to_string(cell), ErrorLocationText());
          return;
        }
        const int32_t v = GetArgValue(r);
        if (op <= 7) SetVariableValue(cell, Apply(op, cur, v));
      } else {
        if (IsIntegerId(r)) {
          ShowErrorScreen("DB書込 ERROR4：文字列を格納すべき場所に変数を代入しようとしました", ErrorLocationText(), "");
          return;
        }
        storeText(GetArgString(r));
      }
    } else if (kind == 2) {
      if (integerCell) {
        ShowErrorScreen("DB書込 ERROR5：変数を格納すべき場所に文字列を代入しようとしました", ErrorLocationText(), "");
        return;
      }
      storeText(ExpandMessageText(StringArgument(command, 0), mapEventId, commonEventNumber, mapId, false, false, "",
                                  "", true));
    }
    return;
  }
  // Directions other than 0 and 1 do nothing.
  if (direction != 1) return;

  Database* db = SelectDatabase(selector);
  if (!db) return;  // a field naming no database reads nothing
  // With kind 1, the operand is a variable whose value is the id that receives the result.
  const int64_t target = kind == 1 ? GetArgValue(operand) : operand;
  int32_t value = 0;
  // A raw -1 asks for a count instead of a cell: item -1 gives the type's item count, otherwise
  // data -1 gives its data count, e.g. data -1 on a type with 12 records stores 12.
  if (Argument(command, 2) == -1 || Argument(command, 3) == -1) {
    const int32_t t = GetArgValue(Argument(command, 1));
    value = Argument(command, 3) == -1 ? db->GetItemCount(t) : db->GetDataCount(t);
  } else {
    if (ReportNegatives(type, data, item)) return;
    // Reads use the base of the selected database.
    const int64_t cell = kCellBase[selector] + int64_t{type} * 1000000 + int64_t{data} * 100 + item;
    // A text cell is copied or appended into a text target; an integer target is refused.
    if (!IsIntegerId(cell)) {
      if (IsIntegerId(target)) {
        ShowErrorScreen("DB読込 ERROR4：文字列を格納すべき場所に変数を代入しようとしました", ErrorLocationText(), "");
        return;
      }
      if (op == 0) SetVariableString(target, GetArgString(cell));
      if (op == 1) SetVariableString(target, GetArgString(target) + GetArgString(cell));
      return;
    }
    if (!IsIntegerId(target)) {
      ShowErrorScreen("DB読込 ERROR3：変数を格納すべき場所に文字列を代入しようとしました",
                      "代入先 " + std::to_string(cell) + " 代入元 " + std::to_string(target), ErrorLocationText());
      return;
    }
    value = GetArgValue(cell);
  }
  // The value is combined with the target's current value by the operator, as for writes.
  const int32_t cur = GetArgValue(target);
  if (op <= 7) SetVariableValue(target, Apply(op, cur, value));
}
