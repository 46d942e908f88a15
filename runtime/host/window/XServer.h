#pragma once
// A connection of the program's own to the X server at a display name. It
// tells a display nobody serves from a server that answers, and whether that
// server has a screen for a window; while it is held the server has a client
// and does not reset (an X server resets when its last client leaves, and
// refuses connections meanwhile).

struct _XDisplay;

class HostXConnection {
 public:
  explicit HostXConnection(const char* display);
  ~HostXConnection();
  HostXConnection(const HostXConnection&) = delete;
  HostXConnection& operator=(const HostXConnection&) = delete;

  bool Answers() const { return connection_ != nullptr; }
  // The server answers but has no active monitor (an X server whose only
  // output was turned off): there is no screen to show a window on.
  bool OffersNoScreen() const;

 private:
  _XDisplay* connection_;
};

// Xlib ends the program at any error the X server reports. A window manager
// destroys windows of its own at any moment (the frame around the game's
// window, made anew), and a request about one already gone (SDL asks where
// its window's frame lies) fails with BadWindow: that error is dropped.
// Every other error ends the program as before. Set once, before SDL's
// video starts, so that SDL's own handler hands errors on to it.
void HostDropErrorsOfWindowsGone();
