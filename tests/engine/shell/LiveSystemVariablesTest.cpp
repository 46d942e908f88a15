// The system variables and strings that show the running game, read through
// the variable store while the player runs: each row reads its live source.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/CommonEvent.h"
#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/commands/DownloadState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/services/InputState.h"
#include "engine/services/StartupSettings.h"
#include "engine/shell/GameIni.h"
#include "engine/sound/SoundManager.h"
#include "runtime/Movan.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/GameFolderWriter.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"

namespace {

int32_t Sv(int32_t n) { return Variables.GetVariable(9000000 + n); }
std::string Ss(int32_t n) { return Variables.GetStringVariable(9900000 + n); }

// The clock rows 77-82 as the local clock gives them at t.
std::vector<int32_t> ClockRows(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

TEST(LiveSystemVariablesTest, EachLiveRowReadsTheRunningGame) {
  TestDirectory dir;
  // An automatic event shows a message and then waits for it, holding the
  // root runner busy; the map is wider and higher than the screen, so that
  // it scrolls.
  GameFolderContent game = StarterGame("生きた値", PlainMapData(40, 30), 3, 4);
  CommonEvent greeting;
  greeting.trigger = 0x21;  // automatic, while V0 = 0
  greeting.commands = CommandListBuilder().Variable(2000000, 1, 0, 0, 0).Add({101}, {"やあ"}).Build();
  game.commonEvents = std::vector<CommonEvent>(1, greeting);
  WriteGameFolder(dir.Path(), game);
  PlayerSettings ini;
  ini.proxy = "proxy.example";
  ini.proxyPort = "3128";
  ini.frameSkip = 1;
  // As the player writes it: CR LF line ends.
  std::string iniText;
  for (const char c : FormatGameIni(ini)) iniText += c == '\n' ? std::string("\r\n") : std::string(1, c);
  dir.Write("Game.ini", iniText);

  struct Row {
    int32_t n;
    std::function<int32_t()> live;
  };
  const std::vector<Row> rows = {
      {12, [] { return SystemStateHub.messageWindowShown; }},
      {13, [] { return RootInterpreter.IsRunning() ? 1 : 0; }},
      {20, [] { return SystemStateHub.lastChoiceResult; }},
      {23, [] { return CurrentMap.mapId; }},
      {28, [] { return RootRunner.frameCounter; }},
      {33, [] { return RootRunner.frameSkipMode; }},
      {35, [] { return PlayerHero.IsStanding() ? 0 : 1; }},
      {43, [] { return Downloads.progress[0]; }},
      {44, [] { return Downloads.progress[1]; }},
      {45, [] { return Downloads.progress[2]; }},
      {46, [] { return Downloads.progress[3]; }},
      {47, [] { return Downloads.progress[4]; }},
      {48, [] { return Downloads.status; }},
      {71, [] { return Input.mouseX; }},
      {72, [] { return Input.mouseY; }},
      {74, [] { return IsMouseCursorShown(); }},
      {84, [] { return TileUnit == 32 ? 1 : 0; }},
      {85, [] { return IsDirect3DPathActive() ? 0 : 1; }},
      {95, [] { return GameSounds.fades[0].target; }},
      {96, [] { return GameSounds.fades[0].percent; }},
      {97, [] { return GameSounds.fades[1].target; }},
      {98, [] { return GameSounds.fades[1].percent; }},
      {104, [] { return CurrentMap.scrollX / 4; }},
      {105, [] { return CurrentMap.scrollY / 4; }},
  };
  struct Text {
    int32_t n;
    std::function<std::string()> live;
  };
  std::vector<Text> texts = {
      {10, [] { return PlayerHero.graphicFile; }},
      {20, [] { return Settings.proxy; }},
      {21, [] { return Settings.proxyPort; }},
      {25, [] { return SystemStateHub.lastMessageText; }},
  };
  for (size_t i = 0; i < 5; ++i) {
    texts.push_back({11 + static_cast<int32_t>(i), [i] { return PlayerHero.followers[i].graphicFile; }});
  }
  for (size_t i = 0; i < 10; ++i) {
    texts.push_back({40 + static_cast<int32_t>(i), [i] { return SystemStateHub.lastChoiceTexts[i]; }});
  }

  PlayHarness play(dir.Path());
  std::vector<std::string> mismatches;
  int32_t scrollWritten = -1;
  std::vector<int32_t> shown;
  std::string message;
  std::vector<int32_t> clockBefore, clockRead, clockAfter;
  play.onFrame = [&](int64_t frame) {
    if (frame != 6) return;
    // Rows whose sources hold nothing yet get values of their own, so that
    // each row is seen to read its own source.
    for (size_t i = 1; i < 5; ++i) Downloads.progress[i] = 100 + static_cast<int32_t>(i);
    for (int32_t kind = 0; kind < 2; ++kind) {
      GameSounds.fades[kind].target = 70 + kind;
      GameSounds.fades[kind].percent = 120 + kind;
    }
    PlayerHero.graphicFile = "CharaChip\\hero.png";
    for (size_t i = 0; i < PlayerHero.followers.size(); ++i) {
      PlayerHero.followers[i].graphicFile = "CharaChip\\follower" + std::to_string(i) + ".png";
    }
    for (size_t i = 1; i < 10; ++i) SystemStateHub.lastChoiceTexts[i] = "選択肢" + std::to_string(i);
    // The layer's cursor, not the runner's wish to show it (still 1).
    ShowMouseCursor(0);
    // The game is where the rows should find it.
    shown = {Sv(12), Sv(13), Sv(23), Sv(33), Sv(48)};
    message = Ss(25) + "/" + Ss(20) + ":" + Ss(21);
    for (const Row& row : rows) {
      const int32_t read = Sv(row.n);
      if (read != row.live()) mismatches.push_back("sv " + std::to_string(row.n) + " read " + std::to_string(read));
    }
    for (const Text& text : texts) {
      if (Ss(text.n) != text.live()) mismatches.push_back("ss " + std::to_string(text.n) + " read " + Ss(text.n));
    }
    // The clock between two looks at it: a second may turn meanwhile.
    clockBefore = ClockRows(std::time(nullptr));
    for (int32_t n = 77; n <= 82; ++n) clockRead.push_back(Sv(n));
    clockAfter = ClockRows(std::time(nullptr));
    // Written rows reach the running game too.
    Variables.SetVariable(9000104, 96);
    scrollWritten = CurrentMap.scrollX;
  };
  play.Play(8);
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 0, 1, -1}));
  EXPECT_EQ(message, "やあ/proxy.example:3128");
  EXPECT_EQ(scrollWritten, 96 * 4);
  EXPECT_TRUE(clockRead == clockBefore || clockRead == clockAfter) << ::testing::PrintToString(clockRead);
}

}  // namespace
