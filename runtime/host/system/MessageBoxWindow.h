#pragma once
// The message box as a small window of our own: the painted picture of its
// layout in an SDL window (its surface, no renderer), waited on until an
// answer. It needs no other window and starts SDL's video itself when it is
// not running yet. Events meant for other windows are kept and put back in
// the queue when the box closes; a request to end the program closes the box
// and stays in the queue too.

#include <cstdint>

#include "runtime/host/system/MessageBox.h"

// False when no window could be made (no video, no face, no window or
// surface); `answer` is then untouched.
bool ShowDrawnMessageBox(const char* text, const char* title, HostMessageBoxButtons buttons,
                         HostMessageBoxWatcher watcher, int* answer);
