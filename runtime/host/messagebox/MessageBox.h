#pragma once
// System message boxes (no owner window). Text and title are CP932. With a
// display the box is a small window of our own whose text is drawn with the
// fonts' glyph source (SDL's box, drawn with the X server's core fonts that
// lack Japanese, only when no window can be made); without one the text goes
// to stderr. Tests install a hook so that nothing ever waits for a click.

#include <cstdint>

enum class HostMessageBoxButtons { Ok, OkCancel };

// The answer: the button chosen, or how the box was closed.
constexpr int kHostAnswerOk = 1;
constexpr int kHostAnswerCancel = 2;

using HostMessageBoxHook = void (*)(const char* text, const char* title);

// Enter and Space choose OK; Esc and closing the window choose Cancel, or OK
// in a box without Cancel; so does a request to end. A box that reports the
// error the program ends on names that end's stderr line (UTF-8, with its
// line end), for the one box a request cannot close (see EndRequest.h).
int HostMessageBox(const char* text, const char* title, HostMessageBoxButtons buttons = HostMessageBoxButtons::Ok,
                   const char* errorLine = nullptr);

// Test seam: the hook sees every box instead of the user (the answer is OK).
// Null puts the real message box back.
void HostSetMessageBoxHook(HostMessageBoxHook hook);

// Test seam for the drawn box itself: called with the SDL id of its window
// each time it has been drawn and is about to wait for an event, so that a
// test can read the window and push the events it answers. Null: none.
using HostMessageBoxWatcher = void (*)(uint32_t windowId);
void HostSetMessageBoxWatcher(HostMessageBoxWatcher watcher);
