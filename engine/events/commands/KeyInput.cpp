// Command 123: stores which key the player presses, read once or waited for.

#include <algorithm>

#include "engine/events/EventInterpreter.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/SystemState.h"
#include "engine/services/InputState.h"

namespace {

int32_t Argument(const EventCommand& command, size_t index) {
  return index < command.arguments.size() ? command.arguments[index] : 0;
}

// Bits 8 to 11 pick the device: 0 for buttons and directions, 1 for keyboard, 2 for pad.
int32_t DeviceOf(int32_t flags) { return (flags >> 8) & 15; }

}  // namespace

bool EventInterpreter::DoKeyInput() {
  const EventCommand& command = Current();
  const int32_t flags = Argument(command, 2);
  keyInputMemory = 0;
  // Flag 0x1000 together with a fourth argument fills the value handed to the keyboard and pad
  // queries; otherwise that value is 0.
  if ((flags & 0x1000) && command.arguments.size() >= 4) keyInputMemory = GetArgValue(command.arguments[3]);
  // Flag 0x80 waits, so polling continues until a key is given.
  if (flags & 0x80) {
    waitingForKeyInput = true;
    // A key held now is remembered, so it does not count until pressed again.
    if (DeviceOf(flags) == 1) KeyboardKeyQuery(true, false, keyboardLastKey, -1);
    if (DeviceOf(flags) == 2) PadButtonQuery(true, false, padLastKey, -1);
    return true;
  }
  PollKeyInput();
  return true;
}

void EventInterpreter::PollKeyInput() {
  // Nothing is polled while a loaded state is in effect or while the text entry result is 1.
  if (SystemStateHub.stateLoaded || RootRunner.textEntryResult == 1) return;
  const bool wait = waitingForKeyInput;
  EventCommandList* list = CommandList();
  // While waiting, the command is looked up one line before line. A missing list or an index
  // outside it ends the wait.
  const int64_t at = int64_t{line} - (wait ? 1 : 0);
  if (!list || at < 0 || at >= static_cast<int64_t>(list->size())) {
    waitingForKeyInput = false;
    return;
  }
  const EventCommand& command = (*list)[static_cast<size_t>(at)];
  const int32_t flags = Argument(command, 2);
  const int32_t target = Argument(command, 1);

  int32_t r = 0;
  switch (DeviceOf(flags)) {
    case 1: r = KeyboardKeyQuery(false, wait, keyboardLastKey, keyInputMemory); break;
    case 2: r = PadButtonQuery(false, wait, padLastKey, keyInputMemory); break;
    case 0: {
      // Held without waiting, a new press while waiting; with its repeat
      // switch on, decide or cancel also comes at the held button's repeats.
      auto button = [&](int32_t b) -> int32_t {
        return wait ? Input.buttonsPressed[static_cast<size_t>(b)] : Input.buttonsHeld[static_cast<size_t>(b)];
      };
      auto repeating = [&](int32_t b, int32_t repeatSwitch, int32_t repeat) {
        return repeatSwitch == 1 ? std::max(button(b), repeat) : button(b);
      };
      auto key = [&](Direction d) -> int32_t {
        const size_t k = static_cast<size_t>(d);
        if (!wait) return Input.directionKeys[k];
        return Input.directionPressed[k] || (Input.directionKeys[k] && Input.direction4Repeat != 0);
      };
      // Decide gives 10, cancel 11 and sub 12. They are tried in that order, each only when its
      // flag (0x10, 0x20 or 0x40) is set.
      if (r == 0 && (flags & 0x10)) r = 10 * repeating(kButtonDecide, RootRunner.keyInputValues[0], Input.decideRepeat);
      if (r == 0 && (flags & 0x20)) r = 11 * repeating(kButtonCancel, RootRunner.keyInputValues[1], Input.cancelRepeat);
      if (r == 0 && (flags & 0x40)) r = 12 * button(kButtonSub);
      if (r != 0) break;
      // The low four bits then pick directions. 1 and 2 give the four- or eight-way value, and 3
      // to 6 give a single key: 8 up, 2 down, 4 left, 6 right. 7 and 8 take the larger of a pair,
      // so up beats down and right beats left when both are on.
      switch (flags & 15) {
        case 1: r = wait ? Input.direction4Repeat : Input.direction4; break;
        case 2: r = wait ? Input.direction8Repeat : Input.direction8; break;
        case 3: r = 8 * key(kUp); break;
        case 4: r = 2 * key(kDown); break;
        case 5: r = 4 * key(kLeft); break;
        case 6: r = 6 * key(kRight); break;
        case 7: r = std::max(8 * key(kUp), 2 * key(kDown)); break;
        case 8: r = std::max(4 * key(kLeft), 6 * key(kRight)); break;
        default: break;
      }
      break;
    }
    default: break;
  }
  // A wait stores only a nonzero result and then ends, while a single read stores 0 as well.
  if (wait) {
    if (r == 0) return;
    waitingForKeyInput = false;
  }
  SetVariableValue(target, r);
}
