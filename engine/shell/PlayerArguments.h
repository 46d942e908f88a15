#pragma once
// movan-player's command line: its options, the game folder and the game's
// own command line after it.

#include <string>
#include <vector>

struct PlayerArguments {
  enum class Request { Play, Help, Version, UnknownOption };
  Request request = Request::Play;
  std::string unknownOption;  // with UnknownOption: the option as given
  bool emulateFrontScreen = false;
  std::string folder;       // empty: the current folder
  std::string commandLine;  // the arguments after the folder, as one text
};

// arguments: the program's arguments, without the program's name. The
// first that is not an option is the game folder, unless it is the only one
// and the test-play argument; a "--" is passed over.
PlayerArguments ReadPlayerArguments(const std::vector<std::string>& arguments);

// Puts the options into effect for the next start of the player.
void ApplyPlayerOptions(const PlayerArguments& arguments);
