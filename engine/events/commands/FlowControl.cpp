// Branches, cases, loops and label jumps. A block is the run of lines whose
// indent is greater than that of the command opening it.

#include <algorithm>
#include <string>

#include "engine/events/variables/EscapeExpander.h"
#include "engine/events/EventInterpreter.h"
#include "runtime/ShiftJis.h"

namespace {

// Kinds 0 to 5 are >, >=, ==, <=, < and !=. Kind 6 holds when every bit of right is set in left:
// left 13 with right 5 is true, left 9 with right 5 is false. Any other kind is false.
bool Compare(int32_t kind, int32_t left, int32_t right) {
  switch (kind) {
    case 0: return left > right;
    case 1: return left >= right;
    case 2: return left == right;
    case 3: return left <= right;
    case 4: return left < right;
    case 5: return left != right;
    case 6: return (left & right) == right;
    default: return false;
  }
}

// A missing argument or string reads as 0 or as empty, so short commands need no checks.
int32_t Argument(const EventCommand& command, size_t index) {
  return index < command.arguments.size() ? command.arguments[index] : 0;
}

std::string StringArgument(const EventCommand& command, size_t index) {
  return index < command.strings.size() ? std::string(command.strings[index]) : std::string();
}

// Kind 0 tests equal, 1 tests different and 2 tests contains. An empty right text is contained in
// any text.
bool CompareTexts(int32_t kind, const std::string& left, const std::string& right) {
  switch (kind) {
    case 0: return left == right;
    case 1: return left != right;
    // A match never starts on the second half of a two-byte character.
    case 2:
      return right.empty() || ShiftJisFind(left.data(), left.size(), right.data(), right.size()) != left.size();
    default: return false;
  }
}

}  // namespace

// The plain form's result: 0, or the first condition that holds.
int32_t EventInterpreter::NumberBranchResult(const EventCommand& command) {
  // There are up to 15 conditions of three arguments each, starting at argument 2: left reference,
  // right reference or literal, and flags whose low four bits are the compare kind. For example,
  // condition k = 1 reads arguments 5, 6 and 7.
  const int32_t n = Argument(command, 1) & 15;
  for (int32_t k = 0; k < n; ++k) {
    const size_t base = 2 + 3 * static_cast<size_t>(k);
    const int32_t flags = Argument(command, base + 2);
    const int32_t left = GetArgValue(Argument(command, base));
    // Flag 0x10 takes the right argument as a literal number instead of a reference.
    const int32_t right = (flags & 0x10) ? Argument(command, base + 1) : GetArgValue(Argument(command, base + 1));
    if (Compare(flags & 15, left, right)) return k + 1;
  }
  return 0;
}

// In the prepared form, flow[1] is the condition count, flow[2..4] the compare kinds, flow[5..7]
// the line taken for each true condition and flow[8] the line taken when none holds. The operands
// are pairs of left and right cells.
bool EventInterpreter::NumberBranchPrepared(const EventCommandList& list, size_t at) {
  const EventCommandList::Arrays lines = list.Raw();
  const std::span<const int32_t> flow = lines.FlowData(at);
  const std::span<const PreparedOperand> operands = lines.Operands(at);
  const int32_t n = flow[1];
  const int32_t count = static_cast<int32_t>(list.size());
  int32_t result = 0;
  // Six cells cover the at most three conditions that DoNumberBranch lets through.
  int32_t* cells[6];
  bool resolved = true;
  // Resolution stops at the first operand that has no cell.
  for (int32_t i = 0; i < 2 * n && resolved; ++i) {
    cells[i] = OperandCell(operands[static_cast<size_t>(i)]);
    resolved = cells[i] != nullptr;
  }
  if (resolved) {
    for (int32_t k = 0; k < n; ++k) {
      if (Compare(flow[static_cast<size_t>(2 + k)], *cells[2 * k], *cells[2 * k + 1])) {
        result = k + 1;
        break;
      }
    }
  } else {
    // A cell went away: the plain reads decide, the prepared jumps still
    // hold (the cases after the bodies jump to the branch end).
    result = NumberBranchResult(list[at]);
  }
  // For example, result 2 jumps to flow[6]. An invalid target returns false, so DoNumberBranch
  // falls back to the plain form.
  const int32_t target = result > 0 ? flow[static_cast<size_t>(4 + result)] : flow[8];
  if (!IsJumpTarget(target, count)) return false;
  // The branch is marked taken before the jump, just as a matched case does.
  branchResults[lines.Indent(at)] = kTakenCase;
  line = target;
  return true;
}

bool EventInterpreter::DoNumberBranch(const EventCommandList& list) {
  const size_t at = static_cast<size_t>(line);
  const std::span<const int32_t> flow = list.FlowData(at);
  // The prepared path is tried only when the flow data has nine values, a count of 0 to 3 and two
  // operands per condition.
  if (flow.size() == 9 && flow[1] >= 0 && flow[1] <= 3 &&
      list.Operands(at).size() == static_cast<size_t>(2 * flow[1]) && NumberBranchPrepared(list, at)) {
    return true;
  }
  const EventCommand command = list[at];
  // Otherwise the result is left for the case lines at this indent to compare.
  branchResults[command.indent] = NumberBranchResult(command);
  return true;
}

bool EventInterpreter::DoStringBranch() {
  const EventCommand& command = Current();
  const int32_t n = Argument(command, 1) & 15;
  int32_t result = 0;
  for (int32_t k = 0; k < n; ++k) {
    // Each word holds the left string reference in its low 24 bits, a right-side selector in bits
    // 24 to 27 and the compare kind in its top four bits. With selector 0 the right side is string
    // k; otherwise it is the reference in argument 2 + n + k. For example, n = 2 puts the words in
    // arguments 2 and 3 and the references in 4 and 5.
    const uint32_t word = static_cast<uint32_t>(Argument(command, 2 + static_cast<size_t>(k)));
    const std::string left = GetArgString(static_cast<int32_t>(word & 0xFFFFFF));
    const std::string right = ((word >> 24) & 15) == 0 ? StringArgument(command, static_cast<size_t>(k))
                                                       : GetArgString(Argument(command, 2 + static_cast<size_t>(n + k)));
    if (CompareTexts(static_cast<int32_t>(word >> 28), left, right)) {
      result = k + 1;
      break;
    }
  }
  branchResults[command.indent] = result;
  return true;
}

// Code 401 or 420 may carry a prepared jump: kind 2 always jumps, and kind 1 jumps only when the
// case misses. line is set to one before the stored target, which is the value IsJumpTarget
// checked.
bool EventInterpreter::DoCase() {
  const EventCommand& command = Current();
  const int32_t code = command.arguments[0];
  const int32_t count = static_cast<int32_t>(CommandList()->size());
  const bool prepared = (code == 401 || code == 420) && command.flowData.size() >= 2 &&
                        IsJumpTarget(command.flowData[1] - 1, count);
  if (prepared && command.flowData[0] == 2) {
    line = command.flowData[1] - 1;
    return true;
  }
  // A case matches when its argument 1 equals the stored result. Replacing the result with
  // kTakenCase keeps the same number from matching a later case.
  if (branchResults[command.indent] == Argument(command, 1)) {
    branchResults[command.indent] = kTakenCase;
    return true;
  }
  if (prepared && command.flowData[0] == 1) {
    line = command.flowData[1] - 1;
    return true;
  }
  // With no prepared jump, a miss skips to the next line at this indent.
  return SkipToSameIndent();
}

bool EventInterpreter::DoBranchEnd(const EventCommandList& list) {
  branchResults[list.Indent(static_cast<size_t>(line))] = kTakenCase;
  return true;
}

void EventInterpreter::PushLoop(int32_t indent, int32_t remaining) {
  // When kMaxOpenLoops loops are open, the oldest is dropped to make room.
  if (loopStack.size() >= kMaxOpenLoops) loopStack.erase(loopStack.begin());
  loopStack.push_back({indent, remaining});
}

bool EventInterpreter::DoLoop() {
  // An endless loop is a count of 2000000000 passes.
  PushLoop(Current().indent, 2000000000);
  return true;
}

bool EventInterpreter::DoLoopCount() {
  const EventCommand& command = Current();
  const int32_t n = GetArgValue(Argument(command, 1));
  // remaining counts the passes after this one. n = 3 stores 2, and DoLoopEnd goes back while it
  // is above 0, so the body runs 3 times. n <= 0 stores 0 and leaves at once.
  PushLoop(command.indent, n <= 0 ? 0 : n - 1);
  if (GetArgValue(Argument(command, 1)) <= 0) BreakLoop();
  return true;
}

void EventInterpreter::BreakLoop() {
  if (loopStack.empty()) return;
  const EventCommandList& list = *CommandList();
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  const int32_t indent = loopStack.back().indent;
  // Searches forward, short of the list's last line, for a loop end (code 498, or 498000 to
  // 498999) at the loop's indent. If none is found, the line and the stack stay as they are.
  for (int32_t i = line + 1; i < last; ++i) {
    const EventCommand& c = list[static_cast<size_t>(i)];
    const int32_t code = c.arguments.empty() ? 0 : c.arguments[0];
    if (c.indent == indent && (code == 498 || code / 1000 == 498)) {
      line = i;
      loopStack.pop_back();
      return;
    }
  }
}

bool EventInterpreter::DoBreakLoop() {
  BreakLoop();
  return true;
}

// Continues the innermost loop: the count drops by one and line walks back to the nearest earlier
// line at the loop's indent. Callers check that the stack is not empty.
void EventInterpreter::LoopBack() {
  const EventCommandList& list = *CommandList();
  const int32_t indent = loopStack.back().indent;
  --loopStack.back().remaining;
  // A stack that does not match the list stops at the first line.
  while (line > 0) {
    --line;
    if (list.Indent(static_cast<size_t>(line)) == indent) return;
  }
}

// With no passes left, continuing leaves the loop instead.
bool EventInterpreter::DoLoopAgain() {
  if (loopStack.empty()) return true;
  if (loopStack.back().remaining > 0) {
    LoopBack();
  } else {
    BreakLoop();
  }
  return true;
}

bool EventInterpreter::DoLoopEnd(const EventCommandList& list) {
  if (loopStack.empty()) return true;
  // The last pass pops the loop and falls through past its end.
  if (loopStack.back().remaining <= 0) {
    loopStack.pop_back();
    return true;
  }
  const uint8_t indent = list.Indent(static_cast<size_t>(line));
  --loopStack.back().remaining;
  // Walks back to the nearest line at the loop end's indent. That line opens the block, since
  // lines of the body have a greater indent.
  while (line > 0) {
    --line;
    if (list.Indent(static_cast<size_t>(line)) == indent) break;
  }
  return true;
}

std::string EventInterpreter::LabelName(const EventCommand& command) {
  const std::string& name = StringArgument(command, 0);
  // Only names that hold escape codes or a leading number line change (and
  // have effects) when expanded.
  if (name.find('\\') == std::string::npos && (name.empty() || name[0] != '@')) return name;
  return ExpandMessageText(name, mapEventId, commonEventNumber, mapId, false, false, "", "", true);
}

bool EventInterpreter::DoJumpToLabel() {
  const EventCommand command = Current();
  const EventCommandList& list = *CommandList();
  const int32_t count = static_cast<int32_t>(list.size());
  const std::span<const int32_t> flow = command.flowData;
  if (flow.size() >= 3 && flow[0] == 1 && IsJumpTarget(flow[1], count) && flow[2] >= 0 &&
      flow.size() == 3 + 2 * static_cast<size_t>(flow[2])) {
    loopStack.clear();
    for (int32_t k = 0; k < flow[2]; ++k) PushLoop(flow[3 + 2 * static_cast<size_t>(k)], flow[4 + 2 * static_cast<size_t>(k)]);
    line = flow[1];
    return true;
  }
  // Otherwise the loop stack is rebuilt by scanning from the top: 170 opens an endless loop, 179
  // opens a loop with no passes left and 498 closes one. The scan stops at the first label (212)
  // whose name matches.
  loopStack.clear();
  const std::string name = LabelName(command);
  for (int32_t i = 0; i < count - 1; ++i) {
    const EventCommand& c = list[static_cast<size_t>(i)];
    const int32_t code = c.arguments.empty() ? 0 : c.arguments[0];
    if (code == 170) {
      PushLoop(c.indent, 2000000000);
    } else if (code == 179) {
      PushLoop(c.indent, 0);
    } else if (code == 498) {
      if (!loopStack.empty()) loopStack.pop_back();
    } else if (code == 212 && LabelName(c) == name) {
      line = i;
      return true;
    }
  }
  // With no match, the loop stack stays cleared and line is unchanged.
  return true;
}
