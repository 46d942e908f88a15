/*
 * Runs a choice window for one frame at a time, through state shared in SystemStateHub. Update
 * animates the cursor, waits while a message is still being shown, counts an opening delay and
 * fades alpha. Once the choice text is fully revealed, it takes input and publishes the row in
 * lastChoiceResult. A non-empty pendingChoiceText opens the window: Open lays the text out in
 * measure mode to size the window, and SetPosition places it and its text origin. Close clears the
 * shared request, and when a waiter is set it delivers the row plus 2.
 */
#include "engine/presentation/windows/ChoiceWindow.h"

#include <algorithm>
#include <cstdlib>

#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/presentation/GraphicCache.h"
#include "engine/presentation/windows/WindowImages.h"
#include "engine/services/InputState.h"
#include "engine/sound/SoundHooks.h"
#include "engine/services/StartupSettings.h"
#include "runtime/Movan.h"

namespace {

constexpr int32_t kBlinkPeriod = 140;
constexpr int32_t kOpenDelayFrames = 4;
constexpr int32_t kFadeInStep = 64;
constexpr int32_t kFadeOutStep = 60;
constexpr int32_t kFrameMargin = 26;

enum ChoiceSound : int32_t { kDecideSound = 0, kCursorSound = 1, kCancelSound = 2 };

void PlayChoiceSound(ChoiceSound sound) { SoundPlay(2, RootRunner.systemValues17To19[sound], 0, 0); }

// Loads a 3 x 3 skin, or a vertical strip of frames, into the list; the
// third of its size, 0 x 0 when it did not load.
bool LoadPieces(int32_t data, int32_t columns, int32_t rows, std::vector<int32_t>& pieces, int32_t& pieceWidth,
                int32_t& pieceHeight) {
  const int32_t whole = LoadGraphicSP(WindowImageFile(data), columns, rows, &pieces, false);
  pieceWidth = 0;
  pieceHeight = 0;
  if (whole == -1) return false;
  if (pieces.empty()) pieces.push_back(whole);
  int32_t w = 0, h = 0;
  GetGraphicSize(whole, &w, &h);
  // The piece size is always a third of the whole image, whatever the row count, and it stays 0 x
  // 0 when the load fails.
  pieceWidth = w / 3;
  pieceHeight = h / 3;
  return true;
}

}  // namespace

ChoiceWindow::ChoiceWindow() {
  text.choiceBlock = 1;
  LoadSkins();
}

void ChoiceWindow::Release() {
  for (std::vector<int32_t>* list : {&skinPieces, &cursorPieces}) {
    for (int32_t graphic : *list) DeleteGraphic(graphic);
    list->clear();
  }
  cursorGraphic = -1;
  skinLoaded = 0;
  cursorLoaded = 0;
}

void ChoiceWindow::LoadSkins() {
  Release();
  cursorFrames = WindowImageFrames(kChoiceCursorImage);
  skinLoaded = LoadPieces(kChoiceSkinImage, 3, 3, skinPieces, skinPieceWidth, skinPieceHeight);
  const bool box = cursorFrames == 1;
  // A single-frame cursor is a 3 x 3 box, while more frames load as a vertical strip of that many
  // rows.
  cursorLoaded = LoadPieces(kChoiceCursorImage, box ? 3 : 1, box ? 3 : cursorFrames, cursorPieces, cursorPieceWidth,
                            cursorPieceHeight);
  cursorGraphic = cursorLoaded ? cursorPieces.front() : -1;
}

void ChoiceWindow::MoveRow(int32_t direction, int32_t n) {
  // The row wraps in both directions: row 0 moving -1 with 4 rows gives ((-1 % 4) + 4) % 4 = 3.
  row = ((row + direction) % n + n) % n;
  // Rows with no height (empty choice lines) are skipped, and the n-try limit stops the loop when
  // every row is empty.
  for (int32_t tries = 0; tries < n && TextBlock::TableEntry(text.lineHeights, row) <= 0; ++tries) {
    row = ((row + direction) % n + n) % n;
  }
}

// The keys and the mouse of one frame; true when they closed the window.
bool ChoiceWindow::TakeInput(int32_t n) {
  const SystemState& hub = SystemStateHub;
  const int32_t cancelRow = hub.cancelChoice;
  const int32_t extras = hub.choiceExtraFlags;
  // Up and down are both checked, so both can move the row in one frame. Decide is tested before
  // cancel and before the extra keys, so decide wins when several are pressed.
  if (Input.direction4Repeat == 8) {
    MoveRow(-1, n);
    PlayChoiceSound(kCursorSound);
  }
  if (Input.direction4Repeat == 2) {
    MoveRow(1, n);
    PlayChoiceSound(kCursorSound);
  }
  if (Input.buttonsPressed[kButtonDecide]) {
    Close();
    PlayChoiceSound(kDecideSound);
    return true;
  }
  if (cancelRow != -1 && Input.buttonsPressed[kButtonCancel]) {
    row = cancelRow;
    Close();
    PlayChoiceSound(kCancelSound);
    return true;
  }
  if ((extras & 1) && Input.buttonsPressed[kButtonSub]) {
    row = kFirstExtraKeyRow;
    Close();
    PlayChoiceSound(kCancelSound);
    return true;
  }
  if ((extras & 2) && Input.buttonsPressed[kButtonFourth]) {
    row = kSecondExtraKeyRow;
    Close();
    PlayChoiceSound(kCancelSound);
    return true;
  }
  // The hover and both mouse clicks count only when the mouse setting is 1.
  if (RootRunner.mouseWindowValue != 1) return false;
  const int32_t t = TileUnit;
  const int32_t inset = 4 * t / 10;
  const int32_t rightExtra = t == 32 ? 14 : -9;
  for (int32_t i = 0; i < n; ++i) {
    // Row bounds are taken from the measured line tables, relative to the window's top y and inset
    // by 4/10 of a tile.
    const int32_t top = y + TextBlock::TableEntry(text.lineTops, i) + inset + 1;
    const int32_t bottom = top + TextBlock::TableEntry(text.lineHeights, i);
    if (x + inset - 3 < Input.mouseX && Input.mouseX < x + width - inset + rightExtra && top < Input.mouseY &&
        Input.mouseY < bottom) {
      row = i;
      break;
    }
  }
  if (Input.mousePressed[0]) {
    Close();
    PlayChoiceSound(kDecideSound);
    return true;
  }
  if (Input.mousePressed[1] && cancelRow != -1) {
    row = cancelRow;
    Close();
    PlayChoiceSound(kCancelSound);
    return true;
  }
  return false;
}

void ChoiceWindow::Update() {
  SystemState& hub = SystemStateHub;
  blinkPhase = (blinkPhase + 3) % kBlinkPeriod;
  // The blink sweeps 185 to 255 and back: a phase of 70 gives 185, and phases 0 and 139 give 255
  // and 254.
  blinkValue = std::abs(blinkPhase - kBlinkPeriod / 2) + 185;
  cursorCounter = NextCursorCount(cursorCounter, cursorFrames);
  // With a message, choices wait until it is fully shown (as the message
  // window saw it in the previous frame).
  if (hub.choiceWithMessage != hub.messageShown) {
    hub.lastChoiceResult = -1;
    return;
  }
  // While the delay counts, alpha and the reveal do not move. At full alpha the delay drops by 3 a
  // frame.
  if (openDelay > 0) {
    --openDelay;
    if (alpha == 255) openDelay -= 2;
    return;
  }
  text.AdvanceReveal();
  alpha = showing && fadeIn ? std::min(255, alpha + kFadeInStep) : std::max(0, alpha - kFadeOutStep);
  if (open) {
    // Input is ignored until every choice is revealed.
    if (!text.IsFullyRevealed()) return;
    if (hub.closeChoiceRequest) {
      if (hub.choiceExtraFlags & 4) row = kCancelChoicesRow;
      Close();
      return;
    }
    const int32_t n = hub.choiceCount;
    if (n <= 0) {
      // No rows to choose from: as if cancelled.
      row = hub.cancelChoice;
      Close();
      return;
    }
    TakeInput(n);
    // The row is published even when TakeInput closed the window in this frame.
    hub.lastChoiceResult = row;
    return;
  }
  if (!hub.pendingChoiceText.empty()) {
    open = 1;
    hub.windowOpen = 1;
    showing = 1;
    // Open runs after this assignment and replaces the 4 frames with the message setting when the
    // choice comes with a message.
    openDelay = kOpenDelayFrames;
    Open();
    SetPosition();
  } else {
    if (showing) hub.windowOpen = 0;
    showing = 0;
    hub.lastChoiceResult = -1;
  }
}

void ChoiceWindow::Open() {
  SystemState& hub = SystemStateHub;
  const int32_t n = hub.choiceCount;
  row = RootRunner.choiceCursor;
  // The stored cursor is used once and then cleared. With no choices, n - 1 is -1 and the clamp
  // still gives row 0.
  RootRunner.choiceCursor = 0;
  row = std::max(0, std::min(row, n - 1));
  if (hub.choiceWithMessage) openDelay = RootRunner.messageValues[2];
  if (!hub.pendingChoiceText.empty()) {
    text.sourceText = hub.pendingChoiceText;
    text.takenText.clear();
  }
  const uint8_t instant = text.instant;
  // Instant is forced for the measure and restored afterwards.
  text.instant = 1;
  text.Layout(TextBlock::kMeasure, 1.0, 1.0);
  text.instant = instant;
  for (int32_t tries = 0; tries < n && TextBlock::TableEntry(text.lineHeights, row) <= 0; ++tries) {
    row = (row + 1) % n;
  }
  const int32_t last = static_cast<int32_t>(text.lineHeights.size()) - 1;
  width = text.widestLine + kFrameMargin;
  // The height reaches the bottom of the last recorded line, plus the frame margin.
  height = TextBlock::TableEntry(text.lineTops, last) + TextBlock::TableEntry(text.lineHeights, last) + kFrameMargin;
}

void ChoiceWindow::SetPosition() {
  const int32_t t = TileUnit;
  const int32_t s = DisplayScale();
  // Read as a signed byte: 0 clears fadeIn and alpha, 1 sets fadeIn, and any other value leaves
  // both unchanged.
  const int32_t fade = static_cast<int8_t>(RootRunner.choiceFrame);
  if (fade == 0) {
    fadeIn = 0;
    alpha = 0;
  } else if (fade == 1) {
    fadeIn = 1;
  }
  const int32_t settingX = RootRunner.systemValues0To4[3];
  const int32_t settingY = RootRunner.systemValues0To4[4];
  // A setting of -1 centres the window at 10 tiles across; vertically, -1 centres it on 170.
  x = (settingX == -1 ? 10 * t : settingX) - width / 2;
  y = settingY == -1 ? 170 - height / 2 : settingY;
  // The text starts 4/10 of a tile plus 2 inside the frame, converted to display pixels.
  text.originX = (x + 4 * t / 10 + 2) * s;
  text.originY = (y + 4 * t / 10 + 2) * s;
  showing = 1;
}

void ChoiceWindow::Close() {
  SystemState& hub = SystemStateHub;
  text.sourceText.clear();
  open = 0;
  showing = 0;
  // The result is delivered only when a waiter is set, and the waiter is cleared right after.
  if (hub.choiceWaiter != 0) hub.DeliverChoiceResult(row + 2);
  hub.pendingChoiceText.clear();
  hub.SetChoiceWaiter(-1, 0);
  hub.windowOpen = 0;
  hub.closeChoiceRequest = 0;
  hub.autoCloseMessage = 0;
  hub.closeMessageWithChoice = hub.choiceWithMessage ? 1 : 0;
}
