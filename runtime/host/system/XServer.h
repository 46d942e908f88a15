#pragma once
// Whether an X server answers at a display name: what tells a display
// nobody serves from a server that answered but offered SDL no screen for
// the window (an X server left without an active monitor).

bool HostXServerAnswers(const char* display);
