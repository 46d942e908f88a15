#pragma once
// Inside runtime/host/input only: the layer's IBus input context over
// libibus. Its signals update the input method's kept state
// (InputMethodState.h) when IbusDispatch runs them, on the calling thread.

#include <cstdint>
#include <string>

// Connects to the IBus daemon of the session and makes the context, waiting
// on the daemon about a second at most; false with the reason when no daemon
// answers in that time (one that did not is not asked again this run).
bool IbusOpen(std::string* why);
void IbusClose();
bool IbusIsOpen();
void IbusFocus(bool focused);
// True when the engine took the key.
bool IbusProcessKey(uint32_t keyval, uint32_t keycode, uint32_t state);
// Runs the signals that have arrived, without waiting for more.
void IbusDispatch();
void IbusReset();
// The engine converts: not a keyboard layout, and not in direct input.
bool IbusConverts();
// The character a keysym types (0 for none), from IBus's own table: the
// legacy keysyms (kana, Cyrillic, ...) as well as the Unicode ones.
uint32_t IbusKeyvalCharacter(uint32_t keyval);
