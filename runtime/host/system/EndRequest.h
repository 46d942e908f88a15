#pragma once
// The user's request to end the program from outside it: SIGINT (Ctrl+C),
// SIGTERM (kill, a service manager, timeout) and SIGHUP (the terminal
// closed), or a quit the window system gives while a message box is up.
// During play the request reaches the window as its close; at a message box
// it closes the box and the program ends instead of going on.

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
// signal ends the process at once, with the status an end during play gives.
void HostEndAtOnceOnSignal(bool on);

// Test seam: forgets the request.
void HostForgetEndRequest();
