#pragma once
// The message box as a small window of our own: the painted picture of its
// layout in an SDL window (its surface, no renderer), waited on until an
// answer. It needs no other window, and opens the window system (for good)
// when it is not open yet. Events meant for other windows are kept and put back in
// the queue when the box closes; a request to end the program closes the box
// and stays in the queue too.

#include <cstdint>

#include "runtime/host/messagebox/MessageBox.h"

enum class DrawnBox {
  Answered,
  // SDL's video could not start: the window system offers no screen, where
  // no other box would be seen either.
  NoScreen,
  // No face, window or surface could be had.
  NotDrawn,
};

// `answer` is set only when the box was Answered.
DrawnBox ShowDrawnMessageBox(const char* text, const char* title, HostMessageBoxButtons buttons,
                             HostMessageBoxWatcher watcher, int* answer);
