/*
 * Checks the event-call commands run by EventInterpreter: 210 calls an event by number, 211
 * reserves a common event or asks a map event to start, and 300 calls a common event by name or by
 * the path of a common event file. RunAs runs one command as the body of a common event, and SetUp
 * makes every common event k write k into V(0), so V(0) shows which event ran. The tests show that
 * arguments are all read before any is stored in the callee's self variables, that numbers are
 * clamped to the list and that nesting stops at kMaxCallDepth with one error screen.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/CommonEventList.h"
#include "engine/data/file/ByteCursor.h"
#include "engine/events/EventInterpreter.h"
#include "engine/events/PrepareCommonEvents.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/services/StartupSettings.h"
#include "tests/engine/events/InterpreterTestFixture.h"
#include "tests/support/CommandListBuilder.h"
#include "tests/support/CommonEventFileWriter.h"
#include "tests/support/FakeMapHooks.h"
#include "tests/support/TestDirectory.h"

namespace {

class EventCallTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // Common event k sets V(0) := k.
    for (int32_t k = 0; k < CommonEvents.Count(); ++k) {
      CommonEvents.events[static_cast<size_t>(k)].commands = CommandListBuilder().Variable(2000000, k, 0, 0, 0).Build();
    }
  }
  void TearDown() override {
    // TestPlayFlag is global and turns on test-play errors, so it is cleared for the next test.
    TestPlayFlag = 0;
    InterpreterTest::TearDown();
  }

  // Runs one command as common event `caller` (its own list).
  void RunAs(int32_t caller, std::vector<int32_t> arguments, std::vector<std::string> strings = {}) {
    // A fresh interpreter per call keeps state from an earlier RunAs out.
    interpreter = EventInterpreter();
    // Self -1 means no map event owns the list; caller is the common event number the command runs
    // as.
    interpreter.StartOwnEvent(CommandListBuilder().Add(std::move(arguments), std::move(strings)).Build(), -1, caller);
    interpreter.RunFrame();
  }

  static int32_t CommonSelf(int32_t n, int32_t slot) {
    return Variables.commonSelfIntegers[static_cast<size_t>(n)][static_cast<size_t>(slot)];
  }
};

TEST_F(EventCallTest, ArgumentsReachTheCalleesSelfVariablesBeforeItsFirstCommand) {
  // Common event 3 copies its first two self integers into V(0) and V(1).
  CommonEvents.events[3].commands =
      CommandListBuilder().Variable(2000000, 1600000, 0, 0, 0).Variable(2000001, 1600001, 0, 0, 0).Build();
  V(4) = 77;
  Variables.SetStringVariable(3000002, "abc");
  // Calls common event 3 with 5, the value of V(4) and string variable 3000002; it sees 5, 77 and
  // "abc" from its first command on.
  RunAs(0, {210, 500003, 0x12, 5, 2000004, 3000002});
  EXPECT_EQ(V(0), 5);
  EXPECT_EQ(V(1), 77);
  EXPECT_EQ(Variables.commonSelfStrings[3][0], "abc");
  EXPECT_FALSE(interpreter.IsRunning());
}

TEST_F(EventCallTest, EveryArgumentIsReadBeforeTheFirstIsStored) {
  Variables.commonSelfIntegers[3][0] = 10;
  Variables.commonSelfIntegers[3][1] = 20;
  // Common event 3 calls itself with its self variables swapped.
  RunAs(3, {210, 600100, 2, 1600001, 1600000});
  EXPECT_EQ(CommonSelf(3, 0), 20);
  EXPECT_EQ(CommonSelf(3, 1), 10);
}

TEST_F(EventCallTest, MissingArgumentsReadZeroAndEmpty) {
  // All 100 self integers start at 5, so zeros after the call show they were reset.
  Variables.commonSelfIntegers[2] = std::vector<int32_t>(100, 5);
  Variables.commonSelfStrings[2][0] = "old";
  // One value is given: slot 0 gets 9, the other self integers 0 and self string 0 becomes empty.
  RunAs(0, {210, 500002, 0x13, 9});
  EXPECT_EQ(CommonSelf(2, 0), 9);
  EXPECT_EQ(CommonSelf(2, 1), 0);
  EXPECT_EQ(CommonSelf(2, 2), 0);
  EXPECT_EQ(Variables.commonSelfStrings[2][0], "");
  EXPECT_EQ(V(0), 2);
}

TEST_F(EventCallTest, RelativeNumbersAreClampedToTheList) {
  struct Case {
    int32_t caller;
    int32_t reference;
    int32_t called;
  };
  // From caller 7, 600100 calls 7 and 600099 and 600101 its neighbours; 600000 gives -93 and
  // clamps to 0, caller -1 gives 0, and V(5) or 500009 give the last event, 9.
  V(5) = INT32_MAX;  // read through the variable: far past the list
  for (const Case& c : std::vector<Case>{{7, 600100, 7},
                                         {7, 600099, 6},
                                         {7, 600101, 8},
                                         {7, 600000, 0},
                                         {-1, 600100, 0},
                                         {7, 2000005, 9},
                                         {0, 500009, 9}}) {
    // V(0) is reset so a -1 afterwards shows no call ran.
    V(0) = -1;
    RunAs(c.caller, {210, c.reference, 0});
    EXPECT_EQ(V(0), c.called) << c.caller << " " << c.reference;
  }
}

TEST_F(EventCallTest, MapEventPagesAndMissingTargets) {
  FakeMapHooks map;
  map.Event(5).pages = {CommandListBuilder().Variable(2000000, 100, 0, 0, 0).Build(),
                        CommandListBuilder().Variable(2000000, 200, 0, 0, 0).Build()};
  // Page 1 is active, and its list writes 200.
  map.Event(5).activePage = 1;
  TestPlayFlag = 1;
  struct Case {
    int32_t self;
    int32_t reference;
    int32_t page;
    int32_t value;  // of V(0); -1 nothing ran
  };
  // Page -1 runs the active page and page 0 the first; reference -1 from map event 5 calls its own
  // event; page 2 and event 6 do not exist.
  for (const Case& c : std::vector<Case>{{-1, 5, -1, 200}, {-1, 5, 0, 100}, {5, -1, -1, 200}, {-1, 5, 2, -1}, {-1, 6, -1, -1}}) {
    V(0) = -1;
    interpreter = EventInterpreter();
    interpreter.StartOwnEvent(CommandListBuilder().Add({210, c.reference, c.page}).Build(), c.self, -1);
    interpreter.RunFrame();
    EXPECT_EQ(V(0), c.value) << c.reference << " page " << c.page;
  }
  const std::vector<ErrorScreenLines> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line1, "【テストプレイ専用エラー】");
  // The message counts pages from 1, so index 2 reads as page 3.
  EXPECT_EQ(errors[0].line2, "存在しないマップEv5,ページ3を呼び出そうとしました");
  // Common event 10 lies past the ten-event list: one error in test play, none once TestPlayFlag
  // is 0.
  RunAs(0, {210, 500010, 0});
  ASSERT_EQ(TakeErrors().size(), 1u);
  TestPlayFlag = 0;
  RunAs(0, {210, 500010, 0});
  EXPECT_TRUE(TakeErrors().empty()) << "only in test play";
}

TEST_F(EventCallTest, ReserveCommonAndMapEvents) {
  FakeMapHooks map;
  map.Event(2).pages = {CommandListBuilder().Variable(2000000, 1, 0, 0, 0).Build()};
  map.Event(3).pages = {CommandListBuilder().Build()};  // the end command alone
  map.Event(6).pages = {EventCommandList{}};
  RunAs(4, {211, 600101, 0});
  // Reserving 600101 from caller 4 records common event 5 without running it.
  EXPECT_EQ(SystemStateHub.reservedCommonEvent, 5);
  RunAs(4, {211, 2, 0});
  RunAs(4, {211, 3, 0});
  RunAs(4, {211, 2, 1});
  // Event 6 has an empty list, so no start is asked for it.
  RunAs(4, {211, 6, 0});
  RunAs(4, {211, -1, 0});
  EXPECT_TRUE(map.Event(2).startRequested);
  EXPECT_TRUE(map.Event(3).startRequested);
  EXPECT_FALSE(map.Event(6).startRequested) << "an empty list";
  EXPECT_EQ(V(0), 0) << "nothing ran at once";
}

class CallByNameTest : public EventCallTest {
 protected:
  // A two-event file: "X" adds value to V(0) and "Y" writes 7 into V(1).
  static std::vector<CommonEvent> Events(int32_t value) {
    std::vector<CommonEvent> events(2);
    events[0].name = "X";
    events[0].commands = CommandListBuilder().Variable(2000000, 2000000, value, 0, 0).Build();  // V(0) += value
    events[1].name = "Y";
    events[1].commands = CommandListBuilder().Variable(2000001, 7, 0, 0, 0).Build();
    return events;
  }
  TestDirectory dir_;
};

TEST_F(CallByNameTest, ACommonFileIsReadOnceAndForgottenWhenTheListIsReadAnew) {
  const std::string path = dir_.Write("Extra.common", WriteCommonEventFile(Events(1)));
  V(0) = 0;
  // The file's events are appended after the ten common events, growing the list and each
  // self-variable table to 12.
  RunAs(0, {300, 0, 0}, {path});
  EXPECT_EQ(V(0), 1);
  ASSERT_EQ(CommonEvents.Count(), 12);
  EXPECT_EQ(Variables.commonSelfIntegers.size(), 12u);
  EXPECT_EQ(Variables.commonSelfStrings[11].size(), 5u);
  dir_.Write("Extra.common", WriteCommonEventFile(Events(100)));
  RunAs(0, {300, 0, 0}, {path});
  // The file was rewritten, yet the call runs the events registered by the first read.
  EXPECT_EQ(V(0), 2) << "the registered number, not a second read";
  EXPECT_EQ(CommonEvents.Count(), 12);
  RunAs(0, {300, 0, 0}, {"Y"});
  EXPECT_EQ(V(1), 7) << "names of the file's events are known";

  // The title reads the list anew: the file counts as unread.
  const std::string dat = WriteCommonEventDat(std::vector<CommonEvent>(10));
  ByteCursor file(std::vector<uint8_t>(dat.begin(), dat.end()));
  // Reading the common event list anew resets it to ten events and clears commonFileRegistry, so
  // the next call reads the rewritten file: 2 + 100 = 102.
  ASSERT_TRUE(CommonEvents.ReadCommonEventsFile(file, "CommonEvent.dat"));
  EXPECT_TRUE(CommonEvents.commonFileRegistry.empty());
  RunAs(0, {300, 0, 0}, {path});
  EXPECT_EQ(V(0), 102);
}

TEST_F(CallByNameTest, NamesUnknownOrUnreadableDoNothingAndExpandedNamesAreLookedUp) {
  CommonEvents.events[4].name = "Four";
  CommonEvents.RebuildNameMap();
  V(0) = -1;
  RunAs(0, {300, 0, 0}, {"None"});
  RunAs(0, {300, 0, 0}, {dir_.File("missing.common")});
  EXPECT_EQ(V(0), -1);
  // An unknown name and a missing file run nothing and add no events.
  EXPECT_EQ(CommonEvents.Count(), 10);
  Variables.SetStringVariable(3000001, "Four");
  // The name is expanded before lookup: \s[1] becomes "Four" from string variable 3000001, and
  // common event 4 writes 4.
  RunAs(0, {300, 0, 0x100}, {"\\s[1]"});
  EXPECT_EQ(V(0), 4);
}

TEST_F(EventCallTest, NestingIsBoundedForCommonAndMapEventCalls) {
  // Each calls itself: the chain stops at the bound with one error screen,
  // and every level then finishes in the same frame.
  CommonEvents.events[0].commands = CommandListBuilder().Add({210, 500000, 0}).Variable(2000001, 2000001, 1, 0, 0).Build();
  RunAs(0, {210, 500000, 0});
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(V(1), EventInterpreter::kMaxCallDepth);
  EXPECT_FALSE(interpreter.IsRunning());

  FakeMapHooks map;
  // Reference -1 calls the running map event itself.
  map.Event(1).pages = {CommandListBuilder().Add({210, -1, -1}).Variable(2000002, 2000002, 1, 0, 0).Build()};
  interpreter = EventInterpreter();
  interpreter.StartOwnEvent(map.Event(1).pages[0], 1, -1);
  interpreter.RunFrame();
  EXPECT_EQ(TakeErrors().size(), 1u);
  // The started map event body adds 1 too, one more than the common-event chain.
  EXPECT_EQ(V(2), EventInterpreter::kMaxCallDepth + 1);
  EXPECT_FALSE(interpreter.IsRunning());
}

TEST_F(EventCallTest, ACallRefusedAtTheNestingBoundStillStoresItsArguments) {
  // Common event 52 counts in V(1) and calls itself with the count: the
  // call made at depth 100 stores 101 before it is refused.
  CommonEvents.Resize(53);
  CommonEvents.events[52].name = "Again";
  CommonEvents.RebuildNameMap();
  Variables.Reset();
  // The same chain is run once through 210 by number and once through 300 by name.
  const std::vector<std::pair<std::vector<int32_t>, std::vector<std::string>>> calls = {
      {{210, 500052, 1, 2000001}, {}},
      {{300, 0, 1, 2000001}, {"Again"}},
  };
  for (const auto& [arguments, strings] : calls) {
    // Each level adds 1 to V(1), then calls event 52 again passing V(1).
    CommonEvents.events[52].commands =
        CommandListBuilder().Variable(2000001, 1, 0, 1, 0).Add(arguments, strings).Build();
    // The changed command list is prepared again before the event starts.
    PrepareCommonEvents();
    V(1) = 0;
    interpreter = EventInterpreter();
    interpreter.StartCommonEvent(52, -1);
    interpreter.RunFrame();
    const std::vector<ErrorScreenLines> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << arguments[0];
    EXPECT_EQ(errors[0].line1, "イベントの呼び出しが深すぎます（100段まで）");
    EXPECT_EQ(V(1), 101) << arguments[0];
    // The refused call's argument, 101, is also read back through variable 15005200.
    EXPECT_EQ(Variables.GetVariable(15005200), 101) << arguments[0];
    EXPECT_FALSE(interpreter.IsRunning());
  }
}

}  // namespace
