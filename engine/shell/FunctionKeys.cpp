/*
 * Answers the shell's function keys once per loop pass and keeps the frame and draw counters, all
 * in one file-scope FunctionKeyState. FunctionKeys reads the keys' new-press flags and acts on
 * each. FrameCounter samples the tick once per pass and feeds the internal rate and play time into
 * RootRunner. DebugInfo counts draws, draws the replay clock and overlay, and sets the window
 * title through SetDebugTitle. ResetFunctionKeyState puts the state back to its defaults.
 */
#include "engine/shell/FunctionKeys.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/events/LiveGameHooks.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/services/InputState.h"
#include "engine/services/StartupSettings.h"
#include "engine/shell/DebugOverlay.h"
#include "engine/shell/FrameSkip.h"
#include "engine/shell/ScreenFit.h"
#include "engine/shell/VariableDump.h"
#include "runtime/Movan.h"

namespace {

// Slots of InputState::functionKeys.
constexpr size_t kF4Slot = 0, kF5Slot = 1, kF9Slot = 2, kF8Slot = 3, kF12Slot = 4, kPrintScreenSlot = 5;

// Every counter, index and last-seen flag the keys and counters keep between calls; the tick
// fields hold GetTickMs values.
struct FunctionKeyState {
  int32_t windowIndex = 0;
  int32_t skipIndex = 0;
  bool counterStarted = false;
  uint32_t windowStart = 0;
  int32_t framesInWindow = 0;
  uint32_t secondStart = 0;
  int32_t framesPerSecond = 0;
  bool drawCountStarted = false;
  uint32_t drawCountStart = 0;
  int32_t drawsCounted = 0;
  int32_t drawingFramesPerSecond = 0;
  int32_t lastDebugLine = -1;
  int64_t drawnFrames = 0;
};
FunctionKeyState gState;

// Slot [1] is a new press this pass; DebugInfo reads [0] as held.
bool NewPress(size_t slot) { return Input.functionKeys[slot][1] != 0; }

// The index runs 0 normal, 1 fit to the work area, 2 half. In software mode half is skipped, so
// the presses go 0, 1, 0, 1.
void CycleWindowSize() {
  int32_t& index = gState.windowIndex;
  index = (index + 1) % 3;
  if (index == 2) {
    // The half size is too small to read in software mode.
    if (Settings.softMode == 1) {
      index = 0;
    } else {
      SetWindowScale(0.5);
    }
  }
  if (index == 0) SetWindowScale(1.0);
  if (index == 1) {
    int width = 0, height = 0;
    GetWorkAreaClientSize(&width, &height);
    SetWindowScale(ScreenFitScale(width, height));
  }
  // The cursor setting is applied again after each scale change.
  ShowMouseCursor(RootRunner.mouseCursorShown);
}

void DrawCentred(int y, const char* text) {
  const int width = GetTextWidth(text, static_cast<int>(std::string(text).size()), 0);
  // Centres on the 640-pixel screen width.
  DrawTextLine(320 - width / 2, y, text, PackColor(255, 255, 255), 0);
}

void TakeScreenshot() {
  // The finished frame is shown first, so the saved image holds the game and not the notice.
  FlipScreen();
  PresentScreen();
  std::tm now{};
  CurrentLiveGameHooks().localTime(now);
  char name[96];
  std::snprintf(name, sizeof name, "ScreenShot_%d_%02d%02d_%02d_%02d_%02d.png", now.tm_year + 1900, now.tm_mon + 1,
                now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
  // A second shot in the same second is kept beside the first. A full disk
  // or a read-only folder: the notice must not claim a file.
  char saved[sizeof name + 8];
  // The name actually used lands in saved, with room for 8 more characters than the planned name.
  const bool written = SaveScreenImageAsNewFile(0, 0, 640, 480, name, saved, sizeof saved) == 0;

  const int t = TileUnit;
  const int s = DisplayScale();
  SetDefaultFontSize(t * s / 2);
  SetBlendMode(1, 180);
  DrawRectangle(0, 192, 640, 288, PackColor(0, 90, 0), 1);
  SetBlendMode(0, 0);
  DrawCentred(7 * t * s, written ? "スクリーンショットを撮影しました" : "スクリーンショットを保存できませんでした");
  // A saved file shows its real name; a failure shows only the planned one.
  DrawCentred(static_cast<int>(t * 7.7) * s, written ? saved : name);
  FlipScreen();
  WaitAnyKey();
  // The notice used half a tile for its font size; the message size is put back.
  SetDefaultFontSize(RootRunner.messageFontSize);
}

const char* FrameSkipText(int32_t mode) {
  static const char* const kTexts[3] = {"ｽｷｯﾌﾟなし", "ｽｷｯﾌﾟx2", "ｽｷｯﾌﾟx3"};
  // A mode outside 0 to 2 shows the first text.
  return kTexts[mode >= 0 && mode <= 2 ? mode : 0];
}

// The largest update time of the last five frames as a number and a bar.
std::string UpdateTimeBar() {
  int32_t m = 0;
  for (const int32_t t : SystemStateHub.updateTimes) m = t > m ? t : m;
  std::string bar = std::to_string(m);
  int marks = 0;
  // Worked example: m 30 gives 10 bars for k 0 to 9, squares at 12, 15, 18, 21 and 24, and no star
  // because k stays below 30. The bar is "30", 10 bars and 5 squares; it never carries more than
  // 21 marks.
  for (int32_t k = 0; k < m && marks < 21; ++k) {
    const char* mark = nullptr;
    if (k < 10) {
      mark = "|";
    } else if (k <= 25) {
      if (k % 3 == 0) mark = "■";
    } else if (k % 5 == 0) {
      mark = "★";
    }
    if (mark) {
      bar += mark;
      ++marks;
    }
  }
  return bar;
}

void SetDebugTitle() {
  const int32_t d = SystemStateHub.debugLineFlag;
  char title[512];
  if (d == 0) {
    // With the flag still 0, the title has already been set, so it is written once per switch-off.
    if (d == gState.lastDebugLine) return;
    std::snprintf(title, sizeof title, "『%s』 　　ZEMA RPGエディター <F8:情報変更>",
                  GameInformation.settingStrings[0].c_str());
    SetWindowTitle(title);
  } else if (d == 1) {
    const int32_t internal = FrameCounter(false);
    if (TestPlayFlag) {
      // In test play the title changes every third drawn frame, otherwise every fifth.
      if (gState.drawnFrames % 3 == 0) {
        int x = 0, y = 0;
        GetMousePosition(&x, &y);
        std::snprintf(title, sizeof title, "[描画FPS%d(%s)<%dms>/内部FPS%d]ｽﾌﾟﾗｲﾄ%d枚/ﾏｳｽ X%d Y%d / [Ev処理時間]=%s",
                      gState.drawingFramesPerSecond, FrameSkipText(RootRunner.frameSkipMode), SystemStateHub.drawTime,
                      internal, GetGraphicCount(), x * TileUnit / 32, y * TileUnit / 32, UpdateTimeBar().c_str());
        SetWindowTitle(title);
      }
    } else if (gState.drawnFrames % 5 == 0) {
      std::snprintf(title, sizeof title, "[描画FPS%d/内部FPS%d] ﾌﾚｰﾑｽｷｯﾌﾟ(※F5)[%s]  (F8:情報変更)",
                    gState.drawingFramesPerSecond, internal, FrameSkipText(RootRunner.frameSkipMode));
      SetWindowTitle(title);
    }
  }
  gState.lastDebugLine = d;
}

}  // namespace

void FunctionKeys() {
  if (NewPress(kF4Slot)) CycleWindowSize();
  if (NewPress(kF5Slot)) {
    // F5 cycles the frame skip 0, 1, 2, 0.
    gState.skipIndex = (gState.skipIndex + 1) % 3;
    SetFrameSkip(gState.skipIndex);
  }
  if (NewPress(kF8Slot)) {
    SystemStateHub.debugLineFlag = SystemStateHub.debugLineFlag == 0 ? 1 : 0;
    // F8 applies the F5 choice again.
    SetFrameSkip(gState.skipIndex);
  }
  if (NewPress(kF9Slot) && TestPlayFlag) ShowVariableDump(true);
  // Game state 0 sends the scene loop back to the title.
  if (NewPress(kF12Slot)) SystemStateHub.gameState = 0;
  if (NewPress(kPrintScreenSlot) && Settings.screenShot == 1) TakeScreenshot();
}

int32_t FrameCounter(bool count) {
  const uint32_t now = GetTickMs();
  if (!gState.counterStarted) {
    gState.counterStarted = true;
    gState.windowStart = gState.secondStart = now;
  }
  if (count) {
    ++gState.framesInWindow;
    if (now - gState.windowStart >= 500) {
      // The half-second count is doubled into a per-second rate: 31 frames in 500 ms gives 62.
      gState.framesPerSecond = gState.framesInWindow * 2;
      gState.framesInWindow = 0;
      gState.windowStart = now;
    }
  }
  if (now - gState.secondStart >= 1000) {
    // The start moves by exactly 1000, not to now, so leftover milliseconds carry into the next
    // second.
    gState.secondStart += 1000;
    ++RootRunner.playSeconds;
  }
  RootRunner.millisecondsOfSecond = static_cast<int32_t>(now - gState.secondStart);
  RootRunner.framesPerSecond = gState.framesPerSecond;
  return gState.framesPerSecond;
}

void DebugInfo(float) {
  const uint32_t now = GetTickMs();
  if (!gState.drawCountStarted) {
    gState.drawCountStarted = true;
    gState.drawCountStart = now;
  }
  ++gState.drawsCounted;
  // Draws are counted over a full second and then reset.
  if (now - gState.drawCountStart >= 1000) {
    gState.drawingFramesPerSecond = gState.drawsCounted;
    RootRunner.debugTimeValue = gState.drawsCounted;
    gState.drawsCounted = 0;
    gState.drawCountStart = now;
  }
  if (ReplayPlaying) {
    const int32_t f = GameReplay.framesPlayed;
    // The played frames are read as 60 per second: 219600 gives 01:01:00.
    DrawTextLineFormatted(530, 460, PackColor(235, 235, 255), "%.2i:%.2i:%.2i", f / 216000, f % 216000 / 3600,
                          f % 3600 / 60);
  }
  SetDebugTitle();
  // Slot [0] is the key held, so the overlay shows only while F8 is down.
  if (TestPlayFlag && Input.functionKeys[kF8Slot][0]) DrawDebugOverlay();
  ++gState.drawnFrames;
}

// A default-built state replaces every field at once.
void ResetFunctionKeyState() { gState = FunctionKeyState(); }
