/*
 * Tests the key-input command 123. Each case builds a list of that command followed by a marker
 * that sets V(1), runs one interpreter frame, and checks the code stored in V(0). All input is
 * faked: buttons, directions, mouse and keyboard come from the global InputState, and the pad
 * comes from a reader that returns gPadBits. SetUp and TearDown reset both, so no case sees
 * another's input. Without flag 0x80 the command reads once and the list goes on in the same
 * frame. With it the interpreter sets waitingForKeyInput, and later frames accept only presses
 * that are new since the wait began.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/EventInterpreter.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/SystemState.h"
#include "engine/services/InputState.h"
#include "tests/engine/events/InterpreterTestFixture.h"
#include "tests/support/CommandListBuilder.h"

namespace {

// Start stores the key code through this target, which lands in V(0). The marker sets kAfter,
// which lands in V(1).
constexpr int32_t kTarget = 2000000;
constexpr int32_t kAfter = 2000001;

// Every call to FakePad returns this value, so a test sets the pad buttons by assigning pad bits
// here before a frame runs.
int gPadBits = 0;
int FakePad(int) { return gPadBits; }

class KeyInputTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    Input = InputState();
    gPadBits = 0;
    SetPadBitsReader(FakePad);
  }
  // The pad reader is a process-wide hook, so it is removed here; otherwise later suites would
  // read this test's gPadBits.
  void TearDown() override {
    SetPadBitsReader(nullptr);
    Input = InputState();
    InterpreterTest::TearDown();
  }

  // Key input, then a marker command that sets variable 1 to 1.
  void Start(int32_t flags, int32_t code = 0) {
    // A code is appended only when flag 0x1000 asks for one key. For example, Start(0x100 |
    // 0x1000, 128) sends {123, kTarget, 0x1100, 128}.
    std::vector<int32_t> arguments = {123, kTarget, flags};
    if (flags & 0x1000) arguments.push_back(code);
    // -7 is a value the command never stores, so V(0) == -7 means the command is still waiting.
    // V(1) == 0 means the marker has not run yet.
    V(0) = -7;
    V(1) = 0;
    interpreter.StartOwnEvent(CommandListBuilder().Add(arguments).Variable(kAfter, 1, 0, 0, 0).Build(), -1, 0);
    interpreter.RunFrame();
  }
  // Press marks a button as newly pressed this frame. Hold marks it only as held, which a waiting
  // command ignores unless a repeat switch lets it through.
  static void Press(GameButton b) {
    Input.buttonsHeld[static_cast<size_t>(b)] = 1;
    Input.buttonsPressed[static_cast<size_t>(b)] = 1;
  }
  static void Hold(GameButton b) {
    Input.buttonsHeld[static_cast<size_t>(b)] = 1;
    Input.buttonsPressed[static_cast<size_t>(b)] = 0;
  }
};

TEST_F(KeyInputTest, BasicKeysWithoutWaitingInTheirOrder) {
  struct Case {
    int32_t flags;
    std::vector<GameButton> held;
    std::vector<Direction> directions;
    int32_t direction4, direction8;
    int32_t stored;
  } cases[] = {
      {0x70 | 2, {}, {}, 0, 0, 0},  // nothing pressed stores 0
      {0x10 | 2, {kButtonDecide}, {kRight}, 6, 6, 10},  // decide before the direction
      {0x10 | 0x20, {kButtonCancel, kButtonDecide}, {}, 0, 0, 10},
      {0x20 | 0x40, {kButtonSub, kButtonCancel}, {}, 0, 0, 11},
      {0x40, {kButtonSub}, {}, 0, 0, 12},
      {0x20, {kButtonDecide}, {}, 0, 0, 0},
      {1, {}, {kUp, kLeft}, 8, 7, 8},
      {2, {}, {kUp, kLeft}, 8, 7, 7},
      {3, {}, {kUp}, 8, 8, 8},
      {4, {}, {kUp}, 8, 8, 0},
      {5, {}, {kLeft}, 4, 4, 4},
      {6, {}, {kRight}, 6, 6, 6},
      {7, {}, {kUp, kDown}, 8, 8, 8},  // up wins over down
      {7, {}, {kDown}, 2, 2, 2},
      {8, {}, {kLeft, kRight}, 6, 6, 6},  // right wins over left
      {9, {}, {kLeft}, 4, 4, 0},
  };
  // Input is reset for each case so that buttons and directions from the previous row do not carry
  // over.
  for (const Case& c : cases) {
    Input = InputState();
    for (GameButton b : c.held) Hold(b);
    for (Direction d : c.directions) Input.directionKeys[static_cast<size_t>(d)] = 1;
    Input.direction4 = c.direction4;
    Input.direction8 = c.direction8;
    // Flag 0x80 is never set in this table, so each row is answered in the first frame, and 0 is
    // stored when nothing matches.
    Start(c.flags);
    EXPECT_EQ(V(0), c.stored) << "flags " << c.flags;
    EXPECT_EQ(V(1), 1) << "goes on in the same frame";
  }
}

TEST_F(KeyInputTest, WaitingTakesNewPressesOnly) {
  Hold(kButtonDecide);  // held at the start: does not count
  Start(0x80 | 0x10);
  EXPECT_EQ(V(0), -7);
  EXPECT_TRUE(interpreter.waitingForKeyInput);
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  // The next frame sees decide as a new press, stores 10, and ends the wait.
  Press(kButtonDecide);
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 10);
  EXPECT_EQ(V(1), 0);  // the next line runs in the next frame
  interpreter.RunFrame();
  EXPECT_EQ(V(1), 1);

  // Directions while waiting: a new press, or the key held on a repeat frame.
  Input = InputState();
  // In waiting mode 3, raising directionKeys alone changes nothing. Only the frame whose
  // direction4Repeat is 8 stores 8.
  Start(0x80 | 3);
  Input.directionKeys[kUp] = 1;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  Input.direction4Repeat = 8;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 8);

  Input = InputState();
  Start(0x80 | 1);
  // The same holds for mode 1. direction4 set to 4 is ignored until direction4Repeat reports 4.
  Input.direction4 = 4;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  Input.direction4Repeat = 4;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 4);
}

TEST_F(KeyInputTest, RepeatSwitchesLetAHeldDecideOrCancelComeAtItsRepeats) {
  struct Case {
    int32_t decideSwitch, cancelSwitch;
    int32_t flags;
    GameButton held;
    int32_t decideRepeat, cancelRepeat;
    int32_t stored;  // -7: still waiting
  } cases[] = {
      {1, 0, 0x90, kButtonDecide, 1, 0, 10},
      {0, 0, 0x90, kButtonDecide, 1, 0, -7},
      {2, 0, 0x90, kButtonDecide, 1, 0, -7},  // only 1 switches it on
      {1, 0, 0x90, kButtonDecide, 0, 0, -7},  // held between the repeats
      {0, 1, 0xA0, kButtonCancel, 0, 1, 11},
      {0, 0, 0xA0, kButtonCancel, 0, 1, -7},
      {1, 0, 0xA0, kButtonCancel, 1, 1, -7},  // each button has its own switch
      {1, 1, 0xC0, kButtonSub, 1, 1, -7},     // and sub has none
  };
  for (const Case& c : cases) {
    Input = InputState();
    // keyInputValues[0] is the switch for decide and [1] the switch for cancel. Only the value 1
    // turns a switch on.
    RootRunner.keyInputValues[0] = c.decideSwitch;
    RootRunner.keyInputValues[1] = c.cancelSwitch;
    Start(c.flags);
    // The button is held after Start, so it is never a new press. It counts only when its own
    // repeat field is 1 and its own switch is on.
    Hold(c.held);
    Input.decideRepeat = c.decideRepeat;
    Input.cancelRepeat = c.cancelRepeat;
    interpreter.RunFrame();
    EXPECT_EQ(V(0), c.stored) << c.flags << " " << c.decideSwitch << c.cancelSwitch;
  }
}

TEST_F(KeyInputTest, MouseButtonsAreNoDecideOrCancel) {
  RootRunner.keyInputValues[0] = RootRunner.keyInputValues[1] = 1;
  for (const int32_t flags : {0x10, 0x20}) {
    Input = InputState();
    // Every mouse button is held and both repeat switches are on, yet flags 0x10 and 0x20 still
    // store 0.
    Input.mouseHeld = {1, 1, 1};
    Start(flags);
    EXPECT_EQ(V(0), 0) << flags;
  }
  // Waiting, a click is no key: the command keeps waiting.
  Input = InputState();
  Start(0x80 | 0x30);
  Input.mouseHeld = Input.mousePressed = {1, 1, 1};
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  EXPECT_TRUE(interpreter.waitingForKeyInput);
}

// An any-key read (0x100) stores the keyboard index plus 100, so index 30 gives 130, except for
// index 157, which is stored as itself.
TEST_F(KeyInputTest, KeyboardAnyKeyAndOneKey) {
  Input.keyboard[30] = 1;  // A
  Start(0x100);
  EXPECT_EQ(V(0), 130);
  Input.keyboard[30] = 0;
  Input.keyboard[28] = 1;  // Enter is left to the buttons
  Start(0x100);
  EXPECT_EQ(V(0), 0);
  Input.keyboard[157] = 1;  // right Ctrl answers as 157 itself
  Start(0x100);
  EXPECT_EQ(V(0), 157);
  Input.keyboard[157] = 0;
  // keyboard[28] is still set from above, so asking for 128 finds it. Asking for 130 stores 0,
  // because keyboard[30] was cleared.
  Start(0x100 | 0x1000, 128);  // one key: Enter asked for by its code
  EXPECT_EQ(V(0), 128);
  Start(0x100 | 0x1000, 130);
  EXPECT_EQ(V(0), 0);

  // Waiting, a key held at the start does not count until released and
  // pressed again; another key does.
  Input = InputState();
  Input.keyboard[30] = 1;
  // 0x180 is an any-key read with waiting. Index 30 is held at the start, so only its release and
  // a later press count.
  Start(0x180);
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  Input.keyboard[30] = 0;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  Input.keyboard[30] = 1;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 130);

  Input = InputState();
  Input.keyboard[30] = 1;
  Start(0x180);
  // A different key pressed while waiting counts at once: index 31 stores 131.
  Input.keyboard[31] = 1;
  Input.keyboard[30] = 0;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 131);
}

// In pad mode a bit maps to a code: 0x10 gives 301, 0x20 gives 302 and 0x40000 gives 315. With
// 0x1000, only the asked-for code is stored, and any other code stores 0.
TEST_F(KeyInputTest, PadAnyButtonAndOneButton) {
  gPadBits = 0x20;
  Start(0x200);
  EXPECT_EQ(V(0), 302);
  Start(0x200 | 0x1000, 302);
  EXPECT_EQ(V(0), 302);
  Start(0x200 | 0x1000, 301);
  EXPECT_EQ(V(0), 0);
  gPadBits = 0x40000;
  Start(0x200 | 0x1000, 315);
  EXPECT_EQ(V(0), 315);
  Start(0x200 | 0x1000, 316);
  EXPECT_EQ(V(0), 0);

  // Bit 0x10 is held when the wait starts, so it must go to 0 for a frame and return before 301 is
  // stored.
  gPadBits = 0x10;  // held at the start
  Start(0x280);
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  gPadBits = 0;
  interpreter.RunFrame();
  gPadBits = 0x10;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 301);
}

TEST_F(KeyInputTest, AnOpenTextEntryHoldsTheWait) {
  Start(0x80 | 0x10);
  // While textEntryResult is 1, even a new decide press leaves the wait in place. Input is not
  // reset, so the same press is taken once the result returns to 0.
  RootRunner.textEntryResult = 1;
  Press(kButtonDecide);
  interpreter.RunFrame();
  EXPECT_EQ(V(0), -7);
  EXPECT_TRUE(interpreter.waitingForKeyInput);
  RootRunner.textEntryResult = 0;
  interpreter.RunFrame();
  EXPECT_EQ(V(0), 10);
}

}  // namespace
