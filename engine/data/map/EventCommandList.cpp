/*
 * Builds and reads the packed command list. Insert adds a record's arguments, strings and route at
 * the ends of the shared arrays, and a Line of offsets into them at the chosen place. Read walks
 * the file's records twice: once to check them and total what they hold, then again to store them
 * into arrays reserved at those totals. SetPrepared appends a line's flow data and operands;
 * prepared_ is either empty or has one entry per line. Equality compares the lines' views, not the
 * arrays.
 */
#include "engine/data/map/EventCommandList.h"

#include <algorithm>
#include <limits>

// Each record goes through push_back, so the per-line limits in Insert apply here too.
EventCommandList::EventCommandList(std::initializer_list<CommandRecord> records) {
  for (const CommandRecord& record : records) push_back(record);
}

EventCommandList::EventCommandList(const std::vector<CommandRecord>& records) {
  for (const CommandRecord& record : records) push_back(record);
}

void EventCommandList::Insert(size_t at, const CommandRecord& record) {
  // The new line's contents go at the ends of the arrays: lines refer to
  // them by offset, in any order.
  Line l;
  l.firstInteger = static_cast<int32_t>(integers_.size());
  // Counts are uint8_t: a 300-argument record keeps only its first 255 arguments.
  l.integerCount = static_cast<uint8_t>(std::min(record.arguments.size(), kMaxPerLine));
  integers_.insert(integers_.end(), record.arguments.begin(), record.arguments.begin() + l.integerCount);
  l.firstString = static_cast<int32_t>(StringCount());
  l.stringCount = static_cast<uint8_t>(std::min(record.strings.size(), kMaxPerLine));
  for (size_t k = 0; k < l.stringCount; ++k) AppendString(record.strings[k]);
  // Only the first route is stored; without one, the line's route stays -1.
  if (!record.routes.empty()) {
    l.route = static_cast<int32_t>(routes_.size());
    routes_.push_back(record.routes.front());
  }
  l.indent = record.indent;
  // Any at past the end appends the line.
  const auto where = static_cast<std::ptrdiff_t>(std::min(at, size()));
  lines_.insert(lines_.begin() + where, l);
  // While the list is prepared, each new line gets an empty Prepared entry, so its flow data and
  // operands are empty spans.
  if (!prepared_.empty()) prepared_.insert(prepared_.begin() + where, Prepared{});
}

void EventCommandList::AppendString(std::string_view text) {
  // Offsets are 32 bits: a list's text stays below 4 GiB (a file read whole
  // is smaller still).
  if (stringStarts_.empty()) stringStarts_.push_back(0);
  // substr clamps the text so that text_.size() fits a uint32_t; once the block is full, the
  // string is stored empty.
  text_.append(text.substr(0, std::numeric_limits<uint32_t>::max() - text_.size()));
  stringStarts_.push_back(static_cast<uint32_t>(text_.size()));
}

void EventCommandList::ClearPrepared() {
  // With prepared_ empty, Raw() gives a null prepared pointer, and every line's flow data and
  // operands read as empty.
  prepared_.clear();
  flow_.clear();
  operands_.clear();
}

void EventCommandList::SetPrepared(size_t line, std::span<const int32_t> flow,
                                   std::span<const PreparedOperand> operands) {
  // The first call makes an entry per line; line must be below size().
  if (prepared_.empty()) prepared_.resize(lines_.size());
  Prepared& p = prepared_[line];
  p.firstFlow = static_cast<int32_t>(flow_.size());
  p.flowCount = static_cast<int32_t>(flow.size());
  flow_.insert(flow_.end(), flow.begin(), flow.end());
  p.firstOperand = static_cast<int32_t>(operands_.size());
  p.operandCount = static_cast<int32_t>(operands.size());
  operands_.insert(operands_.end(), operands.begin(), operands.end());
}

void EventCommandList::MarkEnd() {
  // Argument 0 of the last line becomes the end code; no other line refers to that integer, since
  // each line gets its own range.
  if (!empty() && lines_.back().integerCount) integers_[static_cast<size_t>(lines_.back().firstInteger)] = EventCommand::kEndCode;
}

template <bool kStore>
bool EventCommandList::ReadRecords(ByteCursor& in, int32_t count, Totals& totals) {
  std::string text;
  MoveRoute route;
  for (int32_t i = 0; i < count; ++i) {
    Line l;
    int8_t argumentCount = 0;
    if (!in.ReadI8(argumentCount)) return false;
    // The record holds an int8 count, then 4 bytes per argument; a count of at most 127 fits the
    // uint8_t line count.
    if (argumentCount < 0 || !in.CountFits(argumentCount, 4)) return in.Fail();
    l.integerCount = static_cast<uint8_t>(argumentCount);
    if constexpr (kStore) {
      l.firstInteger = static_cast<int32_t>(integers_.size());
      integers_.resize(integers_.size() + l.integerCount);
      if (!in.ReadI32Array(integers_.data() + l.firstInteger, argumentCount)) return false;
    } else {
      totals.integers += l.integerCount;
      // The counting walk skips the arguments with Seek instead of reading them.
      if (!in.Seek(int64_t{in.Position()} + 4 * int64_t{argumentCount})) return in.Fail();
    }
    int8_t stringCount = 0;
    if (!in.ReadU8(l.indent) || !in.ReadI8(stringCount)) return false;
    // Each string needs at least its 4-byte length field.
    if (stringCount < 0 || !in.CountFits(stringCount, 4)) return in.Fail();
    l.stringCount = static_cast<uint8_t>(stringCount);
    l.firstString = static_cast<int32_t>(StringCount());
    for (int8_t k = 0; k < stringCount; ++k) {
      if (!in.ReadString(text)) return false;
      if constexpr (kStore) {
        AppendString(text);
      } else {
        totals.textBytes += text.size();
      }
    }
    totals.strings += l.stringCount;
    int8_t routeFlag = 0;
    if (!in.ReadI8(routeFlag)) return false;
    // A flag of 0 or below means the record has no route.
    if (routeFlag >= 1) {
      if constexpr (kStore) {
        l.route = static_cast<int32_t>(routes_.size());
        routes_.emplace_back();
        if (!routes_.back().Read(in)) return false;
      } else {
        // The counting walk reads the route into a scratch object only to pass over its bytes.
        if (!route.Read(in)) return false;
        ++totals.routes;
      }
    }
    if constexpr (kStore) lines_.push_back(l);
  }
  return true;
}

bool EventCommandList::Read(ByteCursor& in, int32_t count) {
  clear();
  // At 4 bytes a record, a count of 1000 needs at least 4000 bytes left.
  if (count < 0 || !in.CountFits(count, kSmallestRecordBytes)) return in.Fail();
  // A first walk checks every record and counts what they hold; only then
  // is room made, exactly what the bytes read have paid for.
  const int32_t start = in.Position();
  Totals totals;
  if (!ReadRecords<false>(in, count, totals)) return false;
  const int32_t end = in.Position();
  lines_.reserve(static_cast<size_t>(count));
  integers_.reserve(totals.integers);
  // A list of n strings needs n + 1 starts: the last one closes the final string.
  if (totals.strings) stringStarts_.reserve(totals.strings + 1);
  text_.reserve(totals.textBytes);
  routes_.reserve(totals.routes);
  // The first walk succeeded, so the flag is clear and start lies within the buffer.
  in.Seek(start);
  // Both walks must take the same bytes; a failure or a different end empties the list and sets
  // the overrun flag.
  if (!ReadRecords<true>(in, count, totals) || in.Position() != end) {
    clear();
    return in.Fail();
  }
  MarkEnd();
  return true;
}

bool EventCommandList::operator==(const EventCommandList& other) const {
  if (size() != other.size()) return false;
  // std::equal with both ends makes ranges of different lengths unequal.
  const auto same = [](auto a, auto b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); };
  for (size_t i = 0; i < size(); ++i) {
    const EventCommand a = (*this)[i];
    const EventCommand b = other[i];
    // Prepared data counts as content: a prepared list and an unprepared copy of it differ
    // wherever a line has flow data or operands.
    if (a.indent != b.indent || !same(a.arguments, b.arguments) || !same(a.strings, b.strings) ||
        !same(a.routes, b.routes) || !same(a.flowData, b.flowData) || !same(a.operands, b.operands)) {
      return false;
    }
  }
  return true;
}
