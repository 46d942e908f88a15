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
