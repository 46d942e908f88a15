#pragma once
// An event command list held in one block: a line per command (indent,
// argument and string counts, offsets) over arrays of all the list's
// integers, string starts and routes, and one block of text for all its
// strings, so that a list costs a few bytes per command and per string
// beside its contents. Lines are read through views (EventCommand).
//
// The prepared forms (flow data, operands) lie in arrays of their own, made
// only for lists that are prepared for running.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/file/ByteCursor.h"
#include "engine/data/map/EventCommand.h"
#include "engine/data/map/IndexIterator.h"

class EventCommandList {
 public:
  // The smallest command record: argument count, indent, string count and
  // route flag.
  static constexpr int64_t kSmallestRecordBytes = 4;
  // A line holds at most this many arguments and strings (a file's record
  // holds at most 127).
  static constexpr size_t kMaxPerLine = 255;

  EventCommandList() = default;
  EventCommandList(std::initializer_list<CommandRecord> records);
  EventCommandList(const std::vector<CommandRecord>& records);  // NOLINT: lists are built from records

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // Inline, so that a caller that reads one part of the view reads only
  // that part.
  EventCommand operator[](size_t line) const;
  EventCommand front() const { return (*this)[0]; }
  EventCommand back() const { return (*this)[size() - 1]; }

  // The list's arrays as they stand, for a loop that reads line after line
  // without going through the list each time. Valid until the list changes.
  class Arrays;
  Arrays Raw() const;

  int32_t Code(size_t line) const;
  std::span<const int32_t> Arguments(size_t line) const;
  uint8_t Indent(size_t line) const { return lines_[line].indent; }
  std::span<int32_t> MutableArguments(size_t line) {
    const Line& l = lines_[line];
    return {integers_.data() + l.firstInteger, l.integerCount};
  }
  std::span<const int32_t> FlowData(size_t line) const;
  std::span<const PreparedOperand> Operands(size_t line) const;

  void push_back(const CommandRecord& record) { Insert(size(), record); }
  // Inserts before line min(at, size()).
  void Insert(size_t at, const CommandRecord& record);
  void clear() { *this = EventCommandList(); }

  // Every line back to its plain form.
  void ClearPrepared();
  void SetPrepared(size_t line, std::span<const int32_t> flow, std::span<const PreparedOperand> operands = {});

  // Marks the last command of a list read from a file with the end code,
  // whatever the file holds there. A list without commands, or a last
  // command without arguments, has nothing to mark.
  void MarkEnd();

  // Reads count command records, which replace the list, and marks the end.
  // The records are checked whole before anything is made, and then the
  // list is made at its exact size. False, with the cursor's overrun flag
  // set and the list empty, when a record is damaged.
  bool Read(ByteCursor& in, int32_t count);

  using Iterator = IndexIterator<EventCommandList>;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Lines compare by their contents, not by where they are stored.
  bool operator==(const EventCommandList& other) const;

 private:
  struct Line {
    int32_t firstInteger = 0;
    int32_t firstString = 0;
    int32_t route = -1;
    uint8_t integerCount = 0;
    uint8_t stringCount = 0;
    uint8_t indent = 0;
  };
  struct Prepared {
    int32_t firstFlow = 0;
    int32_t flowCount = 0;
    int32_t firstOperand = 0;
    int32_t operandCount = 0;
  };
  struct Totals {
    size_t integers = 0;
    size_t strings = 0;
    size_t textBytes = 0;
    size_t routes = 0;
  };

  size_t StringCount() const { return stringStarts_.empty() ? 0 : stringStarts_.size() - 1; }
  // Appends a string to the text block.
  void AppendString(std::string_view text);

  // Walks count records; with store set, appends them to the list.
  template <bool kStore>
  bool ReadRecords(ByteCursor& in, int32_t count, Totals& totals);

  std::vector<Line> lines_;
  std::vector<int32_t> integers_;
  // Empty, or one start per string and then the end of the last.
  std::vector<uint32_t> stringStarts_;
  std::string text_;
  std::vector<MoveRoute> routes_;
  std::vector<Prepared> prepared_;  // empty, or one per line
  std::vector<int32_t> flow_;
  std::vector<PreparedOperand> operands_;
};

class EventCommandList::Arrays {
 public:
  int32_t Code(size_t line) const {
    const Line& l = lines_[line];
    return l.integerCount ? integers_[static_cast<size_t>(l.firstInteger)] : 0;
  }
  std::span<const int32_t> Arguments(size_t line) const {
    const Line& l = lines_[line];
    return {integers_ + l.firstInteger, l.integerCount};
  }
  uint8_t Indent(size_t line) const { return lines_[line].indent; }
  std::span<const int32_t> FlowData(size_t line) const {
    if (!prepared_) return {};
    const Prepared& p = prepared_[line];
    return {flow_ + p.firstFlow, static_cast<size_t>(p.flowCount)};
  }
  std::span<const PreparedOperand> Operands(size_t line) const {
    if (!prepared_) return {};
    const Prepared& p = prepared_[line];
    return {operands_ + p.firstOperand, static_cast<size_t>(p.operandCount)};
  }

 private:
  friend class EventCommandList;
  const Line* lines_ = nullptr;
  const int32_t* integers_ = nullptr;
  const Prepared* prepared_ = nullptr;  // null: not prepared
  const int32_t* flow_ = nullptr;
  const PreparedOperand* operands_ = nullptr;
};

inline EventCommandList::Arrays EventCommandList::Raw() const {
  Arrays a;
  a.lines_ = lines_.data();
  a.integers_ = integers_.data();
  a.prepared_ = prepared_.empty() ? nullptr : prepared_.data();
  a.flow_ = flow_.data();
  a.operands_ = operands_.data();
  return a;
}

inline int32_t EventCommandList::Code(size_t line) const { return Raw().Code(line); }
inline std::span<const int32_t> EventCommandList::Arguments(size_t line) const { return Raw().Arguments(line); }
inline std::span<const int32_t> EventCommandList::FlowData(size_t line) const { return Raw().FlowData(line); }
inline std::span<const PreparedOperand> EventCommandList::Operands(size_t line) const { return Raw().Operands(line); }

inline EventCommand EventCommandList::operator[](size_t line) const {
  const Line& l = lines_[line];
  const Arrays a = Raw();
  EventCommand command;
  command.arguments = a.Arguments(line);
  command.indent = l.indent;
  if (l.stringCount) command.strings = {text_.data(), stringStarts_.data() + l.firstString, l.stringCount};
  if (l.route >= 0) command.routes = {routes_.data() + l.route, 1};
  command.flowData = a.FlowData(line);
  command.operands = a.Operands(line);
  return command;
}
