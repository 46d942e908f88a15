/*
 * Drives the message window through the fixture's frames. It opens on the pending text after a
 * one-frame delay and reveals four characters a frame. Once everything is shown, the animated wait
 * cursor appears, and decide, cancel or an allowed left click closes the window and releases the
 * waiter. The key-wait and auto-close codes, the close command, positions taken from system
 * values, the small grid, a missing cursor image and huge cell lengths are checked too.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/engine/presentation/MessageText.h"
#include "tests/engine/presentation/windows/WindowFixture.h"

namespace {

// The wait cursor's top-left with the default message position: x 320 - 8,
// y the integer part of 14.2 x 32.
constexpr int kCursorX = 312;
constexpr int kCursorY = 454;

class MessageWindowTest : public WindowFixture {
 protected:
  // The back buffer is cleared on each drawn frame, so any nonzero pixel at the cursor's corner
  // means it was drawn.
  bool CursorShown() const { return BackPixel(kCursorX, kCursorY) != 0; }
  // Opened, past the open delay and revealed at 4 characters a frame.
  void OpenAndReveal(const std::string& text) {
    PendMessage(text);
    // The three frames are one to open, one of delay and one that reveals up to four characters,
    // which is enough for short texts.
    Frames(3);
  }
};

TEST_F(MessageWindowTest, OpensOnThePendingTextRevealsWaitsAndClosesOnDecide) {
  PendMessage("abcdef");
  Frame();
  EXPECT_TRUE(message().open);
  EXPECT_EQ(SystemStateHub.windowOpen, 1);
  EXPECT_EQ(message().openDelay, 1) << "system variable 10";
  EXPECT_EQ(message().text.originX, 16);
  // The default origin is 16 across and 9 tiles of 32 plus 16, which is 304, down.
  EXPECT_EQ(message().text.originY, 9 * 32 + 16);
  Frame();
  EXPECT_EQ(SystemStateHub.messageWindowShown, 1);
  Frame();
  EXPECT_FALSE(message().allShown) << "4 of 6 characters";
  EXPECT_FALSE(CursorShown());
  Frame();
  EXPECT_TRUE(message().allShown);
  EXPECT_EQ(SystemStateHub.messageShown, 1);
  EXPECT_TRUE(CursorShown());
  Frames(5);
  EXPECT_TRUE(message().open) << "waits for the player";
  EXPECT_FALSE(MessageReleased());
  Press(kButtonDecide);
  // Decide closes the window, releases the waiter and clears the text at once, but the shown flag
  // waits for the next update.
  EXPECT_FALSE(message().open);
  EXPECT_TRUE(MessageReleased());
  EXPECT_EQ(SystemStateHub.pendingMessageText, "");
  EXPECT_EQ(SystemStateHub.messageWaiter, 0u);
  EXPECT_EQ(SystemStateHub.windowOpen, 0);
  EXPECT_FALSE(CursorShown());
  Frame();
  EXPECT_EQ(SystemStateHub.messageWindowShown, 0);
}

TEST_F(MessageWindowTest, TheWaitCursorShowsEachCellForFiveFrames) {
  OpenAndReveal("ab");
  ExpectCellsOfFiveFramesAt(kCursorX, kCursorY);
}

TEST_F(MessageWindowTest, ClosingInputs) {
  const struct {
    const char* what;
    int32_t mouseSetting;
    void (*press)();
    bool closes;
  } cases[] = {
      {"cancel", 0, [] { Input.buttonsPressed[kButtonCancel] = 1; }, true},
      {"a click with the mouse setting 1", 1, [] { Input.mousePressed[0] = 1; }, true},
      {"a click with the mouse setting 0", 0, [] { Input.mousePressed[0] = 1; }, false},
      {"a right click", 1, [] { Input.mousePressed[1] = 1; }, false},
      {"the sub button", 1, [] { Input.buttonsPressed[kButtonSub] = 1; }, false},
  };
  // A left click closes only with mouse setting 1, and neither a right click nor the sub button
  // closes a message.
  for (const auto& c : cases) {
    RootRunner.mouseWindowValue = c.mouseSetting;
    OpenAndReveal("ab");
    ASSERT_TRUE(message().allShown) << c.what;
    c.press();
    Frame();
    EXPECT_EQ(!message().open, c.closes) << c.what;
    // A window still open is closed so the next case opens afresh.
    if (message().open) message().Close();
  }
}

TEST_F(MessageWindowTest, AKeyWaitShowsTheCursorAndDecideGoesOnWithTheText) {
  OpenAndReveal("a" + Code(kCodeKeyWait) + "bcdefgh");
  EXPECT_TRUE(message().text.waitingForKey) << "set by the frame's draw";
  Frame();
  EXPECT_TRUE(message().allShown);
  EXPECT_TRUE(CursorShown());
  Frames(10);
  EXPECT_EQ(message().text.penX, 12) << "held after the first character";
  Press(kButtonDecide);
  EXPECT_TRUE(message().open) << "decide ends the wait, not the message";
  Frames(2);
  // After decide the other seven characters are revealed within two frames, which leaves the pen
  // at eight characters of 12.
  EXPECT_EQ(message().text.penX, 12 * 8);
  Press(kButtonDecide);
  EXPECT_FALSE(message().open);
}

TEST_F(MessageWindowTest, AutoCloseCodeAndCloseRequest) {
  OpenAndReveal("ab" + Code(kCodeAutoClose));
  // On the frame after the last character shows, the auto-close code shuts the window and releases
  // the waiter.
  Frame();
  EXPECT_FALSE(message().open) << "closes by itself once everything is shown";
  EXPECT_TRUE(MessageReleased());

  SystemStateHub = SystemState();
  PendMessage("abcdefghijklmnopqrstuvwxyz");
  Frames(3);
  ASSERT_TRUE(message().open);
  SystemStateHub.autoCloseMessage = 1;  // the close-message command
  Frame();
  EXPECT_FALSE(message().open) << "at once, revealed or not";
  // The window clears the request once it has acted on it.
  EXPECT_EQ(SystemStateHub.autoCloseMessage, 0);
}

TEST_F(MessageWindowTest, PositionsFromTheSystemValues) {
  RootRunner.systemValues0To4[1] = 40;
  RootRunner.systemValues0To4[2] = 300;
  RootRunner.messageWindowY = 100;
  OpenAndReveal("ab");
  EXPECT_EQ(message().text.originX, 40);
  EXPECT_EQ(message().text.originY, 300);
  // The cursor's y: min(14.5 t, message y + offset) = 400 below 464.
  EXPECT_NE(BackPixel(kCursorX, 400), 0u);
  // The default cursor position stays empty once the message y has moved the cursor up.
  EXPECT_EQ(BackPixel(kCursorX, kCursorY), 0u);
}

TEST_F(MessageWindowTest, OnTheSmallGridTheCursorAndOriginAreDoubled) {
  TileUnit = 16;
  // RootRunner is reset to its defaults after the tile size changes and is then given a 12-pixel
  // font.
  RootRunner = RootEventRunner();
  RootRunner.messageFontSize = 12;
  OpenAndReveal("ab");
  EXPECT_EQ(message().text.originX, 16);
  // The origin is kept in screen pixels, so 152 on the small grid becomes 304.
  EXPECT_EQ(message().text.originY, 152 * 2);
  // x = 160 - 8, y = integer part of 14.2 x 16 = 227; drawn doubled (its
  // lowest rows pass the screen's bottom).
  EXPECT_NE(BackPixel(152 * 2, 227 * 2), 0u);
  EXPECT_NE(BackPixel(152 * 2 + 31, 479), 0u);
  // The 16-wide cell drawn doubled covers 32 pixels from 304, so 336 and 303 stay clear.
  EXPECT_EQ(BackPixel(152 * 2 + 32, 227 * 2), 0u);
  EXPECT_EQ(BackPixel(152 * 2 - 1, 227 * 2), 0u);
}

TEST_F(MessageWindowTest, WithoutAWaitCursorImageTheWindowStillWorks) {
  SystemDatabase.typeData[10] = MakeTypeData({2000, 1000}, 0);
  message().LoadWaitCursor();
  // An image table with no entries leaves the cursor unloaded.
  EXPECT_FALSE(message().cursorLoaded);
  OpenAndReveal("ab");
  EXPECT_TRUE(message().allShown);
  Press(kButtonDecide);
  EXPECT_FALSE(message().open);
}

TEST_F(MessageWindowTest, CursorCountersRunOnWhateverFrameCountTheDatabaseGives) {
  // 858993460 x 5 frames is 4 past 2^32.
  for (int32_t frames : {858993460, std::numeric_limits<int32_t>::max()}) {
    SystemDatabase.typeData[10].Integer(0, 0) = frames;
    SystemDatabase.typeData[10].Integer(2, 0) = frames;
    message().LoadWaitCursor();
    choice().LoadSkins();
    choice().cursorCounter = 0;
    Frames(6);
    EXPECT_EQ(message().cursorCounter, 6) << frames;
    EXPECT_EQ(choice().cursorCounter, 6) << frames;
  }
  // The cell length is still the int32 maximum from the last loop pass, so one frame from max − 1
  // brings the counter back to 0.
  message().cursorCounter = std::numeric_limits<int32_t>::max() - 1;
  Frame();
  EXPECT_EQ(message().cursorCounter, 0) << "the longest period the counter holds";
}

}  // namespace
