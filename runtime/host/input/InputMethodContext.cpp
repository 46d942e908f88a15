/*
 * Keeps the input method's state for the host: the composition, committed results and candidate
 * list, all in CP932, plus the HostMessages they cause. IBus signal handlers call the Ime*
 * functions while IbusDispatch runs. Those functions only update gKept and queue messages in
 * gKept.pending. HostImeKey, HostImePoll and the text-editing calls run the dispatch where a
 * context is in use, then move the queued messages to the caller. HostImeCompositionString and
 * HostImeCandidateList read the kept state back, and keys are typed as they are whenever no IBus
 * context is open.
 */
#include "runtime/host/input/InputMethodContext.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "runtime/host/input/IbusInputContext.h"
#include "runtime/host/input/InputMethodState.h"
#include "runtime/host/system/HeadlessVideoDriver.h"
#include "runtime/host/system/TextConversion.h"

namespace {

// The Control and Mod1 bits of the key state, as IBus and X11 number modifiers.
constexpr uint32_t kControlMask = 1u << 2;
constexpr uint32_t kAltMask = 1u << 3;

// Shared by the signal handlers that write it and the host entry points that read it.
struct KeptInput {
  bool context = false;  // the IBus context is in use
  std::string composition;  // CP932
  int32_t cursorBytes = 0;
  // From the first clause to the last, e.g. "あい" split after one character gives {0, 2, 4}.
  std::vector<int32_t> clauses;  // byte offsets, 0 and the end included
  bool composing = false;
  // Filled by ImeCommit; HostImeCompositionString takes them out one at a time, oldest first.
  std::deque<std::string> results;  // CP932, in the order committed
  std::vector<std::string> candidates;  // CP932
  int32_t selection = 0;
  int32_t pageSize = 1;
  bool candidatesShown = false;
  // Messages posted by the handlers and not yet handed out; TakePending empties it into the
  // caller's list in posted order.
  std::vector<HostMessage> pending;
};

KeptInput gKept;

// The composition is gone: no text, clauses or cursor, and none under way.
void ClearComposition(KeptInput& k) {
  k.composition.clear();
  k.clauses.clear();
  k.cursorBytes = 0;
  k.composing = false;
}

void Post(HostMessageId id, int32_t p1 = 0) {
  HostMessage m;
  m.id = id;
  m.p1 = p1;
  gKept.pending.push_back(m);
}

void TakePending(std::vector<HostMessage>& out) {
  out.insert(out.end(), gKept.pending.begin(), gKept.pending.end());
  gKept.pending.clear();
}

// The first n characters of UTF-8 text.
std::string Utf8Prefix(const std::string& utf8, int n) {
  // Counts lead bytes and skips continuation bytes (10xxxxxx), e.g. "あい" (3 bytes each) with n = 1
  // gives the first 3 bytes; an n past the text's end gives the whole text.
  size_t i = 0;
  for (int k = 0; k < n && i < utf8.size(); ++k) {
    ++i;
    while (i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return utf8.substr(0, i);
}

// A character offset becomes a CP932 byte offset by converting the prefix: in "aあ", 2 characters
// give 1 + 2 = 3 bytes. A negative count gives 0.
int32_t Cp932Bytes(const std::string& utf8, int chars) {
  return static_cast<int32_t>(Utf8ToCp932(Utf8Prefix(utf8, std::max(chars, 0))).size());
}

// The arrow keys and their keypad forms, and both Delete keysyms; any other key is kHostKeyOther.
HostKey HostKeyOf(uint32_t keyval) {
  switch (keyval) {
    case 0xFFFF:  // Delete
    case 0xFF9F:  // KP_Delete
      return kHostKeyDelete;
    case 0xFF51:
    case 0xFF96:
      return kHostKeyLeft;
    case 0xFF52:
    case 0xFF97:
      return kHostKeyUp;
    case 0xFF53:
    case 0xFF98:
      return kHostKeyRight;
    case 0xFF54:
    case 0xFF99:
      return kHostKeyDown;
    default:
      return kHostKeyOther;
  }
}

// The control character a key types, -1 for none: Enter (a line feed with
// Ctrl), Backspace, Tab, Escape, Ctrl+letter.
int ControlCharacterOf(uint32_t keyval, uint32_t state) {
  const bool ctrl = (state & kControlMask) != 0;
  switch (keyval) {
    case 0xFF0D:  // Return
    case 0xFF8D:  // KP_Enter
      return ctrl ? 0x0A : 0x0D;
    case 0xFF08:
      return 0x08;
    case 0xFF09:
      return 0x09;
    case 0xFF1B:
      return 0x1B;
    default:
      break;
  }
  // OR with 0x20 lowercases the letter, so Ctrl+C (0x43 to 0x63) gives 3 and Ctrl+A gives 1.
  if (ctrl && ((keyval >= 'a' && keyval <= 'z') || (keyval >= 'A' && keyval <= 'Z'))) {
    return static_cast<int>((keyval | 0x20) - 'a') + 1;
  }
  return -1;
}

// Encodes one code point; a value at or past 0x110000 gives an empty string.
std::string Utf8Of(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// A key pressed as it is: the key, then what it types.
void AppendTypedKey(uint32_t keyval, uint32_t state, std::vector<HostMessage>& out) {
  HostMessage key;
  key.id = HostMessageId::KeyDown;
  key.p1 = HostKeyOf(keyval);
  out.push_back(key);
  HostMessage c;
  c.id = HostMessageId::Char;
  const int control = ControlCharacterOf(keyval, state);
  if (control >= 0) {
    c.p1 = control;
    out.push_back(c);
    return;
  }
  const uint32_t code = IbusKeyvalCharacter(keyval);
  // A keysym with no character comes back as 0 and types nothing, as do other control codes, DEL
  // and any key held with Ctrl or Alt; only the KeyDown is sent then.
  if (code < 0x20 || code == 0x7F || (state & (kControlMask | kAltMask)) != 0) return;
  // Each CP932 byte is its own Char message, so a double-byte character sends two.
  for (const char b : Utf8ToCp932(Utf8Of(code))) {
    c.p1 = static_cast<uint8_t>(b);
    out.push_back(c);
  }
}

// Headless drivers give no keys at all; of the display systems with keys,
// only X11's reach the context.
bool DisplaySystemPassesKeys(std::string* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // With no driver to name, keys are taken to pass and the name stays empty.
  if (!driver) return true;
  *name = driver;
  return *name == "x11" || HostIsHeadlessVideoDriver(driver);
}

}  // namespace

// Empty text ends the composition, posting ImeEndComposition only if one was under way. Other text
// posts ImeStartComposition first when none was, and converts the character offsets to CP932 byte
// offsets. Clauses are flagged only when some were given.
void ImeSetComposition(const std::string& utf8, int cursorChars, const std::vector<int>& clauseChars) {
  KeptInput& k = gKept;
  if (utf8.empty()) {
    if (k.composing) Post(HostMessageId::ImeEndComposition);
    ClearComposition(k);
    return;
  }
  if (!k.composing) Post(HostMessageId::ImeStartComposition);
  k.composing = true;
  k.composition = Utf8ToCp932(utf8);
  k.cursorBytes = Cp932Bytes(utf8, cursorChars);
  k.clauses.clear();
  for (const int chars : clauseChars) k.clauses.push_back(Cp932Bytes(utf8, chars));
  Post(HostMessageId::ImeComposition,
       kImeCompositionString | kImeCursor | (clauseChars.empty() ? 0 : kImeClauses));
}

// Empty commits are dropped; each other one adds a result and a message telling the reader to
// fetch it.
void ImeCommit(const std::string& utf8) {
  if (utf8.empty()) return;
  gKept.results.push_back(Utf8ToCp932(utf8));
  Post(HostMessageId::ImeComposition, kImeResult);
}

// Hiding posts a close only if the list was shown. Showing posts an open the first time and a
// change after that. A page size of at least 1 keeps HostImeCandidateList's page start from
// dividing by zero.
void ImeSetCandidates(const std::vector<std::string>& utf8, int selection, int pageSize, bool shown) {
  KeptInput& k = gKept;
  if (!shown) {
    if (k.candidatesShown) Post(HostMessageId::ImeNotify, kImeCloseCandidates);
    k.candidatesShown = false;
    k.candidates.clear();
    return;
  }
  k.candidates.clear();
  for (const std::string& c : utf8) k.candidates.push_back(Utf8ToCp932(c));
  k.selection = selection;
  k.pageSize = std::max(pageSize, 1);
  Post(HostMessageId::ImeNotify, k.candidatesShown ? kImeChangeCandidates : kImeOpenCandidates);
  k.candidatesShown = true;
}

void ImeOpenStatusMayHaveChanged() { Post(HostMessageId::ImeNotify, kImeOpenStatusChanged); }

void ImeForwardKey(uint32_t keyval, uint32_t state) {
  // Forwarded key releases type nothing.
  if ((state & kHostImeKeyReleased) == 0) AppendTypedKey(keyval, state, gKept.pending);
}

void ImeForget() {
  KeptInput& k = gKept;
  ClearComposition(k);
  k.results.clear();
  k.candidates.clear();
  k.candidatesShown = false;
}

// The display check comes first, then a cheap look at the environment, so that IbusOpen runs only
// when a daemon may answer. Kept state is cleared on success so that nothing from before carries
// into the new context.
bool HostImeOpenContext(std::string* why) {
  KeptInput& k = gKept;
  if (k.context) return true;
  std::string reason;
  std::string driver;
  if (!DisplaySystemPassesKeys(&driver)) {
    reason = "the display system " + driver + " passes no keys to IBus";
  } else if (!HostImeDaemonMayRun()) {
    // Nothing of IBus's client library is started for nothing.
    reason = "no IBus address on this session";
  } else if (IbusOpen(&reason)) {
    ImeForget();
    k.context = true;
    return true;
  }
  *why = reason;
  return false;
}

void HostImeCloseContext() {
  KeptInput& k = gKept;
  if (!k.context) return;
  IbusClose();
  ImeForget();
  // Messages the closed context posted are dropped, not handed out later.
  k.pending.clear();
  k.context = false;
}

bool HostImeUsesContext() { return gKept.context; }

// True when IBUS_ADDRESS is set, or when an ibus/bus folder exists under XDG_CONFIG_HOME, or
// failing that under ~/.config; false with neither variable set.
bool HostImeDaemonMayRun() {
  const char* address = std::getenv("IBUS_ADDRESS");
  if (address && *address) return true;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (config && *config) {
    folder = config;
  } else if (home && *home) {
    folder = std::string(home) + "/.config";
  } else {
    return false;
  }
  struct stat info = {};
  return stat((folder + "/ibus/bus").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void HostImeSetFocus(bool focused) {
  if (gKept.context) IbusFocus(focused);
}

// A null out asks for the size; otherwise at most size bytes are copied. A result is popped only
// when out is given, so a size query followed by a read returns the same result.
int HostImeCompositionString(int32_t which, void* out, int size) {
  KeptInput& k = gKept;
  size = std::max(size, 0);
  auto copy = [&](const void* from, int bytes) {
    if (!out) return bytes;
    const int n = std::min(bytes, size);
    std::memcpy(out, from, static_cast<size_t>(n));
    return n;
  };
  switch (which) {
    case kImeCompositionString:
      return copy(k.composition.data(), static_cast<int>(k.composition.size()));
    case kImeResult: {
      if (k.results.empty()) return 0;
      const std::string result = k.results.front();
      if (out) k.results.pop_front();
      return copy(result.data(), static_cast<int>(result.size()));
    }
    case kImeCursor:
      return k.cursorBytes;
    case kImeClauses: {
      const int bytes = static_cast<int>(k.clauses.size() * sizeof(int32_t));
      // Only whole int32 offsets are copied: a size of 10 copies 8 bytes, two offsets.
      return copy(k.clauses.data(), out ? std::min(bytes, size / 4 * 4) : bytes);
    }
    default:
      return 0;
  }
}

// The block holds a header of kImeCandidateHeaderWords int32 words, then one offset per candidate
// measured from the block's start, then the NUL-terminated strings. The header gives total size,
// 1, count, selection, page start and page size; for example, selection 7 with page size 5 starts
// the page at 5. A null out returns the size needed, and a size too small returns 0.
int HostImeCandidateList(void* out, int size) {
  const KeptInput& k = gKept;
  if (!k.candidatesShown || k.candidates.empty()) return 0;
  const int count = static_cast<int>(k.candidates.size());
  std::vector<uint8_t> block(static_cast<size_t>(kImeCandidateHeaderWords + count) * 4);
  std::vector<int32_t> offsets;
  for (const std::string& c : k.candidates) {
    offsets.push_back(static_cast<int32_t>(block.size()));
    block.insert(block.end(), c.begin(), c.end());
    block.push_back(0);
  }
  const int32_t selection = std::clamp(k.selection, 0, count - 1);
  const int32_t header[kImeCandidateHeaderWords] = {static_cast<int32_t>(block.size()), 1, count, selection,
                                                    k.pageSize * (selection / k.pageSize), k.pageSize};
  std::memcpy(block.data(), header, sizeof header);
  std::memcpy(block.data() + sizeof header, offsets.data(), offsets.size() * 4);
  const int needed = static_cast<int>(block.size());
  if (!out) return needed;
  if (size < needed) return 0;
  std::memcpy(out, block.data(), block.size());
  return needed;
}

// Without an IBus context the input method counts as open.
bool HostImeOpenStatus() { return gKept.context ? IbusConverts() : true; }

// The composition is dropped without posting ImeEndComposition.
void HostImeCancelComposition() {
  if (gKept.context) IbusReset();
  ClearComposition(gKept);
}

// The engine gets the key first, and its signals are dispatched at once, so the messages they
// queue come before anything this key adds. A release hands out only those messages. A key the
// engine took becomes one KeyDown of kHostKeyOther followed by them. Any other key hands them out
// and is then typed as it is.
void HostImeKey(uint32_t keyval, uint32_t keycode, uint32_t state, std::vector<HostMessage>& out) {
  const bool taken = gKept.context && IbusProcessKey(keyval, keycode, state);
  // What the engine said while it took the key comes with it.
  if (gKept.context) IbusDispatch();
  if ((state & kHostImeKeyReleased) != 0) {
    TakePending(out);
    return;
  }
  if (taken) {
    HostMessage processed;
    processed.id = HostMessageId::KeyDown;
    processed.p1 = kHostKeyOther;
    out.push_back(processed);
    TakePending(out);
    return;
  }
  TakePending(out);
  AppendTypedKey(keyval, state, out);
}

void HostImePoll(std::vector<HostMessage>& out) {
  if (gKept.context) IbusDispatch();
  TakePending(out);
}

// Text from the window system's input method, which gives no clauses.
void HostImeTextEditing(const std::string& utf8, int cursorChars, std::vector<HostMessage>& out) {
  ImeSetComposition(utf8, cursorChars, {});
  TakePending(out);
}

// Only ends the composition; no result is queued here.
void HostImeTextCommitted(std::vector<HostMessage>& out) {
  ImeSetComposition("", 0, {});
  TakePending(out);
}
