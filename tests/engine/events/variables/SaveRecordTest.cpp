/*
 * Tests the variable store's and root event runner's save records. SaveVariables and WriteState
 * write bytes into a SaveBuffer, ReadBack turns them into a fresh buffer, and LoadVariables or
 * ReadState parse that buffer for a given record version. The tests check round trips, the
 * version-dependent layouts, and the reset values of fields a record leaves out. They also damage
 * records by cutting them at every byte or by editing counts and lengths. Each damaged record must
 * fail to load and leave the buffer marked overrun, with no list sized from a bad count. The
 * fixture's global game databases, common event list and engine random state are shared by all
 * tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <utility>

#include "engine/data/CommonEventList.h"
#include "engine/data/database/Databases.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/services/EngineRandom.h"
#include "tests/engine/events/variables/VariablesTestFixture.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/DatabaseBuilder.h"

namespace {

using SaveRecordTest = VariablesTest;

// Builds a separate buffer from a copy of the written bytes, so each load reads from the start of
// the record with its own position.
SaveBuffer ReadBack(const SaveBuffer& written) {
  return SaveBuffer(std::vector<uint8_t>(written.Data(), written.Data() + written.Size()));
}

// Touches each kind of list. It writes map 2, event 12, slot 3, then numbered sets 0 (index 99)
// and 3 (index 4), and string variable 2. It also writes common event 3's self string at slot 8
// and its self integer at slot 99.
VariableStore SampleStore() {
  VariableStore store;
  store.SetVariableOnMap(1000123, -7, 2);
  store.SetVariable(2000099, 12345);
  store.SetVariable(2300004, -1);
  store.SetStringVariable(3000002, "文字列");
  store.SetStringVariable(15000308, "self");
  store.SetVariable(15000399, 99);
  return store;
}

// Compares the saved lists only, which leaves out the runner binding and the map override.
void ExpectSameVariables(const VariableStore& a, const VariableStore& b) {
  EXPECT_EQ(a.mapSelfVariables, b.mapSelfVariables);
  EXPECT_EQ(a.numberedSets, b.numberedSets);
  EXPECT_EQ(a.stringVariables, b.stringVariables);
  EXPECT_EQ(a.commonSelfIntegers, b.commonSelfIntegers);
  EXPECT_EQ(a.commonSelfStrings, b.commonSelfStrings);
}

TEST_F(SaveRecordTest, StoreRoundTrip) {
  const VariableStore store = SampleStore();
  // The record begins with the random state, so seeding it with a known value shows whether a load
  // restores it.
  EngineRandom(kRandomSet, 4321);
  SaveBuffer out;
  ASSERT_TRUE(store.SaveVariables(out));
  EXPECT_EQ(EngineRandom(kRandomRead), 4321u) << "saving does not step the random state";

  // Moves the random state away from 4321. A load with the last argument false must leave it at 1,
  // and a load with true must put back the saved 4321.
  EngineRandom(kRandomSet, 1);
  SaveBuffer in = ReadBack(out);
  VariableStore loaded;
  ASSERT_TRUE(loaded.LoadVariables(in, 111, false));
  ExpectSameVariables(loaded, store);
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(EngineRandom(kRandomRead), 1u);
  // Reads the same bytes a second time, now as a live load.
  in.Seek(0);
  VariableStore live;
  ASSERT_TRUE(live.LoadVariables(in, 111, true));
  EXPECT_EQ(EngineRandom(kRandomRead), 4321u);
}

TEST_F(SaveRecordTest, LongStringsAndTheOlderLengthForm) {
  VariableStore store;
  // A 40000-character string needs a length beyond 16 bits, so it shows the 32-bit length form of
  // version 111.
  store.SetStringVariable(3000001, std::string(40000, 'x'));
  SaveBuffer out;
  ASSERT_TRUE(store.SaveVariables(out));
  const std::vector<uint8_t> bytes(out.Data(), out.Data() + out.Size());
  // After the random state, the map count, ten sets and the string count.
  size_t at = 4 + 4 + 4;
  // Each numbered set is a 4-byte count followed by 4-byte entries.
  for (const auto& set : store.numberedSets) at += 4 + set.size() * 4;
  at += 4 + 4 + 1;  // string count, the empty string 0
  int32_t length = 0;
  std::memcpy(&length, bytes.data() + at, 4);
  // The stored length counts the terminating NUL: 40000 characters plus 1 gives 40001.
  EXPECT_EQ(length, 40001);
  SaveBuffer in = ReadBack(out);
  VariableStore loaded;
  ASSERT_TRUE(loaded.LoadVariables(in, 111, false));
  EXPECT_EQ(loaded.GetStringVariable(3000001).size(), 40000u);

  // Version 110: int16 lengths.
  ByteWriter old;
  old.I32(0).I32(0).I32(0);          // random state, no maps, no sets
  old.I32(2).U16(3).Raw(std::string_view("ab", 3));  // two strings
  old.U16(1).U8(0);
  old.I32(0).I32(0);                 // no common entries
  SaveBuffer oldIn = BufferOf<SaveBuffer>(old.Bytes());
  VariableStore fromOld;
  // Version 110 makes the loader read 16-bit string lengths, each of which includes its NUL.
  ASSERT_TRUE(fromOld.LoadVariables(oldIn, 110, false));
  EXPECT_EQ(fromOld.stringVariables, (std::vector<std::string>{"ab", ""}));
}

TEST_F(SaveRecordTest, MoreCommonEventsThanTheSaveKnew) {
  // The save knows only 8 common events. Growing the game's list to 10 before loading shows that
  // the loaded lists are padded to the current count.
  CommonEvents.Resize(8);
  VariableStore store;
  store.SetVariable(15000700, 7);
  store.SetStringVariable(15000705, "seven");
  SaveBuffer out;
  ASSERT_TRUE(store.SaveVariables(out));
  CommonEvents.Resize(10);
  SaveBuffer in = ReadBack(out);
  VariableStore loaded;
  ASSERT_TRUE(loaded.LoadVariables(in, 111, false));
  // Every common event gets 100 integers and 5 strings. Event 9 was never saved, so it holds only
  // zeros and empty strings.
  ASSERT_EQ(loaded.commonSelfIntegers.size(), 10u);
  ASSERT_EQ(loaded.commonSelfStrings.size(), 10u);
  // 15000700 is common event 7, slot 0. 15000705 is its slot 5, which is the first string slot.
  EXPECT_EQ(loaded.GetVariable(15000700), 7);
  EXPECT_EQ(loaded.GetStringVariable(15000705), "seven");
  EXPECT_EQ(loaded.commonSelfIntegers[9], std::vector<int32_t>(100, 0));
  EXPECT_EQ(loaded.commonSelfStrings[9], std::vector<std::string>(5));
}

// The record of a store with one map of one event of two slots.
ByteWriter SmallRecord() {
  ByteWriter w;
  w.I32(0);                         // random state
  // One map, one event, a one-byte slot count of 2, and then the two slot values 5 and 6.
  w.I32(1).I32(1).U8(2).I32(5).I32(6);
  w.I32(1).I32(1).I32(9);           // one set of one entry
  // The 4-byte length of 2 counts the terminating NUL, and the raw bytes include it.
  w.I32(1).I32(2).Raw(std::string_view("a", 2));    // one string
  // One common event whose integer list has a one-byte count of 1 and holds the value 3.
  w.I32(1).U8(1).I32(3);            // common integers
  w.I32(1).U8(1).I32(2).Raw(std::string_view("s", 2));
  return w;
}

TEST_F(SaveRecordTest, DamagedStoreRecordsFail) {
  {
    SaveBuffer in = BufferOf<SaveBuffer>(SmallRecord().Bytes());
    VariableStore store;
    ASSERT_TRUE(store.LoadVariables(in, 111, false));
    const std::span<const int32_t> slots = store.mapSelfVariables[0][0];
    EXPECT_EQ(std::vector<int32_t>(slots.begin(), slots.end()), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(store.commonSelfIntegers[0], std::vector<int32_t>{3});
    EXPECT_EQ(store.GetVariable(15000005), 0) << "a list loaded short reads 0 beyond its end";
  }
  const std::string whole = SmallRecord().Bytes();
  // Every strict prefix, including the empty one, must fail and set the buffer's overrun flag,
  // whichever field the cut falls in.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SaveBuffer in = BufferOf<SaveBuffer>(whole.substr(0, cut));
    VariableStore store;
    EXPECT_FALSE(store.LoadVariables(in, 111, false)) << cut;
    EXPECT_TRUE(in.Overrun()) << cut;
  }
  struct Edit {
    size_t at;
    std::string bytes;
    const char* what;
  };
  // The offsets follow SmallRecord's layout. Random state is at 0, the map count at 4, the event
  // count at 8, the slot byte at 12 and the two slots at 13 and 17. The set count is at 21, its
  // entry count at 25 and its entry at 29. The string count is at 33, the string length at 37 and
  // its bytes at 41.
  const Edit edits[] = {
      {4, std::string("\xff\xff\xff\x7f", 4), "a huge map count"},
      {8, std::string("\x00\x00\x00\x80", 4), "a negative event count"},
      {21, std::string("\xff\xff\xff\x0f", 4), "a huge set count"},
      {37, std::string("\xfe\xff\xff\xff", 4), "a negative string length"},
      {41, std::string("ab", 2), "a string without its NUL"},
      {37, std::string("\x00\x00\x00\x00", 4), "a string of length 0"},
  };
  for (const Edit& e : edits) {
    std::string bytes = whole;
    bytes.replace(e.at, e.bytes.size(), e.bytes);
    SaveBuffer in = BufferOf<SaveBuffer>(bytes);
    VariableStore store;
    EXPECT_FALSE(store.LoadVariables(in, 111, false)) << e.what;
    // A failed load must not have sized its lists from the damaged count. The map list stays under
    // 2 entries and the sets stay at 10 at most.
    EXPECT_LT(store.mapSelfVariables.size(), 2u) << e.what;
    EXPECT_LE(store.numberedSets.size(), 10u) << e.what;
  }
}

// A map's events keep their slots in one block: an event that grows moves
// the events after it, which keep their values.
TEST_F(SaveRecordTest, MapSelfVariablesKeepTheirValuesAsEarlierEventsGrow) {
  VariableStore store;
  store.SetVariableOnMap(1000093, 93, 4);  // event 9, slot 3
  store.SetVariableOnMap(1000050, 50, 4);  // event 5, slot 0
  store.SetVariableOnMap(1000059, 59, 4);  // event 5 grows to 10 slots
  store.SetVariableOnMap(1000001, 1, 4);   // event 0, slot 1
  store.SetVariableOnMap(1099999, 7, 4);   // event 9999, slot 9
  // The last three pairs are slots that were never written: event 5 slot 2, event 9 slot 0, and
  // event 6 slot 0, which lies between the grown events. They must read 0.
  const std::pair<int32_t, int32_t> expected[] = {{1000093, 93}, {1000050, 50}, {1000059, 59}, {1000001, 1},
                                                   {1099999, 7},  {1000052, 0},  {1000090, 0},  {1000060, 0}};
  for (const auto& [id, value] : expected) EXPECT_EQ(store.GetVariableOnMap(id, 4), value) << id;
  EXPECT_EQ(store.GetVariableOnMap(1000093, 3), 0) << "another map";
  // Writing to map 4 sizes the map list to 5 entries (maps 0 to 4).
  ASSERT_EQ(store.mapSelfVariables.size(), 5u);
  // Event 9999 was written, so map 4 holds 10000 events.
  EXPECT_EQ(store.mapSelfVariables[4].size(), 10000u);
  // Slot 9 of event 5 grew that event to 10 slots.
  EXPECT_EQ(store.mapSelfVariables[4][5].size(), 10u);
  EXPECT_TRUE(store.mapSelfVariables[4][6].empty());

  SaveBuffer out;
  ASSERT_TRUE(store.SaveVariables(out));
  SaveBuffer in = ReadBack(out);
  VariableStore loaded;
  ASSERT_TRUE(loaded.LoadVariables(in, 111, false));
  ExpectSameVariables(loaded, store);
  EXPECT_EQ(loaded.GetVariableOnMap(1099999, 4), 7);
}

// Counts up to what variable IDs reach read; one more is damage, though
// its entries are there.
TEST_F(SaveRecordTest, ListsLongerThanVariableIdsReachAreDamage) {
  // Builds a version-110 record with the given counts. Each map has no events, there are no
  // numbered sets, and each string is a 16-bit length of 1 with only its NUL. Each common event's
  // integer list is a zero count byte. Each common event's string list has stringsEach empty
  // strings.
  const auto record = [](int32_t maps, int32_t strings, int32_t commonIntegers, int32_t commonStrings,
                         uint8_t stringsEach) {
    ByteWriter w;
    w.I32(0).I32(maps);
    for (int32_t i = 0; i < maps; ++i) w.I32(0);
    w.I32(0).I32(strings);
    for (int32_t i = 0; i < strings; ++i) w.U16(1).U8(0);  // version 110: int16 lengths
    w.I32(commonIntegers).Raw(std::string(static_cast<size_t>(commonIntegers), '\0'));
    w.I32(commonStrings);
    for (int32_t i = 0; i < commonStrings; ++i) {
      w.U8(stringsEach);
      for (int k = 0; k < stringsEach; ++k) w.U16(1).U8(0);
    }
    return w.Bytes();
  };
  const int32_t maps = VariableStore::kMapIdLimit, strings = VariableStore::kStringVariableLimit;
  const int32_t commons = CommonEventList::kMaxCount;
  const uint8_t each = VariableStore::kCommonSelfStrings;
  const struct {
    const char* what;
    int32_t maps, strings, commonIntegers, commonStrings;
    uint8_t stringsEach;
  } cases[] = {
      {"maps", maps, 0, 0, 0, 0},
      {"string variables", 0, strings, 0, 0, 0},
      {"common events' integers", 0, 0, commons, 0, 0},
      {"common events' strings", 0, 0, 0, commons, 0},
      {"strings of one common event", 0, 0, 0, 1, each},
  };
  for (const auto& c : cases) {
    // The limit itself must load. One more entry must fail and set overrun even though that
    // entry's bytes are present, so the loader checks the count before it reads the entries.
    for (int32_t more : {0, 1}) {
      const bool strings1 = c.stringsEach > 0;
      const std::string bytes = record(c.maps + (c.maps ? more : 0), c.strings + (c.strings ? more : 0),
                                       c.commonIntegers + (c.commonIntegers ? more : 0),
                                       c.commonStrings + (c.commonStrings && !strings1 ? more : 0),
                                       static_cast<uint8_t>(c.stringsEach + (strings1 ? more : 0)));
      SaveBuffer in = BufferOf<SaveBuffer>(bytes);
      VariableStore store;
      EXPECT_EQ(store.LoadVariables(in, 110, false), more == 0) << c.what << " +" << more;
      EXPECT_EQ(in.Overrun(), more == 1) << c.what << " +" << more;
    }
  }
}

// Fills many fields with values that differ from the defaults. This includes the fields marked not
// saved, so a round trip can show that those come back at their defaults.
RootEventRunner SampleRunner() {
  RootEventRunner r;
  r.reservedBytes[0] = 1;
  r.reservedBytes[1] = 2;
  r.reservedBytes[2] = 3;  // not saved
  r.playSeconds = 3600;
  r.reservedValue = 9;
  r.millisecondsOfSecond = 500;  // not saved
  r.currentMusicEntry = 2;
  r.currentBackgroundSoundEntry = -1;
  r.drawCreditPerFrame = 0.5f;
  r.frameSkipMode = 1;
  for (int i = 0; i < 5; ++i) r.systemValues0To4[i] = 10 + i;
  for (int i = 0; i < 3; ++i) r.systemValues17To19[i] = 20 + i;
  r.choiceCursor = 3;
  r.SetToneTarget(1, 2, 3, 4);
  r.SetFlash(-1, -2, -3, 5);
  r.currentTone[2] = -255;
  r.slotHoldsGame = 1;  // not saved
  r.messageFontSize = 18;
  r.panorama[0] = 4;
  r.fog[4] = 128;
  r.movementDuringEvents = 1;
  r.followerSetting = -2;
  r.inputRepeat[0] = 7;
  r.saveSlotValue = 3;  // not saved
  r.messageWindowX = -5;
  r.mapDrawing = 0;      // not saved
  r.followerSpacing = 4;
  r.textEntryResult = 1;  // not saved
  r.textEntryY = 300;
  r.messageValues[1] = 77;
  r.choiceFrame = 0;
  r.screenLock = 1;
  r.textEdge = 1;
  r.mouseWindowValue = 1;
  r.transitionSetting1 = 2;
  r.transitionSetting3 = 1;
  r.partyNames = {"勇者", "", "c"};
  r.followerValues = {1, 2, 3, 4, 5, 6};
  r.choiceCursorBlend = 2;
  r.panoramaValue = 8;
  r.fogValue = 9;
  r.keyInputValues[1] = 1;
  r.keyCodes = {110, 111, 112, 0x80, 0x100, 0x200};
  r.frameCounter = 9999999;
  r.messagePrefix = "<C>";
  r.messageSuffix = "\\E";
  r.soundValues[2] = 50;
  r.musicFileName = "BGM\\a.mid";
  r.musicParameters[1] = 100;
  r.backgroundSoundFileName = "b.ogg";
  r.backgroundSoundParameters[2] = 3;
  r.panoramaFileName = "p.png";
  r.fogFileName = "f.png";
  r.mouseCursorShown = 1;
  r.partyFlag = 0;
  return r;
}

void ExpectSavedFieldsEqual(const RootEventRunner& a, const RootEventRunner& b) {
  // The record is the runner's bytes in the newest layout: compare by
  // writing both.
  SaveBuffer wa, wb;
  ASSERT_TRUE(a.WriteState(wa));
  ASSERT_TRUE(b.WriteState(wb));
  // Two runners with equal saved fields must write byte-identical records.
  EXPECT_EQ(std::vector<uint8_t>(wa.Data(), wa.Data() + wa.Size()), std::vector<uint8_t>(wb.Data(), wb.Data() + wb.Size()));
}

TEST_F(SaveRecordTest, RootRunnerRoundTrip) {
  const RootEventRunner saved = SampleRunner();
  SaveBuffer out;
  ASSERT_TRUE(saved.WriteState(out));
  SaveBuffer in = ReadBack(out);
  RootEventRunner loaded;
  ASSERT_TRUE(loaded.ReadState(in, 111));
  // A version-111 read must consume the whole newest-layout record.
  EXPECT_EQ(in.Remaining(), 0);
  ExpectSavedFieldsEqual(loaded, saved);
  EXPECT_EQ(loaded.partyNames, saved.partyNames);
  EXPECT_EQ(loaded.followerValues, saved.followerValues);
  EXPECT_EQ(loaded.messageSuffix, "\\E");
  EXPECT_EQ(loaded.drawCreditPerFrame, 0.5f);
  EXPECT_EQ(loaded.keyCodes, saved.keyCodes);
  // Not in the record: their defaults.
  EXPECT_EQ(loaded.reservedBytes[2], 0);
  EXPECT_EQ(loaded.millisecondsOfSecond, 0);
  EXPECT_EQ(loaded.slotHoldsGame, 0);
  // The defaults of a fresh runner are not all zero: saveSlotValue starts at -1 and mapDrawing at
  // 1.
  EXPECT_EQ(loaded.saveSlotValue, -1);
  EXPECT_EQ(loaded.mapDrawing, 1);
  EXPECT_EQ(loaded.textEntryResult, 0);

  // Key codes are saved interleaved: keyboard and pad of each button.
  int32_t keys[6];
  // Counts back from the end of the record over the fields written after the key codes. The 6 * 4
  // is the key block itself.
  const size_t keyOffset = static_cast<size_t>(out.Size()) - 6 * 4 - 2 - (2 + 4) - (2 + 3) - 4 - 12 - (2 + 10) - 12 -
                           (2 + 6) - 12 - (2 + 6) - (2 + 6) - 1 - 1;
  std::memcpy(keys, out.Data() + keyOffset, sizeof keys);
  // keyCodes holds three keyboard codes and then three pad codes. The record pairs them per
  // button: 110 with 0x80, 111 with 0x100, and 112 with 0x200.
  EXPECT_EQ(std::vector<int32_t>(keys, keys + 6), (std::vector<int32_t>{110, 0x80, 111, 0x100, 112, 0x200}));
}

TEST_F(SaveRecordTest, SoundsPlayedByFileNameAreSavedAsMarker) {
  SystemDatabase.typeData[1] = MakeTypeData({1000}, 15);  // music: records 5-14 are spares
  SystemDatabase.typeData[2] = MakeTypeData({1000}, 15);
  struct Case {
    int32_t entry;
    int32_t saved;
  };
  // Entries below the spare records (4) and the "none" entry -1 are saved as they are. A spare
  // record (5 to 14), or an entry past the type's records (99), is saved as the marker -3.
  for (const Case& c : {Case{4, 4}, Case{5, -3}, Case{14, -3}, Case{-1, -1}, Case{99, -3}}) {
    RootEventRunner r;
    r.currentMusicEntry = c.entry;
    r.currentBackgroundSoundEntry = c.entry;
    SaveBuffer out;
    ASSERT_TRUE(r.WriteState(out));
    SaveBuffer in = ReadBack(out);
    RootEventRunner loaded;
    ASSERT_TRUE(loaded.ReadState(in, 111));
    EXPECT_EQ(loaded.currentMusicEntry, c.saved) << c.entry;
    EXPECT_EQ(loaded.currentBackgroundSoundEntry, c.saved) << c.entry;
  }
}

// A record of an older version: the fixed part, then what that version has.
ByteWriter OldRecord(int32_t version, const RootEventRunner& from) {
  SaveBuffer whole;
  from.WriteState(whole);
  ByteWriter w;
  // The first 162 bytes of the newest layout are the fixed part that every version shares.
  w.Raw(std::string_view(reinterpret_cast<const char*>(whole.Data()), 162));
  // Records of version 96 and older carry an extra 4-byte value before the screen lock. The reader
  // skips it.
  if (version <= 96) w.I32(12345);
  w.I32(from.screenLock);
  // textEdge and mouseWindowValue are present only from version 98 on.
  if (version >= 98) w.I32(from.textEdge).I32(from.mouseWindowValue);
  return w;
}

TEST_F(SaveRecordTest, OlderVersionsKeepTheDefaultsOfMissingFields) {
  const RootEventRunner saved = SampleRunner();
  // The versions 96, 97 and 99 fall on each side of the skipped value and of the fields added in
  // 98. Everything later in the layout must keep the default of a fresh runner.
  for (int32_t version : {96, 97, 99}) {
    const std::string bytes = OldRecord(version, saved).Bytes();
    SaveBuffer in = BufferOf<SaveBuffer>(bytes);
    RootEventRunner loaded;
    ASSERT_TRUE(loaded.ReadState(in, version)) << version;
    EXPECT_EQ(in.Remaining(), 0) << version;
    EXPECT_EQ(loaded.choiceFrame, 0) << version;
    EXPECT_EQ(loaded.screenLock, 1) << version;
    EXPECT_EQ(loaded.textEdge, version >= 98 ? 1 : 0) << version;
    EXPECT_EQ(loaded.transitionSetting1, -1) << version;
    EXPECT_TRUE(loaded.partyNames.empty()) << version;
    EXPECT_EQ(loaded.followerValues, std::vector<int32_t>(5, -1)) << version;
    EXPECT_EQ(loaded.keyCodes[0], 144) << version;
    EXPECT_EQ(loaded.followerSpacing, 2) << version;
    EXPECT_EQ(loaded.messagePrefix, "") << version;
  }
  // Version 96 read as 97 misreads the skipped value as the screen lock.
  SaveBuffer in = BufferOf<SaveBuffer>(OldRecord(96, saved).Bytes());
  RootEventRunner misread;
  ASSERT_TRUE(misread.ReadState(in, 97));
  EXPECT_EQ(misread.screenLock, 12345);
}

TEST_F(SaveRecordTest, EachVersionReadsItsOwnFields) {
  SaveBuffer out;
  ASSERT_TRUE(SampleRunner().WriteState(out));
  // A newer record read as an older version stops after that version's
  // fields, which lie first; what follows keeps its default.
  int32_t consumedBefore = 0;
  // The read position must never fall as the version rises, and version 111 must reach the end of
  // the record. Each field group shows up only from the version that added it, and before that it
  // keeps its default.
  for (int32_t version = 100; version <= 111; ++version) {
    SaveBuffer in = ReadBack(out);
    RootEventRunner r;
    ASSERT_TRUE(r.ReadState(in, version)) << version;
    EXPECT_GE(in.Position(), consumedBefore) << version;
    consumedBefore = in.Position();
    EXPECT_EQ(r.partyNames.size(), 3u) << version;
    // Key codes are read from version 101 on. Older reads keep the default first code of 144.
    EXPECT_EQ(r.keyCodes[0], version >= 101 ? 110 : 144) << version;
    EXPECT_EQ(r.followerSpacing, version >= 102 ? 4 : 2) << version;
    EXPECT_EQ(r.messagePrefix, version >= 103 ? "<C>" : "") << version;
    EXPECT_EQ(r.frameCounter, version >= 104 ? 9999999 : 0) << version;
    // The default of soundValues[2] is 100. The saved 50 is read only from version 106 on.
    EXPECT_EQ(r.soundValues[2], version >= 106 ? 50 : 100) << version;
    EXPECT_EQ(r.musicFileName, version >= 108 ? "BGM\\a.mid" : "") << version;
    EXPECT_EQ(r.fogFileName, version >= 109 ? "f.png" : "") << version;
    EXPECT_EQ(r.partyFlag, version >= 110 ? 0 : 1) << version;
  }
  EXPECT_EQ(consumedBefore, out.Size());
}

TEST_F(SaveRecordTest, DamagedRootRunnerRecordsFail) {
  SaveBuffer out;
  ASSERT_TRUE(SampleRunner().WriteState(out));
  const std::string whole(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SaveBuffer in = BufferOf<SaveBuffer>(whole.substr(0, cut));
    RootEventRunner loaded;
    EXPECT_FALSE(loaded.ReadState(in, 111)) << cut;
    EXPECT_TRUE(in.Overrun()) << cut;
  }
  // The party-name count sits after the fixed part and 21 bytes.
  const size_t countAt = 162 + 4 + 8 + 9;
  // Both an oversized positive count and a negative count must fail before any name is added.
  for (const std::string& count : {std::string("\xff\xff\xff\x7f", 4), std::string("\xff\xff\xff\xff", 4)}) {
    std::string bytes = whole;
    bytes.replace(countAt, 4, count);
    SaveBuffer in = BufferOf<SaveBuffer>(bytes);
    RootEventRunner loaded;
    EXPECT_FALSE(loaded.ReadState(in, 111));
    EXPECT_TRUE(loaded.partyNames.empty());
  }
  std::string longName = whole;
  // The first name's length is overwritten here, so the name bytes that follow no longer match it.
  longName.replace(countAt + 4, 4, std::string("\x01\x02\x00\x00", 4));  // 513 bytes
  SaveBuffer in = BufferOf<SaveBuffer>(longName);
  RootEventRunner loaded;
  EXPECT_FALSE(loaded.ReadState(in, 111)) << "a party name longer than 512 bytes";
}

TEST_F(SaveRecordTest, OverlongTextsAreCutSoThatTheyReadBack) {
  RootEventRunner r;
  r.messagePrefix = std::string(2000, 'x');
  // A text longer than the limit is cut when it is written, so the record still passes the
  // reader's length checks.
  r.musicFileName = "a" + std::string(1200, '\x82');  // lead bytes only: cut at a character boundary
  r.partyNames = {std::string(600, 'n')};
  SaveBuffer out;
  ASSERT_TRUE(r.WriteState(out));
  SaveBuffer in = ReadBack(out);
  RootEventRunner loaded;
  ASSERT_TRUE(loaded.ReadState(in, 111));
  // The 2000-character prefix comes back as 1027 characters, and the 600-byte party name comes
  // back as 512 bytes.
  EXPECT_EQ(loaded.messagePrefix, std::string(1027, 'x'));
  EXPECT_LE(loaded.musicFileName.size(), 1027u);
  EXPECT_EQ(loaded.partyNames[0], std::string(512, 'n'));
}

}  // namespace
