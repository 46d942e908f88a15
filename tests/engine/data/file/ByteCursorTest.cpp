/*
 * Checks the bounds rules of the byte-cursor reads in FileBuffer and SaveBuffer, then the
 * MoveRoute record built on them. A read that would pass the end fails without moving and sets an
 * overrun flag, which fails every later read until it is cleared. A single string or count that
 * fails leaves the position where it was, while a list read stops at the field that failed.
 * Lengths and counts are refused when negative, over their limit or longer than the bytes left,
 * and lists are not sized from a stated count. The MoveRoute cases cover its byte layout, what a
 * step can carry and damaged records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/file/FileBuffer.h"
#include "engine/data/map/MoveRoute.h"
#include "engine/data/file/SaveBuffer.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestDirectory.h"

namespace {

TEST(ByteCursorTest, AReadEndingAtTheSizeSucceedsAndOneByteMoreFailsInPlace) {
  SaveBuffer save(std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0});
  int32_t value = 0;
  // Four bytes for the int and then three more end exactly at the size of 7, which is not an
  // overrun.
  ASSERT_TRUE(save.ReadI32(value));
  uint8_t rest[4] = {};
  ASSERT_TRUE(save.ReadBytes(rest, 3));
  EXPECT_EQ(save.Position(), 7);
  EXPECT_FALSE(save.Overrun());

  // From offset 4 only three bytes remain, so a four-byte read would end at 8, one past the end:
  // it fails, sets the flag and does not move.
  save.Seek(4);
  EXPECT_FALSE(save.ReadBytes(rest, 4));
  EXPECT_TRUE(save.Overrun());
  EXPECT_EQ(save.Position(), 4);
  // Nothing after a missing field can be trusted: the flag stays and later reads fail too.
  uint8_t b = 0;
  // The byte at 4 exists, but the read still fails while the flag is set.
  EXPECT_FALSE(save.ReadU8(b));
  EXPECT_EQ(save.Position(), 4);
  save.ClearOverrun();
  // Once the flag is cleared, the read at 4 returns 2, a byte the failed read did not consume.
  EXPECT_TRUE(save.ReadU8(b));
  EXPECT_EQ(b, 2);
}

TEST(ByteCursorTest, RefusesNegativeAndOversizedLengthsAndCounts) {
  struct Case {
    std::string bytes;
    int32_t limit;
    bool ok;
    std::string text;
  } strings[] = {
      {ByteWriter().Text("abc").Bytes(), ByteCursor::kNoLimit, true, "abc"},
      {ByteWriter().I32(5).Raw(std::string("ab\0cd", 5)).Bytes(), ByteCursor::kNoLimit, true, "ab"},
      {ByteWriter().I32(0).Bytes(), ByteCursor::kNoLimit, true, ""},
      {ByteWriter().I32(3).Raw("abc").Bytes(), ByteCursor::kNoLimit, true, "abc"},  // no NUL: all the bytes
      {ByteWriter().Text(std::string(511, 'x')).Bytes(), 512, true, std::string(511, 'x')},
      {ByteWriter().Text(std::string(512, 'x')).Bytes(), 512, false, ""},
      {ByteWriter().I32(-1).Raw("abc").Bytes(), ByteCursor::kNoLimit, false, ""},
      {ByteWriter().I32(5).Raw("abc").Bytes(), ByteCursor::kNoLimit, false, ""},
      {ByteWriter().I32(INT32_MAX).Bytes(), ByteCursor::kNoLimit, false, ""},
  };
  // A stated length of 5 over "ab\0cd" yields "ab" but consumes all five bytes; 511 characters
  // plus their NUL fill the limit of 512 exactly, while 512 characters exceed it by one.
  for (const Case& c : strings) {
    FileBuffer in = BufferOf(c.bytes);
    std::string text = "unchanged";
    EXPECT_EQ(in.ReadString(text, c.limit), c.ok) << c.bytes.size();
    EXPECT_EQ(text, c.ok ? c.text : "unchanged");
    // Success consumes the length field and every stated byte; failure rewinds to 0, leaving even
    // the length field unread and the text unchanged.
    EXPECT_EQ(in.Position(), c.ok ? in.Size() : 0);
  }

  const struct {
    int32_t count;
    int32_t maxCount;
    bool ok;
  } counts[] = {{0, 10, true}, {2, 10, true}, {3, 10, false}, {-1, 10, false}, {2, 1, false}, {INT32_MAX, INT32_MAX, false}};
  for (const auto& c : counts) {
    // The eight bytes after the count hold two 4-byte elements, so 2 passes and 3 fails; INT32_MAX
    // fails even though its own maximum allows it.
    FileBuffer in = BufferOf(ByteWriter().I32(c.count).Raw("12345678").Bytes());
    int32_t count = -7;
    EXPECT_EQ(in.ReadCount(count, 4, c.maxCount), c.ok) << c.count;
    EXPECT_EQ(count, c.ok ? c.count : -7);
    // Success consumes only the count field and leaves the elements to the caller; a refused count
    // leaves count at -7 and the position at 0.
    EXPECT_EQ(in.Position(), c.ok ? 4 : 0);
  }

  FileBuffer in = BufferOf("abcd");
  // Seeking to the size itself is allowed; one past it fails and keeps the position.
  EXPECT_TRUE(in.Seek(4));
  EXPECT_FALSE(in.Seek(5));
  EXPECT_EQ(in.Position(), 4);
}

TEST(ByteCursorTest, ListReadsFillThePrefixOrReplaceTheList) {
  const std::string bytes = ByteWriter()
                                .I32(2).U8(7).U8(8)
                                .I32(1).U16(0x1234)
                                .I32(2).I32(-1).I32(5)
                                .I32(2).Text("a").Text("bc")
                                .Bytes();
  FileBuffer in = BufferOf(bytes);
  std::vector<uint8_t> bytesList{1, 2, 3};
  std::vector<uint16_t> words{9, 9};
  std::vector<int32_t> ints{4};
  std::vector<std::string> texts{"x", "y", "z"};
  // Prefix reads overwrite only the first count entries and return that count: the bytes keep
  // their third entry 3, the words keep their second 9, and the one-entry int list grows to two.
  EXPECT_EQ(in.ReadByteListPrefix(bytesList), 2);
  EXPECT_EQ(in.ReadU16ListPrefix(words), 1);
  EXPECT_EQ(in.ReadI32ListPrefix(ints), 2);
  EXPECT_EQ(in.ReadStringListPrefix(texts), 2);
  EXPECT_EQ(bytesList, (std::vector<uint8_t>{7, 8, 3}));
  EXPECT_EQ(words, (std::vector<uint16_t>{0x1234, 9}));
  EXPECT_EQ(ints, (std::vector<int32_t>{-1, 5}));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "bc", "z"}));
  EXPECT_EQ(in.Position(), in.Size());

  FileBuffer again = BufferOf(ByteWriter().I32(2).U8(7).U8(8).I32(1).I32(-1).I32(2).Text("a").Text("bc").Bytes());
  bytesList = {1, 2, 3};
  ints = {4, 4};
  texts = {"x", "y", "z"};
  // Whole-list reads replace the list with exactly the stated number of entries, dropping the old
  // tail.
  EXPECT_TRUE(again.ReadByteList(bytesList));
  EXPECT_TRUE(again.ReadI32List(ints));
  EXPECT_TRUE(again.ReadStringList(texts));
  EXPECT_EQ(bytesList, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(ints, (std::vector<int32_t>{-1}));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "bc"}));
}

TEST(ByteCursorTest, ListReadsRefuseCountsAndLengthsOverTheirLimits) {
  const std::string twoTexts = ByteWriter().I32(2).Text("a").Text("bc").Bytes();
  std::vector<std::string> texts{"x"};
  // The second argument limits each string's length; breaking it returns -1 and sets the overrun
  // flag.
  FileBuffer longText = BufferOf(twoTexts);
  EXPECT_EQ(longText.ReadStringListPrefix(texts, 2), -1) << "\"bc\" takes 3 bytes with its NUL";
  EXPECT_TRUE(longText.Overrun());
  FileBuffer manyTexts = BufferOf(twoTexts);
  // The third argument caps the count, so the stated 2 is refused before any string is read and
  // the position stays 0.
  EXPECT_FALSE(manyTexts.ReadStringList(texts, ByteCursor::kNoLimit, 1));
  EXPECT_EQ(manyTexts.Position(), 0);

  std::vector<int32_t> ints{4};
  FileBuffer manyInts = BufferOf(ByteWriter().I32(2).I32(1).I32(2).Bytes());
  // A count of 2 against a maximum of 1 returns -1, and the list keeps its old entry.
  EXPECT_EQ(manyInts.ReadI32ListPrefix(ints, 1), -1);
  EXPECT_EQ(ints, std::vector<int32_t>{4});
  std::vector<uint8_t> bytesList{1};
  FileBuffer pastTheEnd = BufferOf(ByteWriter().I32(5).U8(1).Bytes());
  // Five bytes are stated but only one is present: the read fails and leaves the old list.
  EXPECT_FALSE(pastTheEnd.ReadByteList(bytesList));
  EXPECT_EQ(bytesList, std::vector<uint8_t>{1});
  FileBuffer negative = BufferOf(ByteWriter().I32(-1).Bytes());
  EXPECT_EQ(negative.ReadByteListPrefix(bytesList), -1);
}

TEST(ByteCursorTest, AStringListWhoseCountLiesAllocatesNothing) {
  // 1000 names stated and 4000 bytes to hold them, but the second name's
  // length passes the end.
  ByteWriter lying;
  lying.I32(1000).Text("a").I32(5000);
  // This is the offset of the 5000 just written, the field where the read is expected to fail.
  const size_t lengthAt = lying.Bytes().size() - 4;
  lying.Raw(std::string(4000, '\0'));
  // Both an empty list and a one-entry list must come back equal and with the same capacity, so
  // nothing was reserved from the count of 1000.
  for (const std::vector<std::string>& before : {std::vector<std::string>{}, std::vector<std::string>{"x"}}) {
    std::vector<std::string> names = before;
    const size_t capacity = names.capacity();
    FileBuffer in = BufferOf(lying.Bytes());
    EXPECT_FALSE(in.ReadStringList(names));
    EXPECT_TRUE(in.Overrun());
    EXPECT_EQ(in.Position(), static_cast<int32_t>(lengthAt)) << "stops at the field that failed";
    EXPECT_EQ(names, before);
    EXPECT_EQ(names.capacity(), capacity);
  }
}

TEST(SaveBufferTest, WritesWhatItReadsBackAndNeverPassesTheBodyLimit) {
  SaveBuffer save;
  save.WriteU8(0xFE);
  save.WriteI16(-2);
  save.WriteI32(-123456789);
  save.WriteString("名前");
  ASSERT_FALSE(save.Overrun());
  // One byte, two, then four, then the string: a 4-byte length and five bytes, which are the two
  // characters' four bytes and the NUL the length counts.
  EXPECT_EQ(save.Size(), 1 + 2 + 4 + 4 + 5);

  save.Seek(0);
  uint8_t b = 0;
  int16_t s = 0;
  int32_t i = 0;
  std::string text;
  EXPECT_TRUE(save.ReadU8(b) && save.ReadI16(s) && save.ReadI32(i) && save.ReadString(text));
  EXPECT_EQ(b, 0xFE);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(i, -123456789);
  EXPECT_EQ(text, "名前");

  SaveBuffer full;
  // The body is one byte short of the limit, so the next byte fills it exactly and the one after
  // is refused, with the size stopping at the limit.
  const std::vector<uint8_t> body(SaveBuffer::kBodyLimit - 1, 0);
  EXPECT_TRUE(full.WriteBytes(body.data(), static_cast<int64_t>(body.size())));
  EXPECT_TRUE(full.WriteU8(1));
  EXPECT_FALSE(full.WriteU8(2));
  EXPECT_TRUE(full.Overrun());
  EXPECT_EQ(full.Size(), SaveBuffer::kBodyLimit);
}

TEST(FileBufferTest, LoadsTheWholeFileOrNothing) {
  TestDirectory dir;
  // The file has a zero byte inside, and all four bytes load: the load goes by size.
  const std::string path = dir.Write("Data/a.bin", std::string("\x01\x02\x00\x03", 4));
  FileBuffer file;
  ASSERT_TRUE(file.Load(path.c_str()));
  EXPECT_EQ(std::vector<uint8_t>(file.Data(), file.Data() + file.Size()), (std::vector<uint8_t>{1, 2, 0, 3}));
  EXPECT_EQ(file.Position(), 0);

  // A failed load drops the previous contents, while an empty file loads successfully with size 0.
  EXPECT_FALSE(file.Load(dir.File("Data/missing.bin").c_str()));
  EXPECT_EQ(file.Size(), 0);
  ASSERT_TRUE(file.Load(dir.Write("empty.bin", "").c_str()));
  EXPECT_EQ(file.Size(), 0);
}

TEST(MoveRouteTest, WritesAndReadsItsRecordThroughTheSaveBuffer) {
  MoveRoute route;
  route.options = {1, 2, 3, 4, 0x55, 6};
  route.steps.push_back({7, {1, -2, 300000}, "歩く"});
  route.steps.push_back({200, {}, ""});
  SaveBuffer save;
  ASSERT_TRUE(route.Write(save));
  // Options in record order 1, 2, 3, 0, 4, 5; the text length counts its NUL.
  const std::string expected = ByteWriter()
                                   .Raw("\x02\x03\x04\x01\x55\x06")
                                   .I32(2)
                                   .U8(7).U8(3).I32(1).I32(-2).I32(300000).U8(5).Raw("歩く").U8(0)
                                   .U8(200).U8(0).U8(1).U8(0)
                                   .Bytes();
  // Each step is its code, a one-byte argument count, the 4-byte arguments, a one-byte text length
  // and the text with its NUL; an empty text still writes length 1 and a NUL.
  EXPECT_EQ(std::string(save.Data(), save.Data() + save.Size()), expected);

  save.Seek(0);
  MoveRoute back;
  ASSERT_TRUE(back.Read(save));
  EXPECT_EQ(back, route);
  // 0x55 is 0101 0101, with bits 0 and 6 set and bit 1 clear, which matches the three checks.
  EXPECT_EQ(back.FlagBit0(), 1);
  EXPECT_EQ(back.FlagBit1(), 0);
  EXPECT_EQ(back.FlagBit6(), 1);
}

TEST(MoveRouteTest, KeepsOnlyWhatTheRecordCanCarry) {
  MoveRoute route;
  MoveRouteStep step;
  step.arguments.assign(300, 9);
  step.text = std::string(253, 'a') + "漢";  // 255 bytes: the two-byte character does not fit
  route.steps.push_back(step);
  SaveBuffer save;
  ASSERT_TRUE(route.Write(save));
  save.Seek(0);
  MoveRoute back;
  ASSERT_TRUE(back.Read(save));
  ASSERT_EQ(back.steps.size(), 1u);
  const MoveRouteStep kept = back.steps[0];
  // The count keeps the first 255 arguments. 255 text bytes plus a NUL would need a length of 256,
  // so the text drops the whole two-byte character and keeps 253 bytes.
  EXPECT_EQ(kept.arguments, std::vector<int32_t>(255, 9));
  EXPECT_EQ(kept.text, std::string(253, 'a'));
  EXPECT_EQ(save.Position(), save.Size());
}

// A route's steps share one block: steps added later (the block moves as it
// grows) and copies of the route keep every step as it was.
TEST(MoveRouteTest, StepsKeepTheirArgumentsAndTextWhenTheBlockGrows) {
  // Step i has code i, i % 7 arguments of -i and i % 11 copies of one letter: step 9 is code 9,
  // {-9, -9} and nine 'j'.
  const auto step = [](int i) {
    return MoveRouteStep{static_cast<uint8_t>(i), std::vector<int32_t>(static_cast<size_t>(i % 7), -i),
                         std::string(static_cast<size_t>(i % 11), static_cast<char>('a' + i % 26))};
  };
  MoveRoute route;
  route.steps = {{7, {1, 2}, "go"}};
  const MoveRoute before = route;
  // Three hundred appends grow the shared block many times; each step must read back as built, and
  // the copy taken before must still hold its one step.
  for (int i = 0; i < 300; ++i) route.steps.push_back(step(i));
  ASSERT_EQ(route.steps.size(), 301u);
  EXPECT_EQ(MoveRouteStep(route.steps[0]), (MoveRouteStep{7, {1, 2}, "go"}));
  for (int i = 0; i < 300; ++i) EXPECT_EQ(MoveRouteStep(route.steps[static_cast<size_t>(i) + 1]), step(i)) << i;
  EXPECT_EQ(before.steps.size(), 1u);
  EXPECT_EQ(before.steps[0].text, "go");
  // A step added from the route's own block stays whole as the block moves.
  MoveRoute own;
  own.steps = {{7, {1, 2}, "go"}};
  for (int i = 0; i < 10; ++i) {
    // first views the very block that Add may move, so the appended step is checked against the
    // original values.
    const MoveRouteStepView first = own.steps[0];
    own.steps.Add(first.code, first.arguments, first.text);
    EXPECT_EQ(MoveRouteStep(own.steps[own.steps.size() - 1]), (MoveRouteStep{7, {1, 2}, "go"})) << i;
  }

  // Steps compare by their contents: the same steps built apart match.
  MoveRoute same;
  same.steps = {{7, {1, 2}, "go"}};
  EXPECT_EQ(same, before);
  same.steps.push_back({7, {}, ""});
  EXPECT_NE(same, before);

  // A step keeps what a record can carry: 255 arguments, the text up to its
  // first NUL.
  MoveRoute cut;
  // Trimming happens when the step is added, not only when it is written: 300 arguments become
  // 255, and the text stops at its NUL.
  cut.steps.push_back({1, std::vector<int32_t>(300, 4), std::string("ab\0cd", 5)});
  EXPECT_EQ(cut.steps[0].arguments.size(), 255u);
  EXPECT_EQ(cut.steps[0].text, "ab");
}

TEST(MoveRouteTest, ADamagedRecordFailsAndLeavesTheOverrunFlag) {
  const std::string options("\x03\x03\x03\x00\x03\x02", 6);
  // 65537 is one over the most steps. Its 300000 zero bytes would hold 75000 empty four-byte
  // steps, so that count fails by its limit, not by running out of data.
  const std::string cases[] = {
      ByteWriter().Raw(options).I32(65537).Raw(std::string(300000, '\0')).Bytes(),
      ByteWriter().Raw(options).I32(-1).Bytes(),
      ByteWriter().Raw(options).I32(2).U8(1).U8(0).U8(1).U8(0).U8(1).U8(2).I32(5).Bytes(),  // second step cut short
      ByteWriter().Raw(options.substr(0, 4)).Bytes(),
  };
  for (const std::string& bytes : cases) {
    FileBuffer in = BufferOf(bytes);
    MoveRoute route;
    EXPECT_FALSE(route.Read(in));
    // Every damaged record leaves the overrun flag set for the caller.
    EXPECT_TRUE(in.Overrun());
  }
  // 65536 steps is the most a route holds.
  ByteWriter most;
  most.Raw(options).I32(65536);
  // Each empty step is four bytes: code 0, no arguments, then length 1 and its NUL.
  for (int i = 0; i < 65536; ++i) most.U8(0).U8(0).U8(1).U8(0);
  FileBuffer in = BufferOf(most.Bytes());
  MoveRoute route;
  EXPECT_TRUE(route.Read(in));
  EXPECT_EQ(route.steps.size(), 65536u);
}

TEST(ByteCursorTest, TerminatedStringsMustCarryTheirNul) {
  const struct {
    std::string bytes;
    int lengthBytes;
    int32_t limit;
    bool ok;
    std::string text;
  } cases[] = {
      {std::string("\x03\x00\x00\x00" "ab\0", 7), 4, ByteCursor::kNoLimit, true, "ab"},
      {std::string("\x03\x00" "a\0b", 5), 2, ByteCursor::kNoLimit, true, "a"},
      {std::string("\x02\x00" "ab", 4), 2, ByteCursor::kNoLimit, false, ""},
      {std::string("\x00\x00", 2), 2, ByteCursor::kNoLimit, false, ""},
      {std::string("\xff\xff" "a\0", 4), 2, ByteCursor::kNoLimit, false, ""},
      {std::string("\x04\x00" "a\0", 4), 2, ByteCursor::kNoLimit, false, ""},
      {std::string("\x03\x00" "ab\0", 5), 2, 2, false, ""},
  };
  // The length field is lengthBytes wide and counts the NUL, and the text stops at the first NUL
  // inside, so "a\0b" gives "a". A missing NUL, a zero length, a length past the end, or 3 over a
  // limit of 2 all fail.
  for (const auto& c : cases) {
    SaveBuffer in = BufferOf<SaveBuffer>(c.bytes);
    std::string text;
    EXPECT_EQ(in.ReadTerminatedString(text, c.lengthBytes, c.limit), c.ok) << c.bytes.size();
    EXPECT_EQ(text, c.text);
    // Every failure here, the limit case included, sets the overrun flag and rewinds to 0.
    EXPECT_EQ(in.Overrun(), !c.ok);
    EXPECT_EQ(in.Position(), c.ok ? static_cast<int32_t>(c.bytes.size()) : 0);
  }
}

}  // namespace
