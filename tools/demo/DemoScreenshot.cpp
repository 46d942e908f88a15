// demo-screenshot FOLDER FILE.png: plays the demo game in FOLDER headless
// with the system's fonts, lets the town's greeting close, walks the hero
// onto the terrace beside the herb and saves the screen, the town all
// about him, as FILE.png (a name below FOLDER).

#include <cstdio>
#include <string>

#include "engine/events/RootInterpreter.h"
#include "engine/map/Hero.h"
#include "runtime/Movan.h"
#include "tests/support/HeroWalker.h"
#include "tests/support/PlayHarness.h"
#include "tools/demo/DemoGame.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: demo-screenshot FOLDER FILE.png\n");
    return 2;
  }
  const std::string file = argv[2];
  demo::WriteDemoGame(argv[1]);
  PlayHarness play(argv[1]);
  play.realFonts = true;
  play.hashing = false;
  int64_t standing = -1;
  int result = -1;
  play.onFrame = [&](int64_t frame) {
    if (frame < 2 || RootInterpreter.IsRunning()) return;
    const int32_t x = demo::kHerbX - 1;
    const int32_t y = demo::kHerbY;
    if (standing < 0) {
      if (HeroStandsOn(x, y) && !PlayerHero.IsMoving()) {
        standing = frame;
        play.HoldNow({});
      } else {
        play.HoldNow(ArrowTowardTile(x, y));
      }
      return;
    }
    // Once the dog has run up to the fence.
    if (frame == standing + 120 && result < 0) result = SaveScreenImage(0, 0, 640, 480, file.c_str(), 0);
  };
  play.Play(900);
  if (result != 0) {
    std::fprintf(stderr, "demo-screenshot: no screenshot taken\n");
    return 1;
  }
  return 0;
}
