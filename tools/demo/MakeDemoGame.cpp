// make-demo-game FOLDER [main|small|archive]: writes the demo game into
// FOLDER, in the variant named (main when none is).

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/demo/DemoVariants.h"

int main(int argc, char** argv) {
  demo::DemoVariant variant = demo::DemoVariant::kMain;
  if (argc < 2 || argc > 3 || (argc == 3 && !demo::DemoVariantByName(argv[2], &variant))) {
    std::fprintf(stderr, "Usage: make-demo-game FOLDER [main|small|archive]\n");
    return 2;
  }
  // The replay is recorded in a scratch folder of its own, away from the
  // current one: the folder is taken whole first.
  if (!demo::WriteDemoVariant(std::filesystem::absolute(argv[1]).string(), variant)) {
    std::fprintf(stderr, "make-demo-game: the replay of the small room could not be made\n");
    return 1;
  }
  return 0;
}
