/*
 * Keeps gPlatform.textInput in step with the window's input method. HandleImeMessage reads the
 * composition, its cursor, clauses and candidates as the messages flag changes, and pushes
 * committed result bytes into the key ring. SetImeEnabled opens or closes the host context, and
 * switching off drops the composition and candidates. RequestImeReset only marks a stage, and
 * RunImeReset, called from ProcessTextInput, carries it out. The candidate list is kept as the raw
 * block the host returns and read as 32-bit words: word 2 is the count, word 3 the selection, and
 * the text offsets follow the header.
 */
#include "runtime/platform/input/InputMethod.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/ShiftJis.h"
#include "runtime/host/input/InputMethodContext.h"
#include "runtime/host/system/Clock.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/input/KeyRing.h"
#include "runtime/platform/base/TrackedAlloc.h"
#include "runtime/platform/system/LayerLifeCycle.h"
#include "runtime/platform/system/PlatformState.h"
#include "runtime/platform/window/MessagePump.h"

namespace {

// The wait after an open-status change lets the method settle first.
constexpr uint64_t kOpenStatusWaitMicroseconds = 2000;
// A clock that does not move still ends the wait.
constexpr int kOpenStatusWaitPasses = 64;

void FreeCandidates() {
  TextInputState& t = gPlatform.textInput;
  if (t.candidates) TrackedFree(t.candidates);
  t.candidates = nullptr;
  // A zero size makes KeptCandidateCount report no list.
  t.candidatesSize = 0;
}

void ClearComposition() {
  TextInputState& t = gPlatform.textInput;
  t.composition[0] = '\0';
  t.clauseCount = 0;
}

// The composition as the method holds it, cut at the buffer's end.
void ReadComposition() {
  TextInputState& t = gPlatform.textInput;
  // At most kCompositionBytes - 1 bytes are asked for so the NUL always fits; a negative count
  // clamps to 0 and leaves an empty string.
  const int bytes = HostImeCompositionString(kImeCompositionString, t.composition, kCompositionBytes - 1);
  t.composition[std::clamp(bytes, 0, kCompositionBytes - 1)] = '\0';
}

void ReadResult() {
  char result[kCompositionBytes];
  const int bytes = std::clamp(HostImeCompositionString(kImeResult, result, sizeof result), 0,
                               static_cast<int>(sizeof result));
  // Each byte goes in separately, so a two-byte character takes two ring entries; a negative count
  // pushes nothing.
  for (int i = 0; i < bytes; ++i) KeyRingPush(static_cast<uint8_t>(result[i]));
}

void ReadClauses() {
  TextInputState& t = gPlatform.textInput;
  const int bytes = HostImeCompositionString(kImeClauses, t.clauseOffsets, sizeof t.clauseOffsets);
  // The count is the number of whole 4-byte offsets written: 12 bytes give 3.
  t.clauseCount = std::clamp(bytes, 0, static_cast<int>(sizeof t.clauseOffsets)) / 4;
}

void ReadCandidates() {
  TextInputState& t = gPlatform.textInput;
  // A call with no buffer only asks for the size.
  const int size = HostImeCandidateList(nullptr, 0);
  if (size <= 0) {
    LogFormat("漢字変換候補のデータサイズが０でした  DefHWND:%x IMC:%x\n",
              static_cast<unsigned>(gPlatform.window.mainWindow), HostImeUsesContext() ? 1u : 0u);
    return;
  }
  // The old list is freed only once a positive size is known, so a zero-size report keeps the
  // previous list.
  FreeCandidates();
  t.candidates = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(size)));
  if (!t.candidates) {
    FatalErrorExitFormat("漢字変換候補を保存するメモリの確保に失敗しました( 確保しようとしたサイズ %d バイト )", size);
  }
  t.candidatesSize = size;
  // The second call fills the buffer; if it fails the list is dropped, so the count reads 0.
  if (HostImeCandidateList(t.candidates, size) <= 0) {
    FreeCandidates();
    LogFormat("漢字変換候補の取得に失敗しました  BufSize:%d\n", size);
  }
}

void ReadOpenStatus() { gPlatform.textInput.imeOpen = HostImeOpenStatus() ? 1 : 0; }

// The method settles in a few pump passes; then its open status is read.
void WaitAndReadOpenStatus() {
  TextInputState& t = gPlatform.textInput;
  // Any nested call during the wait returns at once, and the outer call reads the status when its
  // wait ends.
  if (t.openStatusWaiting) return;
  t.openStatusWaiting = 1;
  const uint64_t frequency = HostCounterFrequency();
  const uint64_t start = HostCounter();
  for (int pass = 0; pass < kOpenStatusWaitPasses; ++pass) {
    if (PumpMessages() == -1) break;
    // The wait ends after 2000 µs, when PumpMessages returns -1, or after 64 passes. With a
    // frequency of 10,000,000, 20,000 ticks make 2000 µs; a zero frequency ends after the first
    // pass.
    if (frequency == 0 || (HostCounter() - start) * 1000000 / frequency >= kOpenStatusWaitMicroseconds) break;
  }
  ReadOpenStatus();
  t.openStatusWaiting = 0;
}

// memcpy reads the word at any alignment; callers keep the index inside the block.
int32_t Word(const uint8_t* block, int index) {
  int32_t v = 0;
  std::memcpy(&v, block + index * 4, 4);
  return v;
}

}  // namespace

void SetImeEnabled(bool on) {
  TextInputState& t = gPlatform.textInput;
  // Nothing happens when the state is already the one asked for, so each further CreateTextInput
  // leaves the context alone.
  if ((t.imeEnabled != 0) == on) return;
  t.imeEnabled = on ? 1 : 0;
  if (on) {
    std::string why;
    // When the context cannot be made, the reason is logged once and HostEnableIme still runs.
    if (HostImeOpenContext(&why)) {
      HostImeSetFocus(gPlatform.window.active != 0);
    } else if (!t.imeFallbackLogged) {
      t.imeFallbackLogged = 1;
      LogFormat("ＩＢｕｓの入力コンテキストを作れませんでした(%s)。ウインドウシステムの入力メソッドを使います\n",
                why.c_str());
    }
  } else {
    HostImeCloseContext();
  }
  HostEnableIme(on);
  if (on) {
    ReadOpenStatus();
  } else {
    FreeCandidates();
    ClearComposition();
  }
}

int HandleImeMessage(const HostMessage& message) {
  TextInputState& t = gPlatform.textInput;
  switch (message.id) {
    case HostMessageId::ImeStartComposition:
      t.compositionCursor = 0;
      break;
    case HostMessageId::ImeEndComposition:
      ClearComposition();
      break;
    case HostMessageId::ImeComposition:
      if (message.p1 & kImeCompositionString) ReadComposition();
      // A commit also changes what remains composing, so the composition is read again after the
      // result.
      if (message.p1 & kImeResult) {
        ReadResult();
        ReadComposition();
      }
      if (message.p1 & kImeCursor) {
        // The host's cursor value is taken as a byte offset into the composition and turned into a
        // character count.
        t.compositionCursor = BytesToChars(t.composition, HostImeCompositionString(kImeCursor, nullptr, 0));
      }
      if (message.p1 & kImeClauses) ReadClauses();
      break;
    case HostMessageId::ImeNotify:
      switch (message.p1) {
        case kImeOpenCandidates:
        case kImeChangeCandidates:
        case kImeCandidatePosition:
          ReadCandidates();
          break;
        case kImeCloseCandidates:
          FreeCandidates();
          break;
        case kImeOpenStatusChanged:
          WaitAndReadOpenStatus();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 0;
}

void RequestImeReset() {
  const TextInputState& t = gPlatform.textInput;
  // A reset is marked only while the method is both enabled and open.
  if (t.imeEnabled && t.imeOpen) gPlatform.textInput.resetStage = 1;
}

void RunImeReset() {
  TextInputState& t = gPlatform.textInput;
  if (!t.resetStage) return;
  // Setting the saved text back as the composition has no counterpart in
  // the context: the composition is cancelled and stays so.
  std::memcpy(t.savedComposition, t.composition, sizeof t.savedComposition);
  HostImeCancelComposition();
  ClearComposition();
  ReadOpenStatus();
  t.resetStage = 0;
}

void FreeImeCandidates() { FreeCandidates(); }

int KeptCandidateCount() {
  const TextInputState& t = gPlatform.textInput;
  // A block shorter than the header holds no usable list.
  if (!t.candidates || t.candidatesSize < kImeCandidateHeaderWords * 4) return 0;
  const int count = Word(t.candidates, 2);
  const int room = (t.candidatesSize / 4) - kImeCandidateHeaderWords;
  // The reported count is capped at the 4-byte offset slots that fit after the header.
  return std::clamp(count, 0, room);
}

int KeptCandidateSelection() {
  const int count = KeptCandidateCount();
  // The selection is kept within 0 to count - 1.
  return count > 0 ? std::clamp(Word(gPlatform.textInput.candidates, 3), 0, count - 1) : 0;
}

const char* KeptCandidateText(int index, int* room) {
  const TextInputState& t = gPlatform.textInput;
  *room = 0;
  if (index < 0 || index >= KeptCandidateCount()) return "";
  const int32_t at = Word(t.candidates, kImeCandidateHeaderWords + index);
  // An offset outside the block gives "" with room 0. room counts the bytes up to the block's end,
  // and the text need not end with a NUL inside them.
  if (at < 0 || at >= t.candidatesSize) return "";
  *room = t.candidatesSize - at;
  return reinterpret_cast<const char*>(t.candidates) + at;
}

int BytesToChars(const char* text, int bytes) {
  int chars = 0;
  // The walk stops at a NUL or when i reaches bytes, so a two-byte character starting at bytes - 1
  // still counts: "a" followed by a two-byte character gives 2 for bytes 2.
  for (int i = 0; i < bytes && text[i] != '\0'; i += ShiftJisCharLength(text + i)) ++chars;
  return chars;
}
