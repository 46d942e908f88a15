/*
 * Builds the whole demo game in memory and writes it to a folder. DemoGame starts from a starter
 * game and runs each adder in turn on the same content. DefineRoomList sets items 1 to 4 of every
 * room row, so anything that sets those items, as AddRoom does, must run after it.
 */
#include "tools/demo/DemoGame.h"

#include "tools/demo/ChoiceSounds.h"
#include "tools/demo/DemoCommonEvents.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/ImageLayers.h"
#include "tools/demo/Readability.h"

namespace demo {

GameFolderContent DemoGame() {
  GameFolderContent game = StarterGame("Ｍｏｖａｎ デモ", MapData(), kStartX, kStartY);
  // Four-direction sheets of three patterns, four-way random steps.
  game.gameDat.settingBytes[1] = 4;
  game.gameDat.settingBytes[2] = 4;
  game.gameDat.settingStrings[7] = "Chara\\hero.bmp";
  // The arguments are the body, hair and legs colours, and the path matches settingStrings[7]
  // apart from its Data/ prefix and slashes.
  game.files.emplace_back("Data/Chara/hero.bmp", DemoCharacterSheet(0x3050C8, 0x402810, 0x303040));
  DefineRoomList(game);
  AddTown(game);
  AddField(game);
  AddSmallRoom(game);
  AddGallery(game);
  WindowsAndColours(game);
  Movies(game);
  Sounds(game);
  AddSmallRoomSounds(game);
  AddChoiceSounds(game);
  AddDemoCommonEvents(game);
  AddImageLayers(game);
  AddMessageBackdrop(game);
  NameDemoVariables(game);
  return game;
}

void WriteDemoGame(const std::string& folder) { WriteGameFolder(folder, DemoGame()); }

}  // namespace demo
