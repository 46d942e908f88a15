// The variable operation: X = X (assign) (A (calc) B) over integer
// variables, in integer or real arithmetic, over one target or a run of
// them, and the text form for string targets.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/events/variables/EscapeExpander.h"
#include "engine/events/EventArithmetic.h"
#include "engine/events/EventInterpreter.h"
#include "engine/events/MapHooks.h"
#include "engine/events/variables/VariableId.h"
#include "engine/services/EngineRandom.h"
#include "engine/services/ErrorLocation.h"
#include "engine/services/ErrorScreen.h"

namespace {

// A target equal to this value names a database cell built from arguments 5-7: type 2, data 3,
// item 4 give 1100000000 + 2000000 + 300 + 4 = 1102000304.
constexpr int32_t kDatabaseMarker = 1100000000;
// The most further targets a range takes: the width of the widest run of
// plain variables. A count from event data beyond it would hold the frame
// for billions of accesses.
constexpr int32_t kMaxRangeCount = 100000;

// Missing arguments read as 0.
int32_t Argument(std::span<const int32_t> arguments, size_t index) {
  return index < arguments.size() ? arguments[index] : 0;
}

// IDs outside the variable range count as integer IDs.
bool IsIntegerId(int64_t id) { return !IsVariableIdInRange(id) || IsIntegerVariableId(static_cast<int32_t>(id)); }

// The ID an indirect value names: small values are normal variables.
int64_t IndirectId(int32_t value) { return value < 1000000 ? 2000000 + int64_t{value} : value; }

// Calc codes: 0 add, 1 subtract, 2 multiply, 3 divide, 4 remainder, 5 bitwise and, 6 random.
// Divisors of 0 become 1. For random, A=7 and B=3 give low 3 and range 5, so the result is 3 to 7.
int32_t IntegerCalc(int32_t calc, int32_t a, int32_t b) {
  switch (calc) {
    case 0: return ClampToTwoBillion(int64_t{a} + b);
    case 1: return ClampToTwoBillion(int64_t{a} - b);
    case 2: return ClampToTwoBillion(int64_t{a} * b);
    case 3: return WrappingDiv(a, b == 0 ? 1 : b);
    case 4: return WrappingRem(a, b == 0 ? 1 : b);
    case 5: return a & b;
    case 6: {
      // The range in 64 bits: abs(A - B) + 1 reaches 2^32, never 0.
      const int64_t low = a < b ? a : b;
      const uint64_t range = static_cast<uint64_t>(std::llabs(int64_t{a} - b)) + 1;
      const uint64_t r = EngineRandom(kRandomStep);
      return static_cast<int32_t>(low + static_cast<int64_t>(r % range));
    }
    default: return 0;
  }
}

// Truncation toward zero into 64 bits; values beyond +-2^62 saturate there.
int64_t Truncate(double v) {
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  // NaN fails v == v and gives 0.
  if (!(v == v)) return 0;
  if (v >= kLimit) return int64_t{1} << 62;
  if (v <= -kLimit) return -(int64_t{1} << 62);
  return static_cast<int64_t>(v);
}

// When the 64-bit product overflows, the result is +-2000000000 by the signs of the factors;
// otherwise it goes through ClampToTwoBillion.
int32_t SaturatedProduct(int64_t a, int64_t b) {
  int64_t p = 0;
  if (__builtin_mul_overflow(a, b, &p)) return (a < 0) != (b < 0) ? -2000000000 : 2000000000;
  return ClampToTwoBillion(p);
}

// Add, subtract and divide stay in double without clamping, so 7 / 2 gives 3.5. Multiply returns
// the exact 64-bit product unless ClampToTwoBillion changes it, in which case the clamped value is
// returned.
double RealCalc(int32_t calc, int32_t a, int32_t b) {
  switch (calc) {
    case 0: return double{1.0} * a + b;
    case 1: return double{1.0} * a - b;
    case 2: {
      const int64_t p = int64_t{a} * b;
      const int32_t s = ClampToTwoBillion(p);
      return s != p ? s : static_cast<double>(p);
    }
    case 3: return static_cast<double>(a) / (b == 0 ? 1 : b);
    case 4: return WrappingRem(a, b == 0 ? 1 : b);
    case 5: return a & b;
    default: return 0;
  }
}

// Assign codes: 0 set, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder, 6 max, 7 min, 8
// absolute value of r. Other codes return false, and nothing is stored. For example, x=10 and
// r=3.5 with code 4 give 10/3.5 = 2.857, truncated to 2.
bool RealAssign(int32_t assign, int32_t x, double r, int32_t& out) {
  switch (assign) {
    case 0: out = WrapToInt32(Truncate(r)); return true;
    case 1: out = ClampToTwoBillion(Truncate(x + r)); return true;
    case 2: out = ClampToTwoBillion(Truncate(x - r)); return true;
    case 3: {
      const int32_t s = SaturatedProduct(x, Truncate(r));
      // A saturated integer product is kept; otherwise the real product counts the fraction of r.
      // With x=3 and r=2.5, SaturatedProduct gives 6, which is not saturated, so Truncate(7.5) =
      // 7.
      out = (s == 2000000000 || s == -2000000000) ? s : ClampToTwoBillion(Truncate(x * r));
      return true;
    }
    case 4: out = WrapToInt32(Truncate(x / (r == 0 ? 1.0 : r))); return true;
    case 5: {
      const int64_t d = Truncate(r);
      // The divisor is r truncated, with 0 taken as 1: x=10 and r=3.7 give 10 % 3 = 1.
      out = static_cast<int32_t>(int64_t{x} % (d == 0 ? 1 : d));
      return true;
    }
    case 6: out = x >= r ? x : WrapToInt32(Truncate(r)); return true;
    case 7: out = x <= r ? x : WrapToInt32(Truncate(r)); return true;
    // This is the absolute value of r; x is not used.
    case 8: out = WrapToInt32(r >= 0 ? Truncate(r) : -Truncate(r)); return true;
    default: return false;
  }
}

}  // namespace

// The prepared path is taken only for eight flow entries, mode 1 or 2, three operands and cells
// that all resolve. Otherwise the raw arguments go through the plain path. The method always
// returns true.
bool EventInterpreter::DoVariableOperation(const EventCommandList& list) {
  const size_t at = static_cast<size_t>(line);
  const std::span<const int32_t> flow = list.FlowData(at);
  const std::span<const PreparedOperand> operands = list.Operands(at);
  if (flow.size() == 8 && (flow[0] == 1 || flow[0] == 2) && operands.size() == 3 &&
      VariableOperationPrepared(flow, operands)) {
    return true;
  }
  VariableOperationPlain(list.Arguments(at));
  return true;
}

// Mode 1 computes A calc B; mode 2 takes A alone. Add, subtract and multiply wrap here instead of
// clamping as the plain path does. A missing cell returns false before anything is written, so the
// caller's fallback is the only write.
bool EventInterpreter::VariableOperationPrepared(std::span<const int32_t> flow,
                                                 std::span<const PreparedOperand> operands) {
  int32_t* x = OperandCell(operands[0]);
  int32_t* a = OperandCell(operands[1]);
  int32_t* b = OperandCell(operands[2]);
  if (!x || !a || !b) return false;
  const int32_t assign = flow[1];
  const int32_t calc = flow[2];
  int32_t r = *a;
  if (flow[0] == 1) {
    switch (calc) {
      case 0: r = WrappingAdd(*a, *b); break;
      case 1: r = WrappingSub(*a, *b); break;
      case 2: r = WrappingMul(*a, *b); break;
      default: r = IntegerCalc(calc, *a, *b); break;
    }
  }
  switch (assign) {
    case 1: *x = WrappingAdd(*x, r); break;
    case 2: *x = WrappingSub(*x, r); break;
    case 3: *x = WrappingMul(*x, r); break;
    default: {
      int32_t out = 0;
      if (IntegerAssignment(assign, *x, r, out)) *x = out;
      break;
    }
  }
  return true;
}

// Flag bits: bit 0 goes to ClampToMillion, bit 1 selects real arithmetic, bits 2 and 3 make A and
// B literals, bit 4 makes the target indirect, bits 5 and 6 make A and B indirect, bits 8-11 hold
// assign, bits 12-15 hold calc, and bit 16 enables a range. For example, 0x10102 is real
// arithmetic with assign 1, calc 0 and a range.
void EventInterpreter::VariableOperationPlain(std::span<const int32_t> arguments) {
  const int32_t target = Argument(arguments, 1);
  const int32_t argA = Argument(arguments, 2);
  const int32_t argB = Argument(arguments, 3);
  const int32_t flags = Argument(arguments, 4);
  const int32_t assign = (flags >> 8) & 15;
  const int32_t calc = (flags >> 12) & 15;
  const bool marker = target == kDatabaseMarker;
  // The loop covers last + 1 targets: target 100 with count 2 touches 100, 101 and 102.
  const int32_t last = (flags & 0x10000) ? std::clamp(Argument(arguments, 5), 0, kMaxRangeCount) : 0;
  // Each call reads arguments 5-7 again through GetArgValue, so the cell ID is evaluated for the
  // ID and again for the current value.
  auto cellId = [&]() {
    const int32_t type = GetArgValue(Argument(arguments, 5));
    const int32_t data = GetArgValue(Argument(arguments, 6));
    const int32_t item = GetArgValue(Argument(arguments, 7));
    return int64_t{kDatabaseMarker} + int64_t{type} * 1000000 + int64_t{data} * 100 + item;
  };
  // An operand's value: an integer ID's value, or a text's leading number.
  auto readOperand = [&](int64_t id) {
    if (IsIntegerId(id)) return GetArgValue(id);
    const std::string text = GetArgString(id);
    return ReadTextNumber(text.data(), text.size());
  };
  for (int64_t i = 0; i <= last; ++i) {
    const int64_t first = int64_t{target} + i;
    // A run that leaves the 32-bit IDs names no further variable.
    if (!marker && !IsVariableIdInRange(first)) return;
    int64_t id = marker ? cellId() : first;
    if (flags & 0x10) id = GetArgValue(id);
    // A string target ends the whole command after its single write, so a range stops there.
    if (!IsIntegerId(id)) {
      const int64_t stringTarget = (flags & 0x10) ? GetArgValue(first) : id;
      std::string s1;
      if (assign == 1) s1 = GetArgString(stringTarget);
      int32_t a = argA;
      int32_t b = argB;
      if (flags & 0x20) a = GetArgValue(a);
      if (flags & 0x40) b = GetArgValue(b);
      // A nonzero A that is an integer ID or a literal cannot go into a string.
      if (a != 0 && (IsIntegerId(a) || (flags & 0x4))) {
        ShowErrorScreen("エラー：[変数操作] 格納先の内容が文字列なのに", "　　数値を格納しようとしました",
                        ErrorLocationText());
        return;
      }
      std::string s2;
      // Only calc 0 with a nonzero B supplies text, and a "<<ERROR>>" read is dropped. Assign 1
      // appends to the old string; every other assign replaces it.
      if (calc == 0 && b != 0) {
        std::string text = GetArgString(b);
        if (text != "<<ERROR>>") s2 = std::move(text);
      }
      s2 = ExpandMessageText(s2, mapEventId, commonEventNumber, mapId, false, false, "", "", true);
      SetVariableString(stringTarget, s1 + s2);
      return;
    }
    int32_t cur = GetArgValue(marker ? cellId() : first);
    int32_t a = (flags & 0x4) ? argA : readOperand(argA);
    int32_t b = (flags & 0x8) ? argB : readOperand(argB);
    // Indirect values below 1000000 name normal variables: A=5 reads ID 2000005.
    if (flags & 0x20) a = readOperand(IndirectId(a));
    if (flags & 0x40) b = readOperand(IndirectId(b));
    int64_t store = id;
    if (flags & 0x10) {
      // For an indirect target, cur first holds the pointer value and is then replaced by the
      // value it names.
      store = IndirectId(cur);
      cur = GetArgValue(store);
    }
    // A page refresh is requested before every integer store attempt, even for an assign code that
    // stores nothing.
    CurrentMapHooks().requestPageRefresh();
    int32_t value = 0;
    const bool stores = (flags & 0x2) ? RealAssign(assign, cur, RealCalc(calc, a, b), value)
                                      : IntegerAssignment(assign, cur, IntegerCalc(calc, a, b), value);
    // The value is stored only when the assign code was recognized.
    if (stores) SetVariableValue(store, ClampToMillion(flags & 1, value));
  }
}
