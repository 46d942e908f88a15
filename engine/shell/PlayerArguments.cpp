/*
 * Turns the program's argument list into a PlayerArguments in one pass. Help, version or an
 * unknown option stops the pass at once and wins over everything read so far. The positional
 * arguments are then split into the game folder and the game's command line. ApplyPlayerOptions
 * hands the front-screen option to the runtime.
 */
#include "engine/shell/PlayerArguments.h"

#include "runtime/Movan.h"

namespace {

constexpr const char* kTestPlayArgument = "Test_Of_Main";

}  // namespace

PlayerArguments ReadPlayerArguments(const std::vector<std::string>& arguments) {
  PlayerArguments result;
  std::vector<std::string> positional;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      result.request = PlayerArguments::Request::Help;
      return result;
    }
    if (argument == "--version") {
      result.request = PlayerArguments::Request::Version;
      return result;
    }
    if (argument == "--emulate-front-screen") {
      result.emulateFrontScreen = true;
      continue;
    }
    // A lone "-" is positional, not an option. "--" is only skipped at 66 and does not end option
    // parsing, so an option after it is still read as one.
    if (argument.size() > 1 && argument[0] == '-' && argument != "--") {
      result.request = PlayerArguments::Request::UnknownOption;
      result.unknownOption = argument;
      return result;
    }
    if (argument != "--") positional.push_back(argument);
  }
  size_t rest = 0;
  // For example, ["Test_Of_Main"] leaves the folder empty with commandLine "Test_Of_Main". ["g",
  // "a", "b"] gives folder "g" and commandLine "a b". ["Test_Of_Main", "x"] takes "Test_Of_Main"
  // as the folder.
  if (!positional.empty() && !(positional.size() == 1 && positional[0] == kTestPlayArgument)) {
    result.folder = positional[0];
    rest = 1;
  }
  for (size_t i = rest; i < positional.size(); ++i) {
    if (i > rest) result.commandLine += ' ';
    result.commandLine += positional[i];
  }
  return result;
}

void ApplyPlayerOptions(const PlayerArguments& arguments) {
  UseWorkSurfaceForFrontScreen(arguments.emulateFrontScreen ? 1 : 0);
}
