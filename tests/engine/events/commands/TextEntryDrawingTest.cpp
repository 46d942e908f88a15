/*
 * Tests the drawing of an open text entry field. The fixture replaces the drawing hooks with
 * lambdas that pack colours as r << 16 | g << 8 | b and record each colour list and each draw call
 * in the two global vectors. Tests then check what one interpreter, its children or the parallel
 * common events pass through those hooks. Colours come from records 10-12 of system database type
 * 12, the position is fixed, and missing records draw black. SetUp clears the vectors, and
 * TearDown removes the hooks and restores TileUnit.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/data/CommonEventList.h"
#include "engine/data/database/Databases.h"
#include "engine/events/CommonEventRunner.h"
#include "engine/events/EventInterpreter.h"
#include "engine/events/InterpreterHooks.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/TextEntryHooks.h"
#include "engine/services/StartupSettings.h"
#include "tests/engine/events/variables/VariablesTestFixture.h"
#include "tests/support/DatabaseBuilder.h"

namespace {

// Each setTextInputColors call copies its 12 colours here and each drawTextInput call adds its x,
// y and handle. SetUp clears both vectors.
std::vector<std::array<int64_t, 12>> colorCalls;
std::vector<std::array<int, 3>> drawCalls;

class TextEntryDrawingTest : public VariablesTest {
 protected:
  void SetUp() override {
    VariablesTest::SetUp();
    colorCalls.clear();
    drawCalls.clear();
    TextEntryHooks hooks{};
    hooks.packColor = [](int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); };
    hooks.setTextInputColors = [](const int64_t* colors) {
      std::array<int64_t, 12> copy;
      std::copy(colors, colors + 12, copy.begin());
      colorCalls.push_back(copy);
    };
    hooks.drawTextInput = [](int x, int y, int handle) { drawCalls.push_back({x, y, handle}); };
    SetTextEntryHooks(&hooks);
    InterpreterHooks fields{};
    // A do-nothing delete hook is installed, so field handles given in the tests are never passed
    // to a real delete.
    fields.deleteTextInput = [](int) {};
    SetInterpreterHooks(&fields);
  }
  void TearDown() override {
    SetTextEntryHooks(nullptr);
    SetInterpreterHooks(nullptr);
    // The first test changes TileUnit to 16, so it is restored here for the tests that follow.
    TileUnit = 32;
    VariablesTest::TearDown();
  }
  // Records 10-12 of type 12 with the given channels.
  static void SetColors(const int32_t rgb[3][3]) {
    DatabaseTypeData data = MakeTypeData({1000, 1001, 1002}, 13);
    for (int32_t r = 0; r < 3; ++r) {
      // Row r of rgb fills fields 0-2 of record 10 + r, so each record holds one red, green, blue
      // triple.
      for (int32_t c = 0; c < 3; ++c) data.Integer(10 + r, c) = rgb[r][c];
    }
    SystemDatabase.typeData[12] = std::move(data);
  }
};

TEST_F(TextEntryDrawingTest, ColoursInTheFieldsOrderAndThePosition) {
  const int32_t rgb[3][3] = {{255, 0, 16}, {1, 2, 3}, {-5, 200, 7}};
  SetColors(rgb);
  EventInterpreter interpreter;
  interpreter.textInput.handle = 77;
  interpreter.DrawTextEntry();
  // Record 10 packs to a, 11 to b and 12 to c. The green 200 is 0xC8, and the red -5 packs as 0.
  const int64_t a = 0xFF0010, b = 0x010203, c = 0x00C807;  // -5 draws as 0
  ASSERT_EQ(colorCalls.size(), 1u);
  // Twelve slots are sent: a, b and c repeat in a fixed pattern, then three zeros and two -1
  // values.
  EXPECT_EQ(colorCalls[0], (std::array<int64_t, 12>{a, a, b, a, c, a, c, 0, 0, 0, -1, -1}));
  ASSERT_EQ(drawCalls.size(), 1u);
  EXPECT_EQ(drawCalls[0], (std::array<int, 3>{150, 400, 77}));

  // After TileUnit is halved and RootRunner is reset, the field is still drawn at (150, 400).
  TileUnit = 16;
  RootRunner = RootEventRunner();
  interpreter.DrawTextEntry();
  EXPECT_EQ(drawCalls.back(), (std::array<int, 3>{150, 400, 77}));
  interpreter.textInput.handle = 0;
}

TEST_F(TextEntryDrawingTest, TheInnermostChildDrawsAndNoFieldDrawsNothing) {
  EventInterpreter interpreter;
  // A handle of 0 means no field is open, so nothing is drawn.
  interpreter.DrawTextEntry();
  EXPECT_TRUE(drawCalls.empty());
  interpreter.textInput.handle = 5;
  // The root (5) and a grandchild (9) both have fields, but only the innermost one draws: one
  // call, with handle 9.
  interpreter.children.emplace_back();
  interpreter.children[0].children.emplace_back();
  interpreter.children[0].children[0].textInput.handle = 9;
  interpreter.DrawTextEntry();
  ASSERT_EQ(drawCalls.size(), 1u);
  EXPECT_EQ(drawCalls[0][2], 9);
  interpreter.children.clear();
  interpreter.textInput.handle = 0;
}

TEST_F(TextEntryDrawingTest, MissingColourRecordsDrawBlackWithoutAnError) {
  EventInterpreter interpreter;
  interpreter.textInput.handle = 3;
  // Type 12 has no records here. Each frame still sends colours, the first one 0, and raises no
  // error.
  for (int frame = 0; frame < 3; ++frame) interpreter.DrawTextEntry();
  ASSERT_EQ(colorCalls.size(), 3u);
  EXPECT_EQ(colorCalls[0][0], 0);
  EXPECT_TRUE(TakeErrors().empty());
  // Drawing again after the whole system database has been replaced also raises no error.
  SystemDatabase = Database();
  interpreter.DrawTextEntry();
  EXPECT_TRUE(TakeErrors().empty());
  interpreter.textInput.handle = 0;
}

TEST_F(TextEntryDrawingTest, EachRunningParallelCommonEventDrawsItsFieldInNumberOrder) {
  // Of four common events, 1 and 3 run in parallel; 2 is called, not run.
  CommonEvents.events.resize(4);
  CommonEvents.events[1].trigger = 3;
  CommonEvents.events[3].trigger = 3;
  // Runners are refreshed from 3 down to 0, yet the draws below come out in number order, 1 then
  // 3.
  for (int32_t number = 3; number >= 0; --number) RefreshCommonEventRunner(number);
  DrawCommonEventTextEntries();
  EXPECT_TRUE(drawCalls.empty()) << "no field open";

  // Event 3 gets its handle before event 1, so the order of drawCalls depends on event numbers,
  // not on the order the handles were set.
  FindCommonEventRunner(3)->interpreters.front().textInput.handle = 33;
  FindCommonEventRunner(1)->interpreters.front().textInput.handle = 11;
  DrawCommonEventTextEntries();
  ASSERT_EQ(drawCalls.size(), 2u);
  EXPECT_EQ(drawCalls[0], (std::array<int, 3>{150, 400, 11}));
  EXPECT_EQ(drawCalls[1][2], 33);

  FindCommonEventRunner(1)->interpreters.front().textInput.handle = 0;
  FindCommonEventRunner(3)->interpreters.front().textInput.handle = 0;
  // The runners and the event list are cleared so later suites start with no common events.
  ClearCommonEventRunners();
  CommonEvents = CommonEventList();
}

}  // namespace
