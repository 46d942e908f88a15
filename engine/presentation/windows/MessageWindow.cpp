/*
 * Drives the message window from the shared SystemState. Each frame, Update notices pending text
 * and opens the window, then waits out the open delay before revealing text. After that it holds
 * for key pauses and closes on input or auto-close. Closing clears the hub's message flags and
 * releases any waiting event. Draw shows the animated wait cursor once all text is out and draws
 * the text after the open delay. LoadWaitCursor resets the window and reloads its cursor image,
 * releasing the old handle first.
 */
#include "engine/presentation/windows/MessageWindow.h"

#include <algorithm>

#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/presentation/GraphicCache.h"
#include "engine/presentation/windows/WindowImages.h"
#include "engine/services/InputState.h"
#include "engine/services/StartupSettings.h"
#include "engine/services/TruncateToInt.h"
#include "runtime/Movan.h"

namespace {

// Decide, cancel, or a left click where the mouse may close messages.
bool ClosingInput() {
  return Input.buttonsPressed[kButtonDecide] || Input.buttonsPressed[kButtonCancel] ||
         (Input.mousePressed[0] && RootRunner.mouseWindowValue == 1);
}

}  // namespace

MessageWindow::MessageWindow() { LoadWaitCursor(); }

void MessageWindow::Release() {
  // -1 marks no graphic, so a second Release deletes nothing.
  if (waitCursor != -1) DeleteGraphic(waitCursor);
  waitCursor = -1;
  cursorLoaded = 0;
}

void MessageWindow::LoadWaitCursor() {
  Release();
  open = 0;
  allShown = 0;
  wasOpen = 0;
  openDelay = 0;
  // WindowImageFrames returns at least 1, so Draw's division by cursorFrames has a nonzero
  // divisor.
  cursorFrames = WindowImageFrames(kWaitCursorImage);
  waitCursor = LoadGraphicSP(WindowImageFile(kWaitCursorImage), 1, 1, nullptr, false);
  cursorLoaded = waitCursor != -1;
  cursorWidth = 0;
  cursorHeight = 0;
  if (cursorLoaded) GetGraphicSize(waitCursor, &cursorWidth, &cursorHeight);
  cursorCounter = 0;
}

void MessageWindow::Update() {
  SystemState& hub = SystemStateHub;
  // Recomputed every frame; messageShown becomes 1 again only once the text is fully revealed.
  hub.messageWindowShown = open ? 1 : 0;
  hub.messageShown = 0;
  cursorCounter = NextCursorCount(cursorCounter, cursorFrames);
  // A nonzero delay suspends reveal. The frame on which the delay reaches zero positions the text
  // and returns, so the reveal starts on the next frame.
  if (openDelay > 0) {
    if (--openDelay == 0) SetPosition();
    return;
  }
  text.AdvanceReveal();
  if (open) {
    if (!hub.choiceWithMessage && hub.autoCloseMessage) {
      Close();
      return;
    }
    // A pause inside the text: closing input only lifts the pause, and the window stays open.
    if (text.waitingForKey) {
      allShown = 1;
      if (ClosingInput()) text.waitingForKey = 0;
      return;
    }
    if (text.IsFullyRevealed()) {
      hub.messageShown = 1;
      allShown = 1;
      if (!hub.choiceWithMessage) {
        if (ClosingInput() || text.autoClose) Close();
      } else {
        // The choice window closes both, later in its own update.
        allShown = 0;
        if (hub.closeMessageWithChoice) Close();
      }
    }
    return;
  }
  // Position is set now and again when the open delay runs out.
  if (!hub.pendingMessageText.empty()) {
    open = 1;
    hub.windowOpen = 1;
    Open();
    SetPosition();
    wasOpen = 1;
  } else if (wasOpen) {
    wasOpen = 0;
    hub.windowOpen = 0;
  }
}

void MessageWindow::Open() {
  const SystemState& hub = SystemStateHub;
  text.speed = RootRunner.messageValues[0];
  if (!hub.pendingMessageText.empty()) {
    // Without new text, the previous source text stays and is measured again.
    text.takenText.clear();
    text.sourceText = hub.pendingMessageText;
  }
  openDelay = RootRunner.messageValues[2];
  text.Layout(TextBlock::kMeasure, 1.0, 1.0);
}

void MessageWindow::SetPosition() {
  const int32_t t = TileUnit;
  const int32_t s = DisplayScale();
  const int32_t settingX = RootRunner.systemValues0To4[1];
  const int32_t settingY = RootRunner.systemValues0To4[2];
  // -1 selects the default position. With tile 32 and scale 2, x is 32 and y is 304 * 2 = 608.
  // Settings themselves are multiplied by the scale.
  text.originX = settingX == -1 ? (t * s) / 2 : settingX * s;
  text.originY = settingY == -1 ? TruncateToInt32(9.5 * t) * s : settingY * s;
  wasOpen = 1;
}

void MessageWindow::Draw() {
  if (cursorLoaded && allShown && waitCursor != -1) {
    const int32_t t = TileUnit;
    SetBlendMode(0, 255);
    // The cursor image stacks its frames vertically. Height 96 with 3 frames gives 32-pixel cells,
    // and counter 7 gives 7/5 = 1, so the cell top is 32.
    const int32_t cellHeight = cursorHeight / cursorFrames;
    const int32_t cellTop = cursorCounter / kFramesPerCursorCell * cellHeight;
    const int32_t cx = RootRunner.messageWindowX - cursorWidth / 2;
    const int32_t settingY = RootRunner.systemValues0To4[2];
    // With tile 32, the default is 14.2 * 32 truncated to 454. A set Y plus the window's Y is
    // clamped to 0..464.
    const int32_t cy = settingY == -1 ? TruncateToInt32(14.2 * t)
                                      : std::max(0, std::min(TruncateToInt32(14.5 * t), settingY + RootRunner.messageWindowY));
    if (DisplayScale() == 1) {
      DrawGraphicPart(cx, cy, 0, cellTop, cursorWidth, cellHeight, waitCursor, 1, 0);
    } else {
      // At other scales the cell is cut into a temporary graphic, drawn at double size and deleted
      // at once.
      const int32_t cell = DeriveGraphic(0, cellTop, cursorWidth, cellHeight, waitCursor);
      if (cell != -1) {
        DrawGraphicStretched(cx * 2, cy * 2, (cx + cursorWidth) * 2, (cy + cellHeight) * 2, cell, 1);
        DeleteGraphic(cell);
      }
    }
  }
  if (openDelay < 1) {
    SetBlendMode(0, 255);
    text.Layout(TextBlock::kDraw, 1.0, 1.0);
  }
}

void MessageWindow::Close() {
  SystemState& hub = SystemStateHub;
  allShown = 0;
  text.sourceText.clear();
  open = 0;
  // Any event waiting on the message is released before the waiter is reset.
  if (hub.messageWaiter != 0) hub.ReleaseMessageWaiter();
  hub.autoCloseMessage = 0;
  hub.pendingMessageText.clear();
  hub.SetMessageWaiter(-1, 0);
  hub.windowOpen = 0;
  hub.choiceWithMessage = 0;
  hub.closeMessageWithChoice = 0;
}
