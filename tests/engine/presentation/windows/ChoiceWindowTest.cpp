/*
 * Drives the choice window through the fixture's frames and checks what it publishes. It opens on
 * the pending choice text after a delay and centres itself from its widest row. The cursor moves
 * only over rows that have a height. The waiter receives the chosen row plus 2, the cancel row
 * plus 2, or 100 and up for extra keys. The fade modes, the animated cursor strip and a choice
 * that waits for its message and closes with it are checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/variables/VariableStore.h"
#include "tests/engine/presentation/windows/WindowFixture.h"

namespace {

class ChoiceWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    RootRunner.systemValues17To19[0] = 1;  // decide sound
    RootRunner.systemValues17To19[1] = 2;  // cursor sound
    // Each played sound is recorded 2000 above these values, which LastSound subtracts again.
    RootRunner.systemValues17To19[2] = 3;  // cancel sound
  }
  // Opened and past its four frames of delay: taking input.
  void OpenChoices(const std::vector<std::string>& rows, int32_t cancelRow = -1, int32_t extras = 0) {
    PendChoices(rows, cancelRow, extras);
    Frames(5);
    ASSERT_TRUE(choice().open);
    ASSERT_EQ(choice().openDelay, 0);
  }
  // -1 means no sound has been played.
  static int32_t LastSound() { return sounds().empty() ? -1 : sounds().back() - 2000; }
};

TEST_F(ChoiceWindowTest, TheDefaultWindowIsCentredAtTenTilesAndAroundY170) {
  OpenChoices({"ab", "cd"});
  // Widest row 24 + 26; rows at 0 and 30, 24 high, + 26.
  EXPECT_EQ(choice().width, 50);
  EXPECT_EQ(choice().height, 80);
  // x and y put the window's centre at (320, 170): 320 − 50/2 and 170 − 80/2.
  EXPECT_EQ(choice().x, 320 - 25);
  EXPECT_EQ(choice().y, 170 - 40);
  // The text starts 12 plus 2 pixels inside the window's corner on each axis.
  EXPECT_EQ(choice().text.originX, 295 + 12 + 2);
  EXPECT_EQ(choice().text.originY, 130 + 12 + 2);
  EXPECT_EQ(SystemStateHub.windowOpen, 1);
  EXPECT_EQ(SystemStateHub.lastChoiceResult, -1) << "published from the first frame that takes input";
  Frame();
  EXPECT_EQ(SystemStateHub.lastChoiceResult, 0);
}

TEST_F(ChoiceWindowTest, KeysMoveOverRowsWithoutHeightAndDeliverRowPlusTwo) {
  OpenChoices({"a", "b", ""});
  // The empty third row has no height, so the cursor never stops on it.
  EXPECT_EQ(choice().text.lineHeights[2], 0);
  PressDirection(8);
  EXPECT_EQ(choice().row, 1) << "up from row 0 skips row 2";
  EXPECT_EQ(LastSound(), 2);
  PressDirection(2);
  EXPECT_EQ(choice().row, 0) << "down from row 1 wraps past row 2";
  PressDirection(2);
  EXPECT_EQ(SystemStateHub.lastChoiceResult, 1);
  Press(kButtonDecide);
  // Row 1 is delivered as 1 + 2 = 3 and plays the decide sound.
  EXPECT_EQ(Delivered(), 3);
  EXPECT_EQ(LastSound(), 1);
  EXPECT_FALSE(choice().open);
  EXPECT_EQ(SystemStateHub.pendingChoiceText, "");
  EXPECT_EQ(SystemStateHub.choiceWaiter, 0u);
  EXPECT_EQ(SystemStateHub.windowOpen, 0);
  EXPECT_EQ(SystemStateHub.lastChoiceResult, 1) << "the row chosen, until the next update";
  Frame();
  EXPECT_EQ(SystemStateHub.lastChoiceResult, -1);
}

TEST_F(ChoiceWindowTest, CancelExtraKeysAndTheCancelRequest) {
  // Cancel row 2 delivers 4. Extra bits 1, 2 and 4 enable the sub key, the fourth key and the
  // close request as 100, 101 and 102. With mouse setting 1, a right click acts as cancel.
  const struct {
    const char* what;
    int32_t cancelRow, extras;
    void (*act)();
    int32_t delivered, sound;
  } cases[] = {
      {"cancel without a cancel row does nothing", -1, 0, [] { Input.buttonsPressed[kButtonCancel] = 1; }, -1, -1},
      {"cancel with cancel row 2", 2, 0, [] { Input.buttonsPressed[kButtonCancel] = 1; }, 4, 3},
      {"first extra key", -1, 1, [] { Input.buttonsPressed[kButtonSub] = 1; }, 100, 3},
      {"second extra key", -1, 2, [] { Input.buttonsPressed[kButtonFourth] = 1; }, 101, 3},
      {"extra keys not asked for", -1, 0, [] { Input.buttonsPressed[kButtonSub] = 1; }, -1, -1},
      {"cancel-choices request with bit 2", -1, 4, [] { SystemStateHub.closeChoiceRequest = 1; }, 102, -1},
      {"cancel-choices request alone", -1, 0, [] { SystemStateHub.closeChoiceRequest = 1; }, 2, -1},
      {"right click with the mouse", 1, 0, [] { RootRunner.mouseWindowValue = 1; Input.mousePressed[1] = 1; }, 3, 3},
  };
  for (const auto& c : cases) {
    // The hub is reset for each case so that a delivery left from the previous case cannot count.
    SystemStateHub = SystemState();
    RootRunner.mouseWindowValue = 0;
    sounds().clear();
    OpenChoices({"a", "b", "c"}, c.cancelRow, c.extras);
    c.act();
    Frame();
    EXPECT_EQ(Delivered(), c.delivered) << c.what;
    EXPECT_EQ(LastSound(), c.sound) << c.what;
    // The window stays open exactly when nothing was delivered; an open one is closed so the next
    // case opens fresh.
    EXPECT_EQ(choice().open, c.delivered == -1) << c.what;
    if (choice().open) choice().Close();
  }
}

TEST_F(ChoiceWindowTest, NoChoicesClosesAsCancelled) {
  PendChoices({"a"}, 1);
  // The count is set to 0 after one row is pended, so the window closes with cancel row 1 plus 2.
  SystemStateHub.choiceCount = 0;
  Frames(6);
  EXPECT_FALSE(choice().open);
  EXPECT_EQ(Delivered(), 3);
}

TEST_F(ChoiceWindowTest, MoreChoicesThanRowsReadMissingEntriesAsZero) {
  PendChoices({"a", "b"});
  SystemStateHub.choiceCount = 4;
  RootRunner.mouseWindowValue = 1;
  Frames(5);
  // Three presses down go from row 0 to 1, back to 0, then to 1, because rows 2 and 3 are passed
  // over.
  for (int i = 0; i < 3; ++i) PressDirection(2);
  EXPECT_EQ(choice().row, 1) << "rows 2 and 3 have no height";
  Input.mouseX = 320;
  // y 300 lies below every row, so the pointer leaves the cursor where the keys put it.
  Input.mouseY = 300;
  Frame();
  EXPECT_EQ(choice().row, 1);
}

TEST_F(ChoiceWindowTest, TheMousePointsAtRowsAndClicksChoose) {
  RootRunner.mouseWindowValue = 1;
  OpenChoices({"ab", "cd", "ef"});
  // Row 1 spans y 130 + 30 + 13 to that + 24, x 304 to 347 (open).
  Input.mouseX = 320;
  // y 180 falls inside row 1, which runs from 173 to 197.
  Input.mouseY = 180;
  Frame();
  EXPECT_EQ(choice().row, 1);
  Input.mouseY = 300;
  Frame();
  EXPECT_EQ(choice().row, 1) << "outside every row the row stays";
  Input.mousePressed[0] = 1;
  Frame();
  // The left click chooses the row under the pointer, delivered as 1 + 2 = 3.
  EXPECT_EQ(Delivered(), 3);
  EXPECT_EQ(LastSound(), 1);
}

TEST_F(ChoiceWindowTest, TheFirstRowComesFromSystemVariableSeven) {
  // A start row of 5 is past the last of three rows, so it becomes 2, and the variable is set back
  // to 0 once read.
  RootRunner.choiceCursor = 5;
  OpenChoices({"a", "b", "c"});
  EXPECT_EQ(choice().row, 2) << "clamped";
  EXPECT_EQ(RootRunner.choiceCursor, 0);
  choice().Close();
  RootRunner.choiceCursor = 1;
  OpenChoices({"a", "", "c"});
  EXPECT_EQ(choice().row, 2) << "on to the next row with a height";
}

TEST_F(ChoiceWindowTest, FadeModes) {
  // A point of the frame's top-left corner and one of the cursor box's.
  auto frameShown = [] { return BackPixel(296, 131) != 0; };
  auto cursorShown = [] { return (BackPixel(306, 143) >> 16) != 0; };  // white over the blue frame

  // Frame mode 0 never draws the frame and keeps alpha at 0, while the cursor box is drawn from
  // the start.
  RootRunner.choiceFrame = 0;
  PendChoices({"ab", "cd"});
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    EXPECT_EQ(choice().alpha, 0);
    EXPECT_FALSE(frameShown());
  }
  EXPECT_TRUE(cursorShown()) << "drawn at once";
  choice().Close();

  // In frame mode 1, after the five opening frames alpha climbs 64 a frame and stops at 255, since
  // 192 + 64 is clamped. The cursor box is drawn only at full alpha.
  RootRunner.choiceFrame = 1;
  PendChoices({"ab", "cd"});
  Frames(5);
  std::vector<int32_t> alphas;
  EXPECT_FALSE(frameShown());
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    alphas.push_back(choice().alpha);
    EXPECT_TRUE(frameShown());
    EXPECT_EQ(cursorShown(), choice().alpha == 255) << frame;
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{64, 128, 192, 255, 255}));
  EXPECT_TRUE(cursorShown());
  EXPECT_EQ(BackPixel(296, 131), 0x0000FFu);
}

TEST_F(ChoiceWindowTest, AnAnimatedCursorStripIsStretchedOverTheRowACellEveryFiveFrames) {
  // The box strip becomes two cells, each 24 wide and 12 high, red above green, and its database
  // integer is set to 2 as the two-cell wait cursor's is.
  dir.Write("Data/System/box.bmp", StripBmp(24, {{12, 0xFF0000}, {12, 0x00FF00}}));
  SystemDatabase.typeData[10].Integer(2, 0) = 2;
  choice().LoadSkins();
  RootRunner.choiceFrame = 0;  // no frame under it
  OpenChoices({"ab", "cd"});
  ExpectCellsOfFiveFramesAt(305, 142);
  // Row 0 of the window at (295, 130), 50 wide: x 304..346, y 141..167.
  EXPECT_NE(BackPixel(304, 141), 0u);
  EXPECT_NE(BackPixel(346, 167), 0u);
  // The pixels just outside each edge stay clear, so the strip is stretched exactly over the row.
  EXPECT_EQ(BackPixel(303, 150), 0u);
  EXPECT_EQ(BackPixel(347, 150), 0u);
  EXPECT_EQ(BackPixel(320, 140), 0u);
  EXPECT_EQ(BackPixel(320, 168), 0u);
}

TEST_F(ChoiceWindowTest, AMessageWithChoicesShowsNoWaitCursorAndBothCloseInOneFrame) {
  PendMessage("abcdefgh");
  PendChoices({"yes", "no"}, -1, 0, true);
  // After three frames the message is still being revealed, so the choice has not opened yet.
  Frames(3);
  EXPECT_TRUE(message().open);
  EXPECT_FALSE(choice().open) << "waits for the whole message";
  Frame();
  EXPECT_EQ(SystemStateHub.messageShown, 1);
  EXPECT_FALSE(message().allShown) << "no wait cursor";
  Frame();
  EXPECT_TRUE(choice().open);
  EXPECT_EQ(choice().openDelay, 1) << "the message's open delay";
  Press(kButtonDecide);
  EXPECT_TRUE(choice().open) << "still in its delay";
  Frame();
  // Decide on the first frame past the delay delivers row 0 as 2 and closes the message in the
  // same frame.
  Press(kButtonDecide);
  EXPECT_FALSE(choice().open);
  EXPECT_FALSE(message().open) << "closed later in the same frame";
  EXPECT_EQ(Delivered(), 2);
  EXPECT_TRUE(MessageReleased());
  VariableStore store(&RootRunner);
  EXPECT_EQ(store.GetVariable(9000020), 0) << "system variable 20: the row chosen";
  EXPECT_EQ(store.GetVariable(9000012), 1) << "system variable 12 until the next update";
  Frame();
  // The next update clears system variable 12 and sets system variable 20 back to -1.
  EXPECT_EQ(store.GetVariable(9000012), 0);
  EXPECT_EQ(store.GetVariable(9000020), -1);
  EXPECT_EQ(SystemStateHub.pendingMessageText, "");
  EXPECT_EQ(SystemStateHub.windowOpen, 0);
  EXPECT_EQ(SystemStateHub.choiceWithMessage, 0);
  EXPECT_EQ(SystemStateHub.closeMessageWithChoice, 0);
}

}  // namespace
