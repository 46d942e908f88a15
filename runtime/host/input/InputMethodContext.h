#pragma once
// The input method of the window: what the layer reads of the composition,
// its clauses, the candidate list and the open status, and the messages that
// announce their changes. An IBus input context of the layer's own feeds it
// where an IBus daemon answers on the desktop's message bus; elsewhere the
// window system's text editing events do (the composition and its cursor
// only; committed text then comes as typed characters).

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/host/window/WindowMessages.h"

// What an ImeComposition message says changed (its p1), and what
// HostImeCompositionString reads.
enum HostImeComposition : int32_t {
  kImeCompositionString = 0x0008,
  kImeClauses = 0x0020,
  kImeCursor = 0x0080,
  kImeResult = 0x0800,
};

// What an ImeNotify message says (its p1).
enum HostImeNotification : int32_t {
  kImeChangeCandidates = 3,
  kImeCloseCandidates = 4,
  kImeOpenCandidates = 5,
  kImeOpenStatusChanged = 8,
  kImeCandidatePosition = 9,
};

// The candidate list as one block of bytes: a header of six 32-bit words
// (block size, style, count, selection, page start, page size), one 32-bit
// offset from the block's start per candidate, then the candidates'
// NUL-terminated CP932 texts.
constexpr int kImeCandidateHeaderWords = 6;

// Switches the window's own input method context on (the first key-input
// field) or off (the last one gone, or the window destroyed). On: true when
// an IBus context was made; false keeps the window system's text input, and
// *why tells the reason.
bool HostImeOpenContext(std::string* why);
void HostImeCloseContext();
// An IBus daemon may answer on this session (an address is given, or the
// folder of its address files exists); cheap, it connects to nothing.
bool HostImeDaemonMayRun();
// True while the IBus context exists: keys then go to it, and the window
// system's own text input stays off.
bool HostImeUsesContext();
// The window gained or lost the activation.
void HostImeSetFocus(bool focused);

// Reads like the system's composition-string call: the composition or the
// result text (CP932, copied up to size bytes, no NUL; returns the bytes
// copied), the clause offsets (32-bit byte offsets, returns their bytes) or
// the cursor (returns the byte cursor; out is not used). A result is handed
// over once: the message that announced it reads it.
int HostImeCompositionString(int32_t which, void* out, int size);
// The candidate list's block: its size with out null or too small (0 when
// no list or an empty one is shown), else the bytes copied, or 0 when size
// is smaller than the list now needs.
int HostImeCandidateList(void* out, int size);
// Whether the input method converts: true on the window system's path;
// with IBus, the context's engine is not a keyboard layout and, where it
// reports an input mode, the mode is not direct input.
bool HostImeOpenStatus();
// Cancels the composition: the context is reset and the composition dropped.
void HostImeCancelComposition();

// One key of the window, as IBus names it: keyval, hardware keycode and
// modifier state (release included). The messages the key stands for are
// appended to out: the composition's when the engine took the key, else
// the key and its typed characters.
// The bit of state that marks a release, as IBus has it.
constexpr uint32_t kHostImeKeyReleased = 1u << 30;
void HostImeKey(uint32_t keyval, uint32_t keycode, uint32_t state, std::vector<HostMessage>& out);
// Runs what the context has to say (its signals, on this thread, without
// waiting) and appends the resulting messages.
void HostImePoll(std::vector<HostMessage>& out);

// The window system's text editing event: the composition (UTF-8) with its
// cursor in characters; empty ends the composition. Its messages go to out.
void HostImeTextEditing(const std::string& utf8, int cursorChars, std::vector<HostMessage>& out);
// Committed text of the window system's path arrived: the composition ends.
void HostImeTextCommitted(std::vector<HostMessage>& out);
