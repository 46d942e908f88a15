#pragma once
// The user's request to end the program from outside it: SIGINT (Ctrl+C),
// SIGTERM (kill, a service manager, timeout) and SIGHUP (the terminal
// closed), or a quit the window system gives while a message box is up.
// Once the game has its window the request reaches the window as its close;
// at a message box it closes the box with its close answer.

// Catches the three signals from now on, each one noting the request (a
// signal the program was started ignoring, as under nohup, stays ignored).
// A signal that comes again is the same request: timeout and service
// managers send it to the process and to its group, twice within moments.
void HostCatchEndSignals();

// Whether an end was requested, by a signal or HostNoteEndRequest.
bool HostEndRequested();

// A request to end that came another way (the window system's quit while a
// box was up, which nobody else will see).
void HostNoteEndRequest();

// True once for each request: the message pump turns it into the window's
// close.
bool HostTakeEndRequestForWindow();

// SDL's own message box cannot be closed from outside: while it is up a
// signal ends the process at once. A box that reports the error the program
// ends on passes that end's stderr line (with its line end): the signal
// writes it and ends with status 1, as the error's own end does; without
// one the status is 0, as an end during play gives. The line is copied into
// storage of its own. SDL shows that box in a forked process: a process
// forked while it is up ends with the player, passes a signal it gets to
// the player, and leaves the player's output and lock alone.
void HostEndAtOnceOnSignal(const char* errorLine);
void HostStopEndingAtOnce();

// Test seam: forgets the request.
void HostForgetEndRequest();
