/*
 * Maps each start refusal to one line of terminal text. Only the no-display line adds the refusing
 * step's detail, in parentheses, and only when that detail is not empty.
 */
#include "engine/shell/StartRefusalText.h"

std::string StartRefusalText(StartRefusal refusal, const std::string& detail) {
  switch (refusal) {
    case kStartRefusedAnotherCopy:
      return "another game is already running (one game runs at a time for each user)";
    case kStartRefusedWindow:
      return "the player could not start: no window could be made (is a display available?)";
    case kStartRefusedNoDisplay:
      // An empty detail gives the bare line with no "()" after it.
      return "no display to open the game's window on" + (detail.empty() ? std::string() : " (" + detail + ")");
    case kStartRefusedInput:
      return "the player could not start: the keyboard, mouse and joypads could not be set up";
    case kStartRefusedScreen:
      return "the player could not start: the screen could not be set up";
    case kStartRefusedColourDepth:
      return "the player could not start: the screen is in 24-bit colour, which the player cannot draw in";
    case kStartRefusedSystem:
      return "the player could not start: the system's components could not be started";
    case kStartRefusedNone:
      break;
  }
  // Reached for kStartRefusedNone and for any value outside the listed cases, which both get the
  // generic line.
  return "the player could not start";
}
