// make-demo-game FOLDER [main|small|archive]: writes the demo game into
// FOLDER, in the variant named (main when none is).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/demo/DemoVariants.h"

namespace {

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: make-demo-game FOLDER [main|small|archive]\n"
               "Writes the demo game into FOLDER (made when missing), in the variant named:\n"
               "  main      32-pixel tiles (the default)\n"
               "  small     16-pixel tiles shown at twice their size, eight directions\n"
               "            and shadows\n"
               "  archive   the main game with its Data folder packed into Data.zema\n"
               "\n"
               "  --help    show this help and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      PrintUsage(stdout);
      return 0;
    }
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      std::fprintf(stderr, "make-demo-game: unknown option '%s'\n\n", argument.c_str());
      PrintUsage(stderr);
      return 2;
    }
    positional.push_back(argument);
  }
  demo::DemoVariant variant = demo::DemoVariant::kMain;
  if (positional.empty() || positional.size() > 2 ||
      (positional.size() == 2 && !demo::DemoVariantByName(positional[1], &variant))) {
    PrintUsage(stderr);
    return 2;
  }
  // The replay is recorded in a scratch folder of its own, away from the
  // current one: the folder is taken whole first.
  if (!demo::WriteDemoVariant(std::filesystem::absolute(positional[0]).string(), variant)) {
    std::fprintf(stderr, "make-demo-game: the replay of the small room could not be made\n");
    return 1;
  }
  return 0;
}
