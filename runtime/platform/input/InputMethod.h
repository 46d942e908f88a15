#pragma once
// The input method as keyboard text input sees it: allowed while a
// key-input field exists; the composition string with its cursor and
// clauses, the candidate list and the open status, read from the window's
// input method (runtime/host/input/InputMethodContext.h) as its messages
// announce changes. Committed text goes into the key ring.

#include "runtime/host/window/WindowMessages.h"

// Switches the input method for the window on or off; off drops the
// composition and the candidate list.
void SetImeEnabled(bool on);
// The window procedure's handler of the input method's messages. 0.
int HandleImeMessage(const HostMessage& message);

// The window became active: while the method is enabled and open, its state
// is reset at the next pump pass (RunImeReset).
void RequestImeReset();
void RunImeReset();
void FreeImeCandidates();

// The kept candidate list: the count (0 when none is kept), the selected
// candidate, and a candidate's text with the bytes it may take at most.
int KeptCandidateCount();
int KeptCandidateSelection();
const char* KeptCandidateText(int index, int* room);

// How many characters the first bytes of text make (a character cut by the
// count counts); the count stops at the text's NUL.
int BytesToChars(const char* text, int bytes);
