// movan-player [GAME_FOLDER] [Test_Of_Main]: plays the game in the folder
// (the current folder when none is given).

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/shell/Player.h"
#include "engine/shell/StartRefusalText.h"
#include "runtime/Movan.h"

namespace {

constexpr const char* kTestPlayArgument = "Test_Of_Main";

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: movan-player [GAME_FOLDER] [Test_Of_Main]\n"
               "Plays the game in GAME_FOLDER (default: the current folder), which holds\n"
               "Game.dat and the Data folder or its archives.\n"
               "\n"
               "  Test_Of_Main   test play, as the editor starts it: writes Log.txt and\n"
               "                 shows the errors meant for the game's author\n"
               "  --emulate-front-screen\n"
               "                 draw the front screen into a work surface that a timer\n"
               "                 copies to the window every 17 ms, as on systems that\n"
               "                 do not let programs draw into the window directly\n"
               "  --help         show this help and exit\n"
               "  --version      show the version and exit\n"
               "\n"
               "Keys:\n"
               "  arrows         walk, move the cursor\n"
               "  Enter, Space, Z\n"
               "                 decide: talk, read on, choose\n"
               "  Esc, X         cancel\n"
               "  F4             window size: normal, fit to the screen, half (half only in 3D)\n"
               "  F5             frame skip: none, x2, x3, in turn from none\n"
               "  F8             frames per second in the window title, on and off (frame\n"
               "                 skip goes back to F5's choice); in test play, held: the\n"
               "                 debug lines over the game\n"
               "  F9             test play: the variable dump, which holds the game; Enter\n"
               "                 or a click turns the page and closes it after the last\n"
               "  F12            back to the title\n"
               "  Print Screen   save a screenshot (when ScreenShotFlag=1 in Game.ini)\n"
               "\n"
               "Game.ini in the game folder keeps the player's settings. One game runs at a\n"
               "time for each user.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything can open a file in the place of a closed stderr.
  KeepStandardStreamsOpen();
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("movan-player %s\n", MOVAN_PLAYER_VERSION);
      return 0;
    }
    if (argument == "--emulate-front-screen") {
      UseWorkSurfaceForFrontScreen(1);
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-' && argument != "--") {
      std::fprintf(stderr, "movan-player: unknown option '%s'\n\n", argument.c_str());
      PrintUsage(stderr);
      return 2;
    }
    if (argument != "--") positional.push_back(argument);
  }

  // One argument is the game folder, unless it is the test-play argument;
  // after the folder, the rest is the game's own command line.
  std::string folder;
  std::string commandLine;
  size_t rest = 0;
  if (!positional.empty() && !(positional.size() == 1 && positional[0] == kTestPlayArgument)) {
    folder = positional[0];
    rest = 1;
  }
  for (size_t i = rest; i < positional.size(); ++i) {
    if (i > rest) commandLine += ' ';
    commandLine += positional[i];
  }

  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "movan-player: cannot open the game folder '%s': %s\n", folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
  // Ctrl+C, kill and a closed terminal end the game as its close box does.
  CatchEndSignals();
  const std::string noGameData = "movan-player: " + (folder.empty() ? "the current folder" : "'" + folder + "'") +
                                 " holds no readable Game.dat; is it a game folder?\n";
  const PlayerExit exit = RunPlayer(commandLine, noGameData);
  if (!exit.gameDataRead) {
    std::fputs(noGameData.c_str(), stderr);
    return 1;
  }
  if (exit.code == -1) {
    std::fprintf(stderr, "movan-player: %s\n", StartRefusalText(exit.refusal, exit.refusalDetail).c_str());
    return 1;
  }
  if (exit.code != 0) PrintErrorLine(exit.error.c_str());
  return exit.code;
}
