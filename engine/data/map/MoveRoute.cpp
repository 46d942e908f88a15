#include "engine/data/map/MoveRoute.h"

#include <algorithm>
#include <cstring>

#include "runtime/ShiftJis.h"

namespace {

// The record stores the options in this order.
constexpr int kRecordOptionOrder[6] = {1, 2, 3, 0, 4, 5};

// Code, argument count and text length.
constexpr int64_t kSmallestStepBytes = 3;
constexpr size_t kMaxStepArguments = 255;
constexpr size_t kMaxStepText = 254;

// Reads one step; with store set, adds it to the steps, else counts the
// words it takes.
template <bool kStore>
bool ReadStep(ByteCursor& in, MoveRouteSteps& steps, size_t& words) {
  uint8_t code = 0;
  uint8_t argumentCount = 0;
  if (!in.ReadU8(code) || !in.ReadU8(argumentCount)) return false;
  if (!in.CountFits(argumentCount, 4)) return false;
  int32_t arguments[255];
  if (!in.ReadI32Array(arguments, argumentCount)) return false;
  uint8_t textLength = 0;
  char text[256];
  if (!in.ReadU8(textLength) || !in.ReadBytes(text, textLength)) return false;
  const std::string_view kept(text, static_cast<size_t>(std::find(text, text + textLength, '\0') - text));
  if constexpr (kStore) {
    steps.Add(code, {arguments, argumentCount}, kept);
  } else {
    words += argumentCount + MoveRouteSteps::TextWords(kept.size());
  }
  return true;
}

// Longest prefix of text, cut at a character boundary, that fits in limit bytes.
size_t FittingTextLength(std::string_view text, size_t limit) {
  size_t length = 0;
  while (int n = ShiftJisCharLengthIn(text.data() + length, text.size() - length)) {
    if (length + static_cast<size_t>(n) > limit) break;
    length += static_cast<size_t>(n);
  }
  return length;
}

}  // namespace

void MoveRouteSteps::Add(uint8_t code, std::span<const int32_t> arguments, std::string_view text) {
  const auto begin = reinterpret_cast<uintptr_t>(words_.data());
  const auto end = reinterpret_cast<uintptr_t>(words_.data() + words_.size());
  const auto inBlock = [&](const void* p) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    return at >= begin && at < end;
  };
  if (inBlock(arguments.data()) || inBlock(text.data())) {
    // A step of this route itself: the block may move while it is added.
    const MoveRouteStep copy{code, {arguments.begin(), arguments.end()}, std::string(text)};
    Add(copy.code, copy.arguments, copy.text);
    return;
  }
  Entry e;
  e.first = static_cast<uint32_t>(words_.size());
  e.code = code;
  e.argumentCount = static_cast<uint8_t>(std::min<size_t>(arguments.size(), 255));
  text = text.substr(0, std::min<size_t>(text.find('\0'), 255));
  e.textLength = static_cast<uint8_t>(text.size());
  words_.insert(words_.end(), arguments.begin(), arguments.begin() + e.argumentCount);
  const size_t textAt = words_.size();
  words_.resize(textAt + TextWords(text.size()), 0);
  if (!text.empty()) std::memcpy(words_.data() + textAt, text.data(), text.size());
  entries_.push_back(e);
}

void MoveRouteSteps::Reserve(size_t steps, size_t words) {
  entries_.reserve(entries_.size() + steps);
  words_.reserve(words_.size() + words);
}

bool MoveRoute::Read(ByteCursor& in) {
  uint8_t bytes[6];
  int32_t stepCount = 0;
  if (!in.ReadBytes(bytes, 6)) return false;
  for (int i = 0; i < 6; ++i) options[kRecordOptionOrder[i]] = bytes[i];
  if (!in.ReadCount(stepCount, kSmallestStepBytes, kMaxSteps)) return false;
  // A first walk checks the steps and counts what they hold, so that the
  // steps are made at their size.
  steps.clear();
  const int32_t start = in.Position();
  size_t words = 0;
  for (int32_t i = 0; i < stepCount; ++i) {
    if (!ReadStep<false>(in, steps, words)) return false;
  }
  steps.Reserve(static_cast<size_t>(stepCount), words);
  in.Seek(start);
  for (int32_t i = 0; i < stepCount; ++i) ReadStep<true>(in, steps, words);
  return true;
}

bool MoveRoute::Write(SaveBuffer& out) const {
  for (int i = 0; i < 6; ++i) out.WriteU8(options[kRecordOptionOrder[i]]);
  out.WriteI32(static_cast<int32_t>(steps.size()));
  for (const MoveRouteStepView step : steps) {
    const size_t argumentCount = std::min(step.arguments.size(), kMaxStepArguments);
    const size_t textLength = FittingTextLength(step.text, kMaxStepText);
    out.WriteU8(step.code);
    out.WriteU8(static_cast<uint8_t>(argumentCount));
    out.WriteBytes(step.arguments.data(), static_cast<int64_t>(argumentCount) * 4);
    out.WriteU8(static_cast<uint8_t>(textLength + 1));
    out.WriteBytes(step.text.data(), static_cast<int64_t>(textLength));
    out.WriteU8(0);
  }
  return !out.Overrun();
}
