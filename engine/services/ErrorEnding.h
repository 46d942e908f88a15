#pragma once
// A game that ends because of an error tells the terminal it was started
// from: the first line of each error is kept as it is shown, and the
// program, ending on one, prints that line on stderr and exits 1.

#include <string>

// Keeps the first line of an error text (Shift-JIS) being shown.
void NoteErrorShown(const std::string& text);
// The game ends because of the error last shown.
void EndOnError();
bool EndedOnError();
// The first line of the error last shown; empty when none was.
const std::string& LastErrorShown();
// A fresh start: no error shown, none ending the game.
void ClearErrorEnding();
// Ends the program at once with exit code 1 after printing the text's first
// line on stderr.
[[noreturn]] void ExitOnError(const std::string& text);
