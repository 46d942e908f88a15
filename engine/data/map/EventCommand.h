#pragma once
// One line of an event command list, as map events and common events store
// it. Argument 0 is the command code; the code -1 ends a list.
//
// EventCommand is a view of a line in its list (see EventCommandList): valid
// until the list changes. CommandRecord is a command held on its own, as
// code builds one.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/map/MoveRoute.h"
#include "engine/data/map/PreparedOperand.h"

// The strings of a line: views into the one block of text that its list
// keeps for all its strings, string i running from starts[i] to
// starts[i + 1].
class CommandStrings {
 public:
  CommandStrings() = default;
  CommandStrings(const char* text, const uint32_t* starts, size_t count) : text_(text), starts_(starts), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t i) const { return {text_ + starts_[i], starts_[i + 1] - starts_[i]}; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const char* text, const uint32_t* starts, size_t i) : text_(text), starts_(starts), i_(i) {}
    std::string_view operator*() const { return {text_ + starts_[i_], starts_[i_ + 1] - starts_[i_]}; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const char* text_ = nullptr;
    const uint32_t* starts_ = nullptr;
    size_t i_ = 0;
  };
  Iterator begin() const { return {text_, starts_, 0}; }
  Iterator end() const { return {text_, starts_, count_}; }

 private:
  const char* text_ = nullptr;
  const uint32_t* starts_ = nullptr;
  size_t count_ = 0;
};

struct EventCommand {
  static constexpr int32_t kEndCode = -1;

  std::span<const int32_t> arguments;
  uint8_t indent = 0;
  CommandStrings strings;
  std::span<const MoveRoute> routes;  // at most one, for commands that carry one
  // Filled when the list is prepared for running; empty: the plain form.
  std::span<const int32_t> flowData;
  std::span<const PreparedOperand> operands;

  int32_t Code() const { return arguments.empty() ? 0 : arguments[0]; }
};

struct CommandRecord {
  std::vector<int32_t> arguments{0};
  uint8_t indent = 0;
  std::vector<std::string> strings;
  std::vector<MoveRoute> routes;  // at most one is kept

  CommandRecord() = default;
  CommandRecord(std::vector<int32_t> arguments, uint8_t indent = 0, std::vector<std::string> strings = {},
                std::vector<MoveRoute> routes = {})
      : arguments(std::move(arguments)), indent(indent), strings(std::move(strings)), routes(std::move(routes)) {}
  CommandRecord(const EventCommand& command)  // NOLINT: a line of a list, copied out
      : arguments(command.arguments.begin(), command.arguments.end()),
        indent(command.indent),
        strings(command.strings.begin(), command.strings.end()),
        routes(command.routes.begin(), command.routes.end()) {}
};
