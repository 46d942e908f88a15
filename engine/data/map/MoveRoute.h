#pragma once
// A move route: six option bytes and the steps a character takes. Pages and
// commands of map and common-event files carry routes in one record layout,
// and the characters' save records store theirs in the same layout.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/file/ByteCursor.h"
#include "engine/data/file/SaveBuffer.h"
#include "engine/data/map/IndexIterator.h"

// A step held on its own, as code builds one.
struct MoveRouteStep {
  uint8_t code = 0;
  std::vector<int32_t> arguments;
  std::string text;

  bool operator==(const MoveRouteStep&) const = default;
};

// A step as its route holds it: views into the route's arrays, valid until
// the route changes.
struct MoveRouteStepView {
  uint8_t code = 0;
  std::span<const int32_t> arguments;
  std::string_view text;

  operator MoveRouteStep() const {  // NOLINT: a view gives its step on its own where one is wanted
    return {code, std::vector<int32_t>(arguments.begin(), arguments.end()), std::string(text)};
  }
};

// The steps of a route in one block: a few bytes per step beside its
// arguments and text, so that a file of short steps costs a small multiple
// of its size. A step keeps at most 255 arguments and 255 bytes of text,
// the text up to its first NUL (more than the record can carry).
class MoveRouteSteps {
 public:
  MoveRouteSteps() = default;
  MoveRouteSteps(std::initializer_list<MoveRouteStep> steps) { assign(steps.begin(), steps.end()); }
  MoveRouteSteps& operator=(std::initializer_list<MoveRouteStep> steps) {
    assign(steps.begin(), steps.end());
    return *this;
  }
  MoveRouteSteps& operator=(const std::vector<MoveRouteStep>& steps) {
    assign(steps.begin(), steps.end());
    return *this;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  MoveRouteStepView operator[](size_t i) const {
    const Entry& e = entries_[i];
    const int32_t* first = words_.data() + e.first;
    return {e.code, {first, e.argumentCount}, {reinterpret_cast<const char*>(first + e.argumentCount), e.textLength}};
  }
  void push_back(const MoveRouteStep& step) { Add(step.code, step.arguments, step.text); }
  void Add(uint8_t code, std::span<const int32_t> arguments, std::string_view text);
  void clear() {
    entries_.clear();
    words_.clear();
  }
  // Room for this many more steps, of this many words in all (TextWords).
  void Reserve(size_t steps, size_t words);

  using Iterator = IndexIterator<MoveRouteSteps>;
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Words a step's text takes.
  static constexpr size_t TextWords(size_t textBytes) { return (textBytes + 3) / 4; }

  bool operator==(const MoveRouteSteps&) const = default;

 private:
  // The step's words (its arguments, then its text packed four bytes a
  // word, NUL padded) start at first.
  struct Entry {
    uint32_t first = 0;
    uint8_t code = 0;
    uint8_t argumentCount = 0;
    uint8_t textLength = 0;

    bool operator==(const Entry&) const = default;
  };

  template <typename It>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) push_back(*first);
  }

  std::vector<Entry> entries_;
  std::vector<int32_t> words_;
};

struct MoveRoute {
  enum Option : int {
    kMovementType = 0,
    kAnimationSpeed = 1,
    kMovementSpeed = 2,
    kMovementFrequency = 3,
    kOptionBits = 4,
    kRouteOptions = 5,  // bit 0 repeat the route, bit 1 skip a step that cannot be made
  };
  static constexpr int32_t kMaxSteps = 65536;

  std::array<uint8_t, 6> options{0, 3, 3, 3, 3, 2};
  MoveRouteSteps steps;

  // Bits of the option-bits byte, each 0 or 1.
  int FlagBit0() const { return FlagBit(0); }  // first animation option
  int FlagBit1() const { return FlagBit(1); }  // second animation option
  int FlagBit2() const { return FlagBit(2); }  // fixed direction
  int FlagBit3() const { return FlagBit(3); }  // passes through other characters
  int FlagBit4() const { return FlagBit(4); }  // always drawn above other characters
  int FlagBit5() const { return FlagBit(5); }  // wide collision
  int FlagBit6() const { return FlagBit(6); }  // placed half a tile higher when the event is built

  // Reads a route record. False, with the cursor's overrun flag set, when
  // the record runs past the end or its step count is negative or above
  // kMaxSteps; the route may then hold part of the record.
  bool Read(ByteCursor& in);
  // Writes the route record. A step keeps at most 255 arguments and a text
  // of at most 254 bytes, the most the record can carry. False when the save
  // buffer is full.
  bool Write(SaveBuffer& out) const;

  bool operator==(const MoveRoute&) const = default;

 private:
  int FlagBit(int bit) const { return (options[kOptionBits] >> bit) & 1; }
};
