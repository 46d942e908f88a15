#pragma once
// The player from its entry to its end: start-up in a fixed order, the
// title and the scene loop until the game quits, then shutdown. Runs in the
// current folder, which is the game folder.

#include <string>

#include "runtime/Movan.h"

class GameScene;

struct PlayerExit {
  // 0 after a normal run or when "Game.dat" cannot be read, -1 when the
  // runtime layer cannot start, 1 when the game ended because of an error.
  int code = 0;
  bool gameDataRead = false;
  // With code -1: the start-up step that refused.
  StartRefusal refusal = kStartRefusedNone;
  std::string refusalDetail;  // the step's cause, English; may be empty
  // The error (Shift-JIS, whole) the game ended on.
  std::string error;
};

// commandLine: the program's arguments after the game folder, as one text;
// exactly "Test_Of_Main" starts a test play. gameDataEndLine: the stderr
// line (with its line end) the program ends with when "Game.dat" cannot be
// read, for the end at its box (see ShowErrorMessageBox).
PlayerExit RunPlayer(const std::string& commandLine, const std::string& gameDataEndLine = {});

// The scene of the running player; null before start-up builds it and after
// shutdown.
GameScene* RunningGameScene();
