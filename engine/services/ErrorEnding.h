#pragma once
// A game that ends because of an error tells the terminal it was started
// from: each error is kept as it is shown, and the program, ending on one,
// prints it on stderr as one line and exits 1.

#include <string>

// Keeps an error text (Shift-JIS) being shown.
void NoteErrorShown(const std::string& text);
// The game ends because of the error last shown.
void EndOnError();
bool EndedOnError();
// The error last shown, whole; empty when none was.
const std::string& LastErrorShown();
// A fresh start: no error shown, none ending the game.
void ClearErrorEnding();
// Ends the program at once with exit code 1 after printing the text on
// stderr.
[[noreturn]] void ExitOnError(const std::string& text);
