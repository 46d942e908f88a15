#include "tools/demo/ImageLayers.h"

#include "tools/demo/DemoImages.h"

namespace demo {

namespace {

// Soft white wisps on the transparent colour, over the whole screen.
std::string Mist() {
  Canvas c(640, 480);
  for (int i = 0; i < 24; ++i) {
    const int x = 20 + i * 173 % 600, y = 10 + i * 89 % 460, rx = 24 + i * 7 % 30, ry = 6 + i % 5;
    c.FillEllipse(x, y, rx, ry, 0xD8E0E8);
    c.FillEllipse(x, y, rx / 2, ry / 2, 0xF4F8FF);
  }
  return c.Bmp();
}

// A layer covers the screen only as far as its image reaches: the sky is
// screen-sized.
std::string NightSky() {
  Canvas c(640, 480);
  c.FillRect(0, 0, 640, 480, 0x0C1030);
  for (int i = 0; i < 300; ++i) c.FillRect(i * 211 % 638, i * 97 % 478, 1 + i % 2, 1 + i % 2, 0xFFF8D0);
  c.FillEllipse(360, 120, 14, 14, 0xFFF0B0);
  return c.Bmp();
}

}  // namespace

void AddImageLayers(GameFolderContent& game) {
  Database& system = game.systemDatabase;
  SetDatabaseType(system, kImageLayerType, "遠景・フォグ", {2000, 1000, 1001, 1002},
                  {"ファイル名", "横速度", "縦速度", "視差"}, 2);
  // The mist drifts right and a little down, and half follows the map.
  system.SetString(kImageLayerType, kFieldMistImage, 0, "Picture\\mist.bmp");
  system.SetInt(kImageLayerType, kFieldMistImage, 1, 6);
  system.SetInt(kImageLayerType, kFieldMistImage, 2, 2);
  system.SetInt(kImageLayerType, kFieldMistImage, 3, 2);
  // The sky moves with the map, far below it.
  system.SetString(kImageLayerType, kNightSkyImage, 0, "Picture\\night.bmp");
  system.SetInt(kImageLayerType, kNightSkyImage, 1, 0);
  system.SetInt(kImageLayerType, kNightSkyImage, 2, 0);
  system.SetInt(kImageLayerType, kNightSkyImage, 3, 2);
  game.files.emplace_back("Data/Picture/mist.bmp", Mist());
  game.files.emplace_back("Data/Picture/night.bmp", NightSky());
}

}  // namespace demo
