/*
 * Checks EventCommandList, the lines of an event's commands. Read(in, count) takes count records,
 * each an argument count byte, 32-bit arguments, an indent byte, a string count byte,
 * length-prefixed strings and a route byte. It keeps either every record or nothing: on any damage
 * the list is left empty and the buffer overrun. A successful read gives the last record's first
 * argument the end code. Prepared forms set with SetPrepared move with their line when Insert
 * shifts it, and strings share one text block that may move as lines are added.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/file/FileBuffer.h"
#include "engine/data/map/EventCommandList.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MapFileWriter.h"

namespace {

// Copies a line's arguments into a vector so EXPECT_EQ can compare and print them.
std::vector<int32_t> Arguments(const EventCommand& command) { return {command.arguments.begin(), command.arguments.end()}; }

TEST(EventCommandListTest, DamagedRecordsAndCountsThatLieMakeNothing) {
  // Two complete records: arguments 101 and 5 with indent 1, then a record with no arguments,
  // strings or routes; each case below cuts, inflates or miscounts them.
  ByteWriter twoWhole;
  twoWhole.U8(2).I32(101).I32(5).U8(1).U8(0).U8(0);
  twoWhole.U8(0).U8(0).U8(0).U8(0);
  const struct {
    const char* what;
    std::string bytes;
    int32_t count;
  } cases[] = {
      {"100 arguments in a few bytes", ByteWriter().U8(100).I32(1).I32(2).Bytes(), 1},
      {"100 strings in a few bytes", ByteWriter().U8(1).I32(7).U8(0).U8(100).I32(1).U8('x').Bytes(), 1},
      {"a negative argument count", ByteWriter().U8(0xFF).U8(0).U8(0).U8(0).Bytes(), 1},
      {"the third of three records cut short", twoWhole.Bytes() + ByteWriter().U8(3).I32(102).Bytes(), 3},
      {"16M records stated, two held", twoWhole.Bytes(), 16000000},
      {"a negative count", twoWhole.Bytes(), -1},
  };
  for (const auto& c : cases) {
    FileBuffer in = BufferOf(c.bytes);
    // The list starts with two lines so the checks show that a failed Read drops earlier contents
    // as well as anything partly read.
    EventCommandList list = {CommandRecord({1, 2}), CommandRecord({3})};
    EXPECT_FALSE(list.Read(in, c.count)) << c.what;
    // Every failure, a negative count included, leaves the buffer marked overrun.
    EXPECT_TRUE(in.Overrun()) << c.what;
    EXPECT_TRUE(list.empty()) << c.what << ": a damaged list keeps nothing of itself or of the file";
  }
}

TEST(EventCommandListTest, RecordsReadWholeWithTheLastMarkedAsTheEnd) {
  MoveRoute route;
  route.steps.push_back({3, {4, 5}, "go"});
  const std::vector<CommandRecord> records = {
      CommandRecord({101, 7}, 1, {"line one", ""}),
      CommandRecord({}, 2),
      CommandRecord({201, 1}, 0, {}, {route}),
      CommandRecord({0}, 0, {"last"}),
  };
  ByteWriter out;
  // Wrapping each record in a one-line list gives the EventCommand view that WriteCommandRecord
  // takes.
  for (const CommandRecord& record : records) WriteCommandRecord(out, EventCommandList{record}[0]);
  out.U8(9);  // the next field of the file
  FileBuffer in = BufferOf(out.Bytes());
  EventCommandList list;
  ASSERT_TRUE(list.Read(in, 4));
  // Reading exactly four records stops before the trailing byte, so the next field starts where
  // the list ends.
  EXPECT_EQ(in.Position(), in.Size() - 1);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(Arguments(list[0]), (std::vector<int32_t>{101, 7}));
  EXPECT_EQ(list[0].indent, 1);
  ASSERT_EQ(list[0].strings.size(), 2u);
  EXPECT_EQ(list[0].strings[0], "line one");
  EXPECT_TRUE(list[1].arguments.empty());
  EXPECT_EQ(list.Code(1), 0) << "a line without arguments reads code 0";
  ASSERT_EQ(list[2].routes.size(), 1u);
  EXPECT_EQ(list[2].routes[0], route);
  EXPECT_TRUE(list[1].routes.empty());
  // The fourth record was written with argument 0 but reads back as kEndCode: Read marks the last
  // line as the end.
  EXPECT_EQ(Arguments(list[3]), std::vector<int32_t>{EventCommand::kEndCode});
  EXPECT_EQ(list[3].strings[0], "last");

  // A list that ends in a line without arguments has nothing to mark.
  FileBuffer bare = BufferOf(ByteWriter().U8(0).U8(0).U8(0).U8(0).Bytes());
  // Reading into a list that already holds four lines replaces them; the one record has no
  // arguments, so no end code is put in.
  ASSERT_TRUE(list.Read(bare, 1));
  EXPECT_TRUE(list[0].arguments.empty());
}

TEST(EventCommandListTest, InsertedLinesAndPreparedFormsStayWithTheirLines) {
  EventCommandList list = {CommandRecord({1}), CommandRecord({3}, 2, {"c"})};
  const int32_t flow[] = {1, 2, 3};
  list.SetPrepared(1, flow, std::vector<PreparedOperand>{PreparedOperand::Literal(9)});
  list.Insert(1, CommandRecord({2}, 1, {"b"}));
  // An index past the end appends, so the list holds codes 1 to 4 in order.
  list.Insert(99, CommandRecord({4}));
  ASSERT_EQ(list.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list.Code(i), static_cast<int32_t>(i) + 1);
  EXPECT_EQ(list[1].strings[0], "b");
  EXPECT_EQ(list.Indent(2), 2);
  EXPECT_EQ(list[2].strings[0], "c");
  // The line inserted at index 1 has no prepared form of its own.
  EXPECT_TRUE(list.FlowData(1).empty());
  EXPECT_EQ(std::vector<int32_t>(list[2].flowData.begin(), list[2].flowData.end()), (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(list[2].operands.size(), 1u);
  EXPECT_EQ(list[2].operands[0].literal, 9);

  // Lists compare by contents: the same lines built in another order match.
  EventCommandList same = {CommandRecord({1}), CommandRecord({2}, 1, {"b"}), CommandRecord({3}, 2, {"c"}),
                           CommandRecord({4})};
  EXPECT_NE(same, list) << "the prepared form is part of a line";
  same.SetPrepared(2, flow, std::vector<PreparedOperand>{PreparedOperand::Literal(9)});
  EXPECT_EQ(same, list);
  list.ClearPrepared();
  EXPECT_TRUE(list[2].operands.empty());
}

// A list's strings share one block of text: empty ones cost nothing in it,
// and lines added later (the block moves as it grows) and copies of the
// list keep every string as it was.
TEST(EventCommandListTest, StringsKeepTheirTextWhenTheBlockGrows) {
  ByteWriter out;
  // One record: argument 101, indent 0, three strings of stated lengths 0, 3 and 2, each length
  // counting the trailing NUL.
  out.U8(1).I32(101).U8(0).U8(3).I32(0).I32(3).Raw(std::string_view("ab\0", 3)).I32(2).Raw(std::string_view("c\0", 2));
  out.U8(0);
  FileBuffer in = BufferOf(out.Bytes());
  EventCommandList list;
  ASSERT_TRUE(list.Read(in, 1));
  ASSERT_EQ(list[0].strings.size(), 3u);
  EXPECT_EQ(list[0].strings[0], "");
  EXPECT_EQ(list[0].strings[1], "ab") << "the text ends at its NUL";
  EXPECT_EQ(list[0].strings[2], "c");

  const EventCommandList before = list;
  // Two hundred lines of up to 39 'x' plus an empty string grow the shared block past its first
  // size.
  for (int i = 0; i < 200; ++i) list.push_back(CommandRecord({i}, 0, {std::string(static_cast<size_t>(i % 40), 'x'), ""}));
  EXPECT_EQ(list[0].strings[1], "ab");
  for (int i = 0; i < 200; ++i) {
    // Each line is copied out by value, so its strings are read from the grown block.
    const EventCommand line = list[static_cast<size_t>(i) + 1];
    ASSERT_EQ(line.strings.size(), 2u);
    EXPECT_EQ(line.strings[0], std::string(static_cast<size_t>(i % 40), 'x'));
    EXPECT_TRUE(line.strings[1].empty());
  }
  EXPECT_EQ(before.size(), 1u);
  // Converting the copy's line back to a CommandRecord shows the copy kept all three strings, the
  // leading empty one included.
  EXPECT_EQ(CommandRecord(before[0]).strings, (std::vector<std::string>{"", "ab", "c"}));
}

}  // namespace
